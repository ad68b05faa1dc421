/*
 * Keeps the table window's rows in parallel vectors: a text and a pending mark for each row, plus
 * target kinds that stay empty until one is set. SetLength fixes the row count, and the row
 * setters ignore rows outside it. Text comes in two ways: SetText stores a value and leaves the
 * pending mark alone, while setData stores a typed value and marks it. PendingRows lists the
 * marked rows until SetPending or SetLength clears them.
 */
#include "ui/inspect/NxTableInspectModel.h"

#include "platform/text/NxCodePage.h"

#include <QBrush>
#include <QColor>

namespace {

const QColor kIndexBackground(192, 192, 240);
const QColor kPendingBackground(255, 0, 255);

} // namespace

NxTableInspectModel::NxTableInspectModel(QObject* parent) : QAbstractTableModel(parent) {}

void NxTableInspectModel::SetLength(int count) {
    beginResetModel();
    const size_t size = static_cast<size_t>(std::max(count, 0));
    m_texts.assign(size, NxLumenString());
    m_pending.assign(size, false);
    // Cleared, not resized, so a table whose kinds are never set holds no masks at all.
    m_kinds.clear();
    endResetModel();
}

bool NxTableInspectModel::SetText(int row, const NxLumenString& text) {
    // An equal text returns before the signal, so writing the same values again causes no repaint.
    if (row < 0 || row >= Length() || m_texts[static_cast<size_t>(row)] == text)
        return false;
    m_texts[static_cast<size_t>(row)] = text;
    const QModelIndex cell = index(row, 1);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool NxTableInspectModel::IsPending(int row) const {
    return row >= 0 && row < Length() && m_pending[static_cast<size_t>(row)];
}

void NxTableInspectModel::SetPending(int row, bool pending) {
    if (row < 0 || row >= Length() || m_pending[static_cast<size_t>(row)] == pending)
        return;
    m_pending[static_cast<size_t>(row)] = pending;
    const QModelIndex cell = index(row, 1);
    emit dataChanged(cell, cell, {Qt::BackgroundRole});
}

std::vector<int> NxTableInspectModel::PendingRows() const {
    std::vector<int> rows;
    for (size_t row = 0; row < m_pending.size(); ++row)
        if (m_pending[row])
            rows.push_back(static_cast<int>(row));
    return rows;
}

const NxTypeMask& NxTableInspectModel::TargetKind(int row) const {
    // The method returns a reference, so the fallback must outlive the call. It serves rows out of
    // range and tables without kinds.
    static const NxTypeMask none;
    return row >= 0 && static_cast<size_t>(row) < m_kinds.size() ? m_kinds[static_cast<size_t>(row)] : none;
}

void NxTableInspectModel::SetTargetKind(int row, const NxTypeMask& kind) {
    if (row < 0 || row >= Length())
        return;
    // The first kind set after SetLength sizes the vector to the row count; from then on it has an
    // entry per row.
    if (m_kinds.size() != m_texts.size())
        m_kinds.resize(m_texts.size());
    m_kinds[static_cast<size_t>(row)] = kind;
}

int NxTableInspectModel::rowCount(const QModelIndex& parent) const {
    // Only the root has rows. A valid parent is a cell, and zero for it keeps the model flat.
    return parent.isValid() ? 0 : Length();
}

int NxTableInspectModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant NxTableInspectModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Length())
        return {};
    const auto row = static_cast<size_t>(index.row());
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return QBrush(kIndexBackground);
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return NxCodePage::ToQString(m_texts[row]);
    case Qt::FontRole:
        return m_valueFont;
    case Qt::BackgroundRole:
        // The empty variant leaves an unmarked cell to the view's own background.
        return m_pending[row] ? QVariant(QBrush(kPendingBackground)) : QVariant();
    default:
        return {};
    }
}

QVariant NxTableInspectModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Index") : QStringLiteral("Value");
}

Qt::ItemFlags NxTableInspectModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == 1 && m_bEditable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool NxTableInspectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // An invalid index has column -1, so the column test also keeps it away from the vectors.
    if (role != Qt::EditRole || index.column() != 1 || index.row() >= Length())
        return false;
    const std::optional<std::string> text = NxCodePage::FromQString(value.toString());
    // When the conversion yields no text, the edit is refused and the row keeps its old text and
    // mark.
    if (!text)
        return false;
    m_texts[static_cast<size_t>(index.row())] = *text;
    m_pending[static_cast<size_t>(index.row())] = true;
    // Sent without roles, which in Qt means that all may have changed: here both the text and the
    // background did.
    emit dataChanged(index, index);
    return true;
}
