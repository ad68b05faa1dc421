#pragma once
// The per-scope catalogue of strategy items: one item list per group of kinds, each accepting
// the kinds of its type mask, in one of three fixed configurations:
//   0: the strategy scope, 15 lists;
//   1: a chart scope, the two literal lists;
//   2: a subroutine scope and every transfer container (clipboard package, chart export and
//      import, subroutine parameter editor), 17 lists;
//   any other value: no lists.
// Every list is name-sorted. The manager owns its lists and each list its items.

#include "core/NxLumenItem.h"
#include "core/NxLumenItemList.h"

#include <memory>
#include <vector>

class NxItemListsManager {
public:
    using ItemList = NxLumenItemList<NxLumenItem>;

    explicit NxItemListsManager(int configuration);
    ~NxItemListsManager();
    NxItemListsManager(const NxItemListsManager&) = delete;
    NxItemListsManager& operator=(const NxItemListsManager&) = delete;

    // The first list, in index order, that shares a bit with the mask; a mask with the
    // pointer bit selects the pointer-variable list, whatever kinds it points to. Null when
    // no list accepts the mask. The list stays owned by the manager.
    ItemList* FindListForType(NxTypeMask mask) const;

    int GetCount() const { return static_cast<int>(m_lists.size()); }
    // The list at the index; std::out_of_range outside 0 .. count-1.
    ItemList* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<ItemList>> m_lists;
};
