/*
 * Remembers, for each kind, which item's record stands at which place of the stored table, and
 * works out from that which places a save has to write. Loaded or Written sets the known state,
 * MarkChanged collects changes, PlanWrites turns both into a plan, and Written must follow with
 * the same plan once the records are out, which clears the marks. A kind without a known state
 * gets a plan for the whole table.
 */
#include "database/NxRecordChanges.h"

#include "database/NxItemKindTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// The bytes start at zero so that those ToRecord leaves alone compare equal between two records.
std::vector<uint8_t> RecordOf(const NxLumenItem& item, size_t recordSize) {
    std::vector<uint8_t> record(recordSize, 0);
    item.ToRecord(std::span<uint8_t>(record));
    return record;
}

} // namespace

NxRecordChanges::NxRecordChanges() = default;

bool NxRecordChanges::Checking() {
    // Read once, on the first call; changing the variable later in the run has no effect.
    static const bool checking = [] {
        const char* value = std::getenv("ZEL_CHECK_SAVES");
        return value && std::strcmp(value, "1") == 0;
    }();
    return checking;
}

void NxRecordChanges::Forget() {
    for (int kind = 0; kind < kKindCount; ++kind)
        Forget(kind);
}

void NxRecordChanges::Forget(int kind) {
    // The empty Table has a null list, so PlanWrites falls back to a whole write and TableOf no
    // longer finds it: marks made until the next Loaded or Written are dropped, which loses
    // nothing.
    m_tables[kind] = Table();
}

void NxRecordChanges::Loaded(int kind, const ItemList& list, const std::vector<const NxLumenItem*>& stored,
                             size_t recordSize) {
    Table& table = m_tables[kind];
    table = Table();
    table.list = &list;
    table.chainVersion = list.GetChainVersion();
    table.rows.assign(stored.begin(), stored.end());
    // True only when count and order both match. Stored rows A, C, B against a list A, B, C give
    // false, and PlanWrites then compares place by place and names places 1 and 2.
    table.rowsAreChain = table.rows.size() == list.GetCount();
    for (size_t place = 0; place < table.rows.size() && table.rowsAreChain; ++place)
        table.rowsAreChain = table.rows[place] == list.GetAt(place);
    if (Checking()) {
        // A null item gets an empty record, which keeps the later ones at their own places.
        for (const NxLumenItem* item : stored)
            table.checkRecords.push_back(item ? RecordOf(*item, recordSize) : std::vector<uint8_t>());
    }
}

NxRecordChanges::Table* NxRecordChanges::TableOf(const ItemList& list) {
    for (Table& table : m_tables)
        if (table.list == &list)
            return &table;
    return nullptr;
}

void NxRecordChanges::MarkChanged(const ItemList& list, const NxLumenItem& item) {
    if (Table* table = TableOf(list))
        table->changed.insert(&item);
}

void NxRecordChanges::MarkAllChanged(const ItemList& list) {
    // The table is written whole; an empty list has nothing that changed.
    Table* table = TableOf(list);
    if (table && !list.IsEmpty())
        *table = Table();
}

bool NxRecordChanges::IsMarked(const Table& table, const void* item) {
    return !table.changed.empty() && table.changed.count(item) != 0;
}

NxRecordChanges::Writes NxRecordChanges::PlanWrites(int kind, const ItemList& list) const {
    const Table& table = m_tables[kind];
    Writes plan;
    // The default plan is a whole write; this also covers a kind last known for a different list.
    if (table.list != &list)
        return plan;
    plan.whole = false;
    // Tells the saver about surplus records: when the last of 10 items is taken out, places stays
    // empty, but 10 stored against 9 listed keeps Nothing from being true.
    plan.storedCount = table.rows.size();
    // With many marks one pass over the list finds their places sooner than a search each.
    const bool fewMarks = table.changed.size() * 8 < list.GetCount();
    // In a list of 800 items, 99 marks (792) may take this way, while 100 marks (800) go to the
    // full pass below.
    if (fewMarks && table.rowsAreChain && list.GetChainVersion() == table.chainVersion) {
        // The same items stand where their records are: only the marked ones are written.
        for (const void* marked : table.changed) {
            const size_t place = list.IndexOfElement(static_cast<const NxLumenItem*>(marked));
            if (place == ItemList::npos)
                return Writes(); // cannot be: write the whole table rather than guess
            plan.places.push_back(static_cast<int32_t>(place));
        }
        // The set yields its marks in no fixed order, while CheckUnwritten steps through the
        // places in ascending order.
        std::sort(plan.places.begin(), plan.places.end());
        return plan;
    }
    // Every place whose item is marked, or moved since its record was written (items came or
    // went), is written.
    for (size_t place = 0; place < list.GetCount(); ++place) {
        // With rows A, B, C and B taken out, the list A, C gives place 1, where C now stands
        // instead of B.
        const void* item = list.GetAt(place);
        if (place >= table.rows.size() || table.rows[place] != item || IsMarked(table, item))
            plan.places.push_back(static_cast<int32_t>(place));
    }
    return plan;
}

void NxRecordChanges::Written(int kind, const ItemList& list, const Writes& plan, size_t recordSize) {
    Table& table = m_tables[kind];
    // Has to run before KeepCheckRecords below replaces the records it compares with.
    if (Checking() && !plan.whole && table.list == &list)
        CheckUnwritten(kind, list, plan, recordSize);
    // Worked out before the fields are overwritten. When it holds, rows already matches the list
    // and is not copied again.
    const bool sameChain =
        table.list == &list && table.rowsAreChain && table.chainVersion == list.GetChainVersion();
    table.list = &list;
    table.rowsAreChain = true;
    table.chainVersion = list.GetChainVersion();
    if (!sameChain) {
        table.rows.resize(list.GetCount());
        for (size_t place = 0; place < list.GetCount(); ++place)
            table.rows[place] = list.GetAt(place);
    }
    // A fresh set: clearing one keeps (and zeroes) every bucket the largest change made.
    if (!table.changed.empty())
        table.changed = std::unordered_set<const void*>();
    if (Checking())
        KeepCheckRecords(table, list, recordSize);
}

void NxRecordChanges::CheckUnwritten(int kind, const ItemList& list, const Writes& plan, size_t recordSize) {
    const Table& table = m_tables[kind];
    auto written = plan.places.begin();
    // Walks the list and the planned places side by side; each place not in the plan must still
    // give the record kept for it. A place with no kept record counts as a difference too.
    for (size_t place = 0; place < list.GetCount(); ++place) {
        if (written != plan.places.end() && static_cast<size_t>(*written) == place) {
            ++written;
            continue;
        }
        const NxLumenItem& item = *list.GetAt(place);
        if (place < table.checkRecords.size() && RecordOf(item, recordSize) == table.checkRecords[place])
            continue;
        std::fprintf(stderr,
                     "NxRecordChanges: the record of \"%s\" (id %d, %s, place %zu) changed without a change "
                     "mark; the save would have kept the old record\n",
                     item.GetName().c_str(), item.GetId(), NxItemKindTable::Kinds()[kind].name, place);
        std::abort();
    }
}

// Takes every place, not just the written ones, so that the next check has a record for the whole
// list.
void NxRecordChanges::KeepCheckRecords(Table& table, const ItemList& list, size_t recordSize) {
    table.checkRecords.resize(list.GetCount());
    for (size_t place = 0; place < list.GetCount(); ++place)
        table.checkRecords[place] = RecordOf(*list.GetAt(place), recordSize);
}
