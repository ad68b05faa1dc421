#pragma once
// The rows of the Configure Variables list: one row per variable or table of one kind group in
// one scope, the columns that group and scope show, and a sort by any column. Each row keeps
// its item's id, its cell texts and the value its column sorts by, so sorting never looks an
// item up again.

#include "core/NxLumenString.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <vector>

class NxLumenItem;

class NxConfigureVariablesModel : public QAbstractTableModel {
public:
    // The column kinds, in the order the list shows them.
    enum Column {
        Name,
        Type,
        Width,
        InitType,
        InitValue,
        Length,
        PointerTo,
        PublicAccess,
        RefCount,
        Description
    };
    static constexpr int kColumnKinds = 10;
    // The role that gives a row's item id.
    static constexpr int kItemIdRole = Qt::UserRole + 1;

    explicit NxConfigureVariablesModel(QObject* parent = nullptr);

    // The columns of the kind group (word 3) in the scope (0 global, 3 subroutine).
    static std::vector<Column> ColumnsFor(uint32_t kind, int scope);
    // Sets the columns and the rows: the items of the kind group in the scope (global: items of
    // scope 0 and 1; subroutine: the subroutine's items, parameters included). featureFlags are
    // the strategy's (the redundancy option names persistent timers and pointers).
    void Fill(uint32_t kind, int scope, int ownerId, uint32_t featureFlags);
    // Appends a row for the item; returns its row.
    int AppendItem(const NxLumenItem& item);
    // Rewrites the row from the item.
    void UpdateRow(int row, const NxLumenItem& item);
    void RemoveRow(int row);

    int RowOfId(int id) const;
    int IdOfRow(int row) const;
    // The list column of the kind; -1 when the list does not show it.
    int ColumnOf(Column kind) const;
    Column KindOf(int column) const { return m_columns[column]; }
    QString CellText(int row, Column kind) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Row {
        int id = -1;
        std::array<QString, kColumnKinds> cells;
        // What each column sorts by: a number, or a text compared without regard to case.
        std::array<int64_t, kColumnKinds> numbers{};
        std::array<QString, kColumnKinds> keys;
    };
    Row MakeRow(const NxLumenItem& item) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    uint32_t m_dwFeatureFlags = 0;
};
