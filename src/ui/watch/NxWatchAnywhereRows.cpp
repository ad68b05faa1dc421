/*
 * Keeps a sorted list of the row numbers whose watch mask is above 1 in step with the list model.
 * The model's signals drive it: Inserted and Removed renumber the entries behind a change, and a
 * reset rebuilds the list. Recheck covers a mask that changes without such a signal. The binary
 * searches rely on m_rows staying in increasing order.
 */
#include "ui/watch/NxWatchAnywhereRows.h"

#include "ui/watch/NxWatchListModel.h"

#include <algorithm>

NxWatchAnywhereRows::NxWatchAnywhereRows(NxWatchListModel& model) : m_model(model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [this](const QModelIndex&, int first, int last) { Inserted(first, last); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                     [this](const QModelIndex&, int first, int last) { Removed(first, last); });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &model, [this] {
        // The old entries go first, or Inserted would shift them along; an empty model gives the
        // range 0 to -1, which adds nothing.
        m_rows.clear();
        Inserted(0, m_model.rowCount() - 1);
    });
}

bool NxWatchAnywhereRows::ReadAnywhere(int row) const {
    const NxWatchItem* item = m_model.ItemAt(row);
    return item && item->m_uWatchMask > 1;
}

// With entries 2 and 5, inserting rows 3 to 4 turns 5 into 7, and those new rows that qualify go
// in between.
void NxWatchAnywhereRows::Inserted(int first, int last) {
    const int count = last - first + 1;
    auto later = std::lower_bound(m_rows.begin(), m_rows.end(), first);
    for (auto it = later; it != m_rows.end(); ++it)
        *it += count;
    std::vector<int> added;
    for (int row = first; row <= last; ++row)
        if (ReadAnywhere(row))
            added.push_back(row);
    m_rows.insert(later, added.begin(), added.end());
}

// With entries 1, 4, 6 and 9, removing rows 4 to 6 turns 9 into 6 and erases the old 4 and 6,
// leaving 1 and 6.
void NxWatchAnywhereRows::Removed(int first, int last) {
    const int count = last - first + 1;
    auto from = std::lower_bound(m_rows.begin(), m_rows.end(), first);
    auto to = std::upper_bound(from, m_rows.end(), last);
    for (auto it = to; it != m_rows.end(); ++it)
        *it -= count;
    m_rows.erase(from, to);
}

void NxWatchAnywhereRows::Recheck(int row) {
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row);
    const bool listed = at != m_rows.end() && *at == row;
    if (ReadAnywhere(row) && !listed)
        m_rows.insert(at, row);
    else if (!ReadAnywhere(row) && listed)
        m_rows.erase(at);
}
