#include "database/NxItemClassTable.h"

#include <array>
#include <mutex>

namespace {

struct Entry {
    NxItemClassTable::FromRecordFunction fromRecord = nullptr;
    NxItemClassTable::CreateFunction create = nullptr;
};

struct Table {
    std::mutex mutex;
    std::array<Entry, static_cast<size_t>(NxItemClass::count)> entries;
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

NxItemClassTable::Registration::Registration(NxItemClass itemClass, FromRecordFunction fromRecord,
                                             CreateFunction create)
    : m_Class(itemClass) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.entries[static_cast<size_t>(itemClass)] = Entry{fromRecord, create};
}

NxItemClassTable::Registration::~Registration() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.entries[static_cast<size_t>(m_Class)] = Entry{};
}

NxItemClassTable::FromRecordFunction NxItemClassTable::FromRecord(NxItemClass itemClass) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.entries[static_cast<size_t>(itemClass)].fromRecord;
}

NxItemClassTable::CreateFunction NxItemClassTable::Create(NxItemClass itemClass) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.entries[static_cast<size_t>(itemClass)].create;
}
