#include "core/NxItemListsLoad.h"

#include "platform/archive/NxArchive.h"

std::vector<NxTypeMask> ItemListKinds(const NxItemListsManager& lists) {
    std::vector<NxTypeMask> kinds;
    for (int k = 0; k < lists.GetCount(); ++k)
        kinds.push_back(lists.GetAt(k)->GetTypeMask());
    return kinds;
}

NxItemListsManager::ItemList& LoadItemList(NxItemListsManager& lists, NxArchive& ar, const NxTypeMask& place,
                                           const std::vector<NxTypeMask>& ownKinds,
                                           const std::string& which) {
    NxItemListsManager::ItemList* list = lists.FindListForType(place);
    if (!list)
        ar.Fail(NxArchiveException::generic, "there is no list for " + which);
    list->Serialize(ar);
    // A loaded list takes the kinds its archive names. They must stay the kinds of its place:
    // a list that took another place's kinds would be found for them, one that lost its own
    // would be found by nothing, and either way the lists could not be stored again.
    const NxTypeMask loaded = list->GetTypeMask();
    bool fits =
        lists.FindListForType(place) == list && ownKinds.size() == static_cast<size_t>(lists.GetCount());
    for (int k = 0; fits && k < lists.GetCount(); ++k) {
        const bool own = lists.GetAt(k) == list;
        fits = own == loaded.Intersects(ownKinds[static_cast<size_t>(k)]);
    }
    if (!fits)
        ar.Fail(NxArchiveException::badClass, "the kinds of " + which + " do not fit its place");
    for (size_t i = 0; i < list->GetCount(); ++i) {
        const NxLumenItem* item = list->GetAt(i);
        if (!list->IsForType(item->GetTypeMask()))
            ar.Fail(NxArchiveException::badClass,
                    which + " holds \"" + item->GetName() + "\", an item of another kind");
    }
    return *list;
}
