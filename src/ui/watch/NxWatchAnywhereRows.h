#pragma once
// The rows of a watch list that are read wherever they are (a watch mask above 1), in row
// order. They follow the list model's insertions and removals, so choosing the next row to read
// tests the rows in sight and these, never the whole list: a window of many rows fills and
// polls in time linear in its rows.

#include <vector>

class NxWatchListModel;

class NxWatchAnywhereRows {
public:
    explicit NxWatchAnywhereRows(NxWatchListModel& model);

    // The rows in increasing order.
    const std::vector<int>& Rows() const { return m_rows; }
    // The entry of the row had its watch mask changed in place.
    void Recheck(int row);

private:
    void Inserted(int first, int last);
    void Removed(int first, int last);
    bool ReadAnywhere(int row) const;

    NxWatchListModel& m_model;
    std::vector<int> m_rows;
};
