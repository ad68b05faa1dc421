#pragma once
// The items deleted from the strategy database since the strategy was last saved, owned by the
// strategy document: item objects of every kind, kept in name order (compared without regard
// to case) until the save commits the deletions. Restores walk it by kind and take items off.

#include "core/NxLumenItem.h"
#include "core/NxLumenItemList.h"

#include <memory>

class NxDeletedItemList : public NxLumenItemList<NxLumenItem> {
public:
    NxDeletedItemList();

    // The first item whose mask shares a bit with the kinds and whose id is the id; the walk
    // uses the list's cursor. Null when there is none.
    NxLumenItem* FindDeletedItem(const NxTypeMask& kinds, int id);
    // Takes exactly that item off the list and hands it over; null when the list does not
    // hold it.
    std::unique_ptr<NxLumenItem> TakeItem(const NxLumenItem* item);
};
