/*
 * Finds deleted items by kind and id, and hands ownership of one back to the caller by pointer.
 */
#include "items/NxDeletedItemList.h"

NxDeletedItemList::NxDeletedItemList() : NxLumenItemList(NxTypeMask(), sortedByName) {}

NxLumenItem* NxDeletedItemList::FindDeletedItem(const NxTypeMask& kinds, int id) {
    for (NxLumenItem* item = GetFirstOfType(0, NxTypeMask()); item; item = GetNextOfType(0, NxTypeMask())) {
        // An id alone does not decide: an item of another kind with the same id is passed over.
        if (item->GetTypeMask().Intersects(kinds) && item->GetId() == id)
            return item;
    }
    return nullptr;
}

std::unique_ptr<NxLumenItem> NxDeletedItemList::TakeItem(const NxLumenItem* item) {
    const size_t index = FindPointer(item);
    if (index == npos)
        return nullptr;
    return TakeAt(index);
}
