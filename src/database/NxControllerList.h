#pragma once
// The strategy's control engines in the order they were added; the strategy document owns the
// list and the tag database stores it as an array of engine records.

#include "core/NxObjectPtrList.h"
#include "database/NxVintraController.h"

class NxControllerList : public NxObjectPtrList<NxVintraController> {
public:
    NxControllerList() = default;
    ~NxControllerList() override = default;

    // Unlinks the engine and hands it over; null when it is not in the list.
    std::unique_ptr<NxVintraController> Remove(const NxVintraController* engine) {
        for (size_t index = 0; index < GetCount(); ++index)
            if (GetAt(index) == engine)
                return TakeOwned(index);
        return nullptr;
    }
    void AddHead(std::unique_ptr<NxVintraController> engine) { InsertOwned(0, std::move(engine)); }
};
