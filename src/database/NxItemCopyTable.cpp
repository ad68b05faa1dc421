#include "database/NxItemCopyTable.h"

#include "core/NxNumericLiteral.h"
#include "core/NxTypeMaskWords.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

struct Entry {
    int key;
    NxItemCopyTable::Row row;
    // The row's deciding word and its bits in that word, worked out once: every update of an
    // item looks its row up.
    int word;
    NxTypeMask deciding;
};

// Rows in order; equal order numbers keep registration order (the key grows).
struct Table {
    std::mutex mutex;
    std::vector<Entry> entries;
    int nextKey = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

NxTypeMask WordsOf(const NxTypeMask& mask, int word) {
    switch (word) {
    case 3:
        return NxTypeMask(0, 0, 0, mask.GetWord(3), 0);
    case 2:
        return NxTypeMask(0, 0, mask.GetWord(2), 0, mask.GetWord(4));
    case 1:
        return NxTypeMask(0, mask.GetWord(1), 0, 0, 0);
    case 0:
        return NxTypeMask(mask.GetWord(0), 0, 0, 0, 0);
    default:
        return NxTypeMask();
    }
}

} // namespace

// Row 2 of the table; the rows of the other item kinds are registered with their classes.
NX_REGISTER_ITEM_COPY(2, NxTypeMask(0, 0, 0, NxTypeMaskWords::kNumericLiterals, 0), NxNumericLiteral);

NxItemCopyTable::Registration::Registration(const Row& row) {
    if (!row.accepts || !row.copy)
        throw std::invalid_argument("an item copy row needs its accept and copy functions");
    if (DecidingWord(row.bits) < 0)
        throw std::invalid_argument("an item copy row needs at least one type-mask bit");
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    m_key = table.nextKey++;
    auto place = std::upper_bound(table.entries.begin(), table.entries.end(), row.order,
                                  [](int order, const Entry& entry) { return order < entry.row.order; });
    const int word = DecidingWord(row.bits);
    table.entries.insert(place, Entry{m_key, row, word, WordsOf(row.bits, word)});
}

NxItemCopyTable::Registration::~Registration() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    std::erase_if(table.entries, [this](const Entry& entry) { return entry.key == m_key; });
}

int NxItemCopyTable::DecidingWord(const NxTypeMask& mask) {
    if (mask.GetWord(3))
        return 3;
    if (mask.GetWord(2) || mask.GetWord(4))
        return 2;
    if (mask.GetWord(1))
        return 1;
    if (mask.GetWord(0))
        return 0;
    return -1;
}

std::optional<NxItemCopyTable::Row> NxItemCopyTable::FindRow(const NxLumenItem& stored,
                                                             const NxLumenItem& edited) {
    const NxTypeMask mask = edited.GetTypeMask();
    const int word = DecidingWord(mask);
    if (word < 0)
        return std::nullopt;
    const NxTypeMask deciding = WordsOf(mask, word);
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    for (const Entry& entry : table.entries) {
        const Row& row = entry.row;
        // A row belongs to the word its bits are in; it serves only when its class is the
        // class of both objects, so an assignment never runs on a foreign object.
        if (entry.word == word && entry.deciding.Intersects(deciding) && row.accepts(stored, edited))
            return row;
    }
    return std::nullopt;
}

int NxItemCopyTable::CopyInPlace(NxLumenItem& stored, const NxLumenItem& edited) {
    const std::optional<Row> row = FindRow(stored, edited);
    if (!row)
        return 0;
    row->copy(stored, edited);
    return 1;
}
