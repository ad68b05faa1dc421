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

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NxItemDataList;
class NxItemTypeArrays;
class NxRichTextDocument;
class ProgressWindow;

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
    ItemList* FindListForType(const NxTypeMask& mask) const;

    int GetCount() const { return static_cast<int>(m_lists.size()); }
    // The list at the index; std::out_of_range outside 0 .. count-1.
    ItemList* GetAt(int index) const;

    // The first item, list by list in index order, whose name equals the name without regard
    // to case (the stored item itself); null when no list holds it.
    NxLumenItem* FindByNameInAnyList(std::string_view name) const;
    // The lists, in index order, whose mask shares a bit with the mask.
    std::vector<ItemList*> CollectListsForType(NxTypeMask mask) const;

    // ---- Listings and fills (NxItemListings.cpp) ----

    // The cross-reference listing of every list, from the last list to the first; the
    // progress window (may be null) breathes after each list. 0 at the first list whose
    // listing failed, else 1.
    int PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress);
    // Adds an entry to the combo box for every item whose mask shares a bit with the filter:
    // its name, its id as the entry's data and, with arrays, its mask and global flag at the
    // entry's index. With includePointers the pointer variables are offered as well. Analog
    // points and digital input and output points stand on an I/O unit: one whose unit is in
    // the scope and has no kind in common with the required unit kinds (the unit's word 4 as
    // the high 32 bits, word 2 as the low ones) is left out. 1 when the combo box then has an
    // entry (also one it had before), else 0; an empty filter adds nothing and answers 0.
    int FillComboWithItems(NxTypeMask filter, NxItemDataList& combo, int includePointers,
                           NxItemTypeArrays* arrays, uint64_t requiredUnitKinds);

private:
    std::vector<std::unique_ptr<ItemList>> m_lists;
};
