/*
 * Maps each item class to two construction functions, kept in a fixed array indexed by the enum
 * value. A Registration object fills its class's entry when constructed and empties it when
 * destroyed, so lookups answer null once it is gone.
 */
#include "database/NxItemClassTable.h"

#include <array>
#include <atomic>

namespace {

// Each entry is read for every record of a strategy's open: an atomic load, not a lock.
struct Entry {
    std::atomic<NxItemClassTable::FromRecordFunction> fromRecord{nullptr};
    std::atomic<NxItemClassTable::CreateFunction> create{nullptr};
};

using Table = std::array<Entry, static_cast<size_t>(NxItemClass::count)>;

Table& TheTable() {
    // Built on first use, so a Registration constructed during another file's static
    // initialisation finds the table ready.
    static Table table;
    return table;
}

Entry& EntryOf(NxItemClass itemClass) {
    // The class must be below count, which is one past the last entry.
    return TheTable()[static_cast<size_t>(itemClass)];
}

} // namespace

NxItemClassTable::Registration::Registration(NxItemClass itemClass, FromRecordFunction fromRecord,
                                             CreateFunction create)
    : m_Class(itemClass) {
    Entry& entry = EntryOf(itemClass);
    entry.fromRecord.store(fromRecord, std::memory_order_release);
    entry.create.store(create, std::memory_order_release);
}

NxItemClassTable::Registration::~Registration() {
    Entry& entry = EntryOf(m_Class);
    entry.fromRecord.store(nullptr, std::memory_order_release);
    entry.create.store(nullptr, std::memory_order_release);
}

NxItemClassTable::FromRecordFunction NxItemClassTable::FromRecord(NxItemClass itemClass) {
    return EntryOf(itemClass).fromRecord.load(std::memory_order_acquire);
}

NxItemClassTable::CreateFunction NxItemClassTable::Create(NxItemClass itemClass) {
    return EntryOf(itemClass).create.load(std::memory_order_acquire);
}
