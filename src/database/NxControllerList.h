#pragma once
// The strategy's control engines in the order they were added; the strategy document owns the
// list and the tag database stores it as an array of engine records.

#include "core/NxObjectPtrList.h"
#include "database/NxVintraController.h"

class NxControllerList : public NxObjectPtrList<NxVintraController> {
public:
    NxControllerList() = default;
    ~NxControllerList() override = default;
};
