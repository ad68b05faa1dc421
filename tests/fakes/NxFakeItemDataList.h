/*
 * Keeps list contents in memory, so a test can run a fill operation and read back texts, order and
 * attached data. Inserting returns the index where the entry landed, and the data and column calls
 * that follow must use that index, because a later insert ahead of it shifts the entry. An entry
 * or row index out of range throws from at(). Data pointers are stored only and not freed.
 */
#pragma once
// Recording stand-ins for the combo boxes, list boxes and report list controls that the model's
// fill operations fill.

#include "core/NxItemDataList.h"
#include "core/NxItemDataReportList.h"

#include <algorithm>
#include <string>
#include <vector>

class NxFakeItemDataList : public NxItemDataList {
public:
    struct Entry {
        std::string text;
        void* data = nullptr;
    };

    explicit NxFakeItemDataList(bool sorted = false) : m_sorted(sorted) {}

    // Unsorted, the text goes to the end. Sorted, upper_bound puts it behind equal texts, so
    // duplicates keep their order of arrival: adding "b" to "a", "b", "c" returns 2.
    int AddString(const NxLumenString& text) override {
        auto place = m_entries.end();
        if (m_sorted)
            place = std::upper_bound(m_entries.begin(), m_entries.end(), text,
                                     [](const std::string& t, const Entry& e) { return t < e.text; });
        const auto inserted = m_entries.insert(place, Entry{text, nullptr});
        return static_cast<int>(inserted - m_entries.begin());
    }
    void SetItemData(int index, void* data) override { m_entries.at(static_cast<size_t>(index)).data = data; }
    void* GetItemData(int index) const override { return m_entries.at(static_cast<size_t>(index)).data; }
    NxLumenString GetText(int index) const override { return m_entries.at(static_cast<size_t>(index)).text; }
    int GetCount() const override { return static_cast<int>(m_entries.size()); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& e : m_entries)
            texts.push_back(e.text);
        return texts;
    }

private:
    bool m_sorted;
    std::vector<Entry> m_entries;
};

class NxFakeItemDataReportList : public NxItemDataReportList {
public:
    struct Row {
        std::vector<std::string> columns;
        void* data = nullptr;
    };

    int InsertItem(int index, const NxLumenString& text) override {
        // The position is clamped: with 3 rows, 99 appends at 3 and -1 inserts at 0, so the
        // returned index can differ from the one asked for.
        const auto place = m_rows.begin() + std::clamp(index, 0, GetItemCount());
        const auto inserted = m_rows.insert(place, Row{{text}, nullptr});
        return static_cast<int>(inserted - m_rows.begin());
    }
    void SetItemText(int row, int column, const NxLumenString& text) override {
        std::vector<std::string>& columns = m_rows.at(static_cast<size_t>(row)).columns;
        // Rows start with one column and grow on demand: setting column 3 on a new row leaves 1
        // and 2 empty.
        if (columns.size() <= static_cast<size_t>(column))
            columns.resize(static_cast<size_t>(column) + 1);
        columns[static_cast<size_t>(column)] = text;
    }
    void SetItemData(int row, void* data) override { m_rows.at(static_cast<size_t>(row)).data = data; }
    // A column not yet set reads as empty text.
    NxLumenString GetItemText(int row, int column) const override {
        const std::vector<std::string>& columns = m_rows.at(static_cast<size_t>(row)).columns;
        return static_cast<size_t>(column) < columns.size() ? columns[static_cast<size_t>(column)] : "";
    }
    void* GetItemData(int row) const override { return m_rows.at(static_cast<size_t>(row)).data; }
    int GetItemCount() const override { return static_cast<int>(m_rows.size()); }

    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};
