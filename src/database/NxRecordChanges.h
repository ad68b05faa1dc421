#pragma once
// What the open tag database holds of the strategy's items, kept beside the item lists so that
// a save writes only what changed. For each kind of the item kind table (NxItemKindTable):
// which stored item's record stands at each place of the kind's table, as the open connection
// sees it (written but uncommitted records included); the list's chain version when that was
// so; and the change marks, the items changed since their records were written. A kind whose
// table is not known (nothing read or written yet, or a write or commit failed) is written
// whole by the next save.
//
// The strategy database marks an item whenever one of its operations changes a stored item
// other than by inserting or taking out list elements; those show in the chain version. A mark
// is only a pointer: it is looked at (never followed) while the chain has changed, so a mark of
// an item deleted meanwhile does no harm; while the chain is unchanged every marked item is in
// the list.
//
// Checking: with the environment variable ZEL_CHECK_SAVES set to 1 (the test programs set it)
// every write also makes the record of every place it leaves alone and compares it with the
// record last written or read there; a difference is a change that was not marked, and ends
// the program with a message naming the item.

#include "core/NxItemListsManager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

class NxRecordChanges {
public:
    using ItemList = NxItemListsManager::ItemList;
    static constexpr int kKindCount = 15;

    // What the next save writes of one kind.
    struct Writes {
        bool whole = true;           // the whole table (the fields below are not used)
        std::vector<int32_t> places; // otherwise these places, ascending
        size_t storedCount = 0;      // the number of records the table holds now

        bool Nothing(size_t listCount) const { return !whole && places.empty() && storedCount == listCount; }
    };

    NxRecordChanges();

    // No kind is known.
    void Forget();
    // The kind's table is not known.
    void Forget(int kind);
    // The kind's table holds the records of these items, place by place (read from it).
    void Loaded(int kind, const ItemList& list, const std::vector<const NxLumenItem*>& stored,
                size_t recordSize);

    // The stored item of the list changed since its record was written. Lists of no kind
    // (those of chart and subroutine scopes) are passed over.
    void MarkChanged(const ItemList& list, const NxLumenItem& item);
    // Every item of the list changed.
    void MarkAllChanged(const ItemList& list);

    Writes PlanWrites(int kind, const ItemList& list) const;
    // The records the plan named were written from the list (all of them for a whole write).
    void Written(int kind, const ItemList& list, const Writes& plan, size_t recordSize);

    // True when ZEL_CHECK_SAVES asks for the check.
    static bool Checking();

private:
    struct Table {
        const ItemList* list = nullptr; // null: not known
        // The list's chain version when rows was last the chain itself (loaded rows may be in
        // another order: then never).
        bool rowsAreChain = false;
        uint64_t chainVersion = 0;
        std::vector<const void*> rows;
        std::unordered_set<const void*> changed;
        std::vector<std::vector<uint8_t>> checkRecords; // only while checking
    };

    Table* TableOf(const ItemList& list);
    static bool IsMarked(const Table& table, const void* item);
    void CheckUnwritten(int kind, const ItemList& list, const Writes& plan, size_t recordSize);
    void KeepCheckRecords(Table& table, const ItemList& list, size_t recordSize);

    std::array<Table, kKindCount> m_tables;
};
