#include "database/CollectCopiedItem.h"

#include "core/NxItemListsManager.h"

int CollectCopiedItem(std::unique_ptr<NxLumenItem>& item, NxItemListsManager& lists) {
    if (!item)
        return 0;
    NxItemListsManager::ItemList* list = lists.FindListForType(item->GetTypeMask());
    // Only ids are compared: an item is collected once, whatever its name or scope.
    if (!list || list->FindById(item->GetId()))
        return 0;
    list->Add(std::move(item));
    return 1;
}
