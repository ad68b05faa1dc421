#pragma once
// The rows of the chart status window: one chart a row with its name and four cells (Status,
// Mode, Breakpoint Status, Paused At), each a text in a colour, and the row's state: one bit
// for each text shown, so a record rewrites only the cells whose text changes.

#include "platform/gdi/NxColor.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class NxChartStatusModel : public QAbstractTableModel {
public:
    enum Column { nameColumn, statusColumn, modeColumn, breakpointsColumn, pausedAtColumn, kColumns };
    // Row state bits, one for each text shown.
    enum StateBit : uint32_t {
        running = 0x1,
        suspended = 0x2,
        stopped = 0x4,
        pending = 0x8,
        stepOn = 0x10,
        stepAuto = 0x20,
        stepOff = 0x40,
        breakOn = 0x80,
        breakOff = 0x100,
    };
    // What an unknown chart and a new row show.
    static constexpr const char* kNone = "--------";

    explicit NxChartStatusModel(QObject* parent = nullptr);

    // A row: the name, "--------" in the four other cells, state 0.
    void AddChart(const QString& chartName);
    void Clear();
    QString Name(int row) const;
    QString Text(int row, int column) const;
    NxColorRef Colour(int row, int column) const;
    // Writes the cell and tells the views about that cell alone.
    void SetCell(int row, int column, const QString& text, NxColorRef colour);
    uint32_t State(int row) const;
    void SetState(int row, uint32_t state);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Cell {
        QString text;
        NxColorRef colour = 0;
    };
    struct Row {
        QString name;
        std::array<Cell, 4> cells;
        uint32_t state = 0;
    };
    std::vector<Row> m_rows;
};
