/*
 * Table behind the chart status window: each row holds a chart's name, four coloured cells and a
 * word of state bits. The dialog adds rows, then for each record compares the bits from State,
 * writes changed cells with SetCell and stores the new bits with SetState. Cell writes notify the
 * attached views, which read back through data.
 */
#include "ui/inspect/NxChartStatusModel.h"

#include <QColor>

NxChartStatusModel::NxChartStatusModel(QObject* parent) : QAbstractTableModel(parent) {}

void NxChartStatusModel::AddChart(const QString& chartName) {
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    Row added;
    added.name = chartName;
    for (Cell& cell : added.cells)
        cell.text = QString::fromLatin1(kNone);
    m_rows.push_back(added);
    endInsertRows();
}

void NxChartStatusModel::Clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString NxChartStatusModel::Name(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].name : QString();
}

QString NxChartStatusModel::Text(int row, int column) const {
    // The name is not among the cells, so a column maps to cell column - 1: breakpointsColumn, 3,
    // is cells[2].
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    if (column == nameColumn)
        return Name(row);
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column - 1)].text;
}

NxColorRef NxChartStatusModel::Colour(int row, int column) const {
    if (row < 0 || row >= rowCount() || column <= nameColumn || column >= kColumns)
        return 0;
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column - 1)].colour;
}

void NxChartStatusModel::SetCell(int row, int column, const QString& text, NxColorRef colour) {
    // The name column is refused as well; column - 1 would be -1 there.
    if (row < 0 || row >= rowCount() || column <= nameColumn || column >= kColumns)
        return;
    Cell& cell = m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column - 1)];
    cell.text = text;
    cell.colour = colour;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ForegroundRole});
}

uint32_t NxChartStatusModel::State(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].state : 0;
}

void NxChartStatusModel::SetState(int row, uint32_t state) {
    // No dataChanged here, because data never exposes the state word.
    if (row >= 0 && row < rowCount())
        m_rows[static_cast<size_t>(row)].state = state;
}

int NxChartStatusModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NxChartStatusModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant NxChartStatusModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    // The name column yields no brush, so the view draws it in its own text colour.
    if (role == Qt::ForegroundRole && index.column() != nameColumn) {
        const NxColorRef colour = Colour(index.row(), index.column());
        return QColor(NxRedOf(colour), NxGreenOf(colour), NxBlueOf(colour));
    }
    return {};
}

QVariant NxChartStatusModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Indexed by Column, so the headings must keep that enum's order and number.
    static const char* const kHeadings[] = {"Name", "Status", "Mode", "Breakpoint Status", "Paused At"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return QString::fromLatin1(kHeadings[section]);
}
