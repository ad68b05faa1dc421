/*
 * Serves the instruction list as a flat Qt model in which each change to m_Rows sits between the
 * matching begin and end calls or is followed by dataChanged, so that attached views stay in step.
 */
#include "ui/blocks/NxInstructionListModel.h"

#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxInstructionLines.h"

NxInstructionListModel::NxInstructionListModel(QObject* parent) : QAbstractListModel(parent) {}

int NxInstructionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

QVariant NxInstructionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_Rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return NxCodePage::ToQString(row.text);
    case KindRole:
        return row.kind;
    case SegmentsRole:
        return row.segments;
    default:
        return {};
    }
}

void NxInstructionListModel::Clear() {
    beginResetModel();
    m_Rows.clear();
    endResetModel();
}

void NxInstructionListModel::InsertLine(int row, const std::string& text, int kind) {
    // A row out of range is pulled to the nearest end: with three lines, row 9 becomes 3 and
    // appends. This comes before beginInsertRows, which must announce the position really used.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_Rows.insert(m_Rows.begin() + row, Row{text, kind, NxInstructionLines::CountSegments(text)});
    endInsertRows();
}

void NxInstructionListModel::RemoveLine(int row) {
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Rows.erase(m_Rows.begin() + row);
    endRemoveRows();
}

void NxInstructionListModel::SetKind(int row, int kind) {
    if (row < 0 || row >= rowCount() || m_Rows[static_cast<size_t>(row)].kind == kind)
        return;
    m_Rows[static_cast<size_t>(row)].kind = kind;
    emit dataChanged(index(row), index(row), {KindRole});
}

bool NxInstructionListModel::IsBlankLine(int row) const {
    // In an empty list the last row would be -1, which the first test rules out before back() is
    // called.
    return row >= 0 && row == rowCount() - 1 && m_Rows.back().text == kBlankLine;
}

void NxInstructionListModel::GrowHorizontalExtent(int extent) {
    if (extent <= m_nHorizontalExtent)
        return;
    m_nHorizontalExtent = extent;
    // Every row asks for the new width.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

void NxInstructionListModel::ResetHorizontalExtent() {
    // Sends no signal; the next positive extent given to GrowHorizontalExtent is then taken,
    // however narrow.
    m_nHorizontalExtent = 0;
}
