#pragma once
// The list of a watch window as a model: one row per document row in the same order, four
// columns (Name, Type, IVAL, XVAL), each row's entry (the document's NxWatchItem) behind it.
// The model keeps the texts and the state each value says (NxWatchValueState), and answers a
// value's colour from that state and the row's kind (Qt::ForegroundRole); the document keeps the
// rows. A cell is rewritten only when its text or state changes, so values that stay the same do
// not repaint.

#include "strategy/watch/NxGapArray.h"
#include "strategy/watch/NxWatchItem.h"
#include "ui/watch/NxWatchValueState.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct NxWatchRowTexts;

class NxWatchListModel : public QAbstractTableModel {
public:
    enum Column { nameColumn, typeColumn, ivalColumn, xvalColumn, kColumnCount };
    enum Role { ItemRole = Qt::UserRole + 1 };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The entry of the row; null outside the rows.
    NxWatchItem* ItemAt(int row) const;
    // The row showing the entry; -1 when none does.
    int RowOf(const NxWatchItem* item) const;
    QString Text(int row, int column) const;

    void InsertRow(int row, NxWatchItem* item, const NxWatchRowTexts& texts);
    // Inserts the rows as one block before the row: the views hear of them once.
    void InsertRows(int row, const std::vector<std::pair<NxWatchItem*, NxWatchRowTexts>>& rows);
    // The entry of the index-th new row, its texts written into texts.
    using RowSource = std::function<NxWatchItem*(int index, NxWatchRowTexts& texts)>;
    // Inserts count rows as one block before the row, each built from its source as it comes:
    // a long list is filled without a second copy of all its texts.
    void InsertRows(int row, int count, const RowSource& source);
    // Replaces every row by count rows built from their sources, as one reset of the model. The
    // rows already held are reused for the new ones: a long list rebuilt (after a sort) does not
    // free and allocate every row again.
    void RebuildRows(int count, const RowSource& source);
    // Rebuilds every row, as one reset of the model, after the document put its rows in a new
    // order: order[k] is the former place of the row now at k. Each row keeps its storage and is
    // rebuilt in its former order, so a long list is read in the order its entries and items sit
    // in memory rather than scattered by the new order. Without one former place for each row
    // held, every row is built anew.
    void ReorderRows(const std::vector<int>& order, const RowSource& source);
    // Removes the rows from first up to (not including) last; last -1: to the end.
    void RemoveRows(int first, int last);
    void SetRowTexts(int row, const QString& name, const QString& type);
    // Rewrites all four cells of the row in place.
    void SetRowTexts(int row, const NxWatchRowTexts& texts);
    // Writes the cell when its text or state differs; trimmed compares and writes without the
    // blanks at either end. True when the cell changed.
    bool SetCell(int row, int column, const QString& text, bool trimmed,
                 NxWatchValueState state = NxWatchValueState::kPlain);
    // The row repaints (its tree codes changed).
    void RepaintRow(int row);

private:
    struct Row {
        NxWatchItem* item = nullptr;
        std::array<QString, kColumnCount> cells;
        // Rows built from their texts say nothing: their values are plain until read.
        std::array<NxWatchValueState, kColumnCount> states{};
    };
    // Rows held by pointer: an expansion in a long list moves pointers, not texts, and only
    // those between the last change and this one.
    NxGapArray<std::unique_ptr<Row>> m_rows;
};
