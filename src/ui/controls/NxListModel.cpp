/*
 * Stores a list as rows of cell records and offers them to Qt views as a flat table. Headings,
 * alignments and header icons are three lists with one entry per column, while a row owns its
 * cells and has at least one, whose user data stands for the whole row. Views read through data();
 * the owning control works on records taken from Cell() and then calls CellChanged, since writing
 * to a record tells no view. Sorting moves whole rows and carries the views' persistent indexes
 * along.
 */
#include "ui/controls/NxListModel.h"

#include <algorithm>

QColor ColourFromRef(NxCellColour colour) {
    // A negative value means no colour of its own and gives an invalid QColor, so callers test the
    // sign first.
    if (colour < 0)
        return {};
    const auto value = static_cast<uint32_t>(colour);
    // Red is in the lowest byte, the reverse of the usual RGB notation: 0x804020 gives red 0x20,
    // green 0x40 and blue 0x80.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

NxListModel::NxListModel(QObject* parent) : QAbstractTableModel(parent) {}

int NxListModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent has no rows; a tree view would otherwise see the
    // whole table again under each item.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int NxListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QFont NxListModel::FixedCellFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QVariant NxListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row and column -1, for which Cell answers null, so no separate check is
    // needed.
    const NxCellRecord* cell = Cell(index.row(), index.column());
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell->text;
    case Qt::ForegroundRole:
        // An empty value leaves the choice to the view's palette.
        return cell->textColour >= 0 ? QVariant(ColourFromRef(cell->textColour)) : QVariant();
    case Qt::BackgroundRole:
        return cell->backColour >= 0 ? QVariant(ColourFromRef(cell->backColour)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(GetAlignment(index.column()) | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (m_bCheckBoxes && index.column() == 0)
            return cell->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // A number outside the image list, -1 included, gives no icon.
        if (m_images && cell->image >= 0 && cell->image < static_cast<int>(m_images->size()))
            return (*m_images)[cell->image];
        return {};
    case NxKindRole:
        return cell->kind;
    case NxGreyRole:
        return cell->grey;
    case NxItalicRole:
        return cell->italic;
    case NxFixedFontRole:
        return cell->fixedFont;
    case NxEditModeRole:
        return cell->editMode;
    case NxTextColourRole:
        return QVariant::fromValue<qint64>(cell->textColour);
    case NxBackColourRole:
        return QVariant::fromValue<qint64>(cell->backColour);
    case NxImageRole:
        return cell->image;
    case NxUserDataRole:
        // Whichever column is asked, the value comes from the row's first cell, where setData also
        // puts it.
        return QVariant::fromValue<qint64>(m_rows[index.row()].front().userData);
    default:
        return {};
    }
}

bool NxListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    NxCellRecord* cell = Cell(index.row(), index.column());
    if (!cell)
        return false;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        cell->text = value.toString();
        break;
    case NxKindRole:
        cell->kind = value.toInt();
        break;
    case Qt::CheckStateRole:
        // A partly checked state counts as unchecked.
        cell->checked = value.toInt() == Qt::Checked;
        break;
    case NxGreyRole:
        cell->grey = value.toBool();
        break;
    case NxItalicRole:
        cell->italic = value.toBool();
        break;
    case NxFixedFontRole:
        cell->fixedFont = value.toBool();
        break;
    case NxEditModeRole:
        cell->editMode = value.toInt();
        break;
    case NxTextColourRole:
        cell->textColour = value.toLongLong();
        break;
    case NxBackColourRole:
        cell->backColour = value.toLongLong();
        break;
    case NxImageRole:
        cell->image = value.toInt();
        break;
    case NxUserDataRole:
        m_rows[index.row()].front().userData = static_cast<qintptr>(value.toLongLong());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QVariant NxListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_alignments[section] | Qt::AlignVCenter);
    // The sort arrow of NxListCtrl arrives here: it is stored by setHeaderData and is an empty
    // value for columns without one.
    if (role == Qt::DecorationRole)
        return m_headerIcons[section];
    return {};
}

bool NxListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headings.size())
        return false;
    if (role == Qt::DisplayRole)
        m_headings[section] = value.toString();
    else if (role == Qt::DecorationRole)
        m_headerIcons[section] = value;
    else
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags NxListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The editable flag is left out, so the view does not open editors of its own; NxListCtrl runs
    // its edits itself.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_bCheckBoxes && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool NxListModel::InsertColumn(int index, const QString& heading, Qt::Alignment alignment) {
    if (index < 0 || index > m_headings.size())
        index = static_cast<int>(m_headings.size());
    beginInsertColumns({}, index, index);
    // The three column lists are changed together, as the other methods use one column number for
    // them all.
    m_headings.insert(index, heading);
    m_alignments.insert(m_alignments.begin() + index, alignment);
    m_headerIcons.insert(m_headerIcons.begin() + index, QVariant());
    // Rows keep the cells they were made with: the lists make their columns before their rows.
    endInsertColumns();
    return true;
}

bool NxListModel::RemoveColumn(int index) {
    if (index < 0 || index >= m_headings.size())
        return false;
    beginRemoveColumns({}, index, index);
    m_headings.removeAt(index);
    m_alignments.erase(m_alignments.begin() + index);
    m_headerIcons.erase(m_headerIcons.begin() + index);
    // The last cell of a row stays even when its column goes, because front() is read for the
    // row's value. Removing columns 2, 1 and 0 from a row of three cells leaves cell 0 in place.
    for (Row& row : m_rows)
        if (index < static_cast<int>(row.size()) && row.size() > 1)
            row.erase(row.begin() + index);
    endRemoveColumns();
    return true;
}

QString NxListModel::GetHeading(int column) const {
    return column >= 0 && column < m_headings.size() ? m_headings[column] : QString();
}

Qt::Alignment NxListModel::GetAlignment(int column) const {
    return column >= 0 && column < static_cast<int>(m_alignments.size()) ? m_alignments[column]
                                                                         : Qt::Alignment(Qt::AlignLeft);
}

int NxListModel::InsertRow(int index, const QStringList& texts) {
    if (index < 0 || index > static_cast<int>(m_rows.size()))
        return -1;
    // The row gets a cell per heading and one if there are none. With three columns, two texts
    // leave the third cell empty, and a fourth text would be dropped.
    Row row(std::max<size_t>(1, m_headings.size()));
    for (size_t i = 0; i < row.size() && i < static_cast<size_t>(texts.size()); ++i)
        row[i].text = texts[static_cast<qsizetype>(i)];
    beginInsertRows({}, index, index);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    endInsertRows();
    return index;
}

bool NxListModel::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void NxListModel::RemoveAllRows() {
    // A reset makes the views forget their selection and current index, which pointed to rows that
    // are gone.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

NxCellRecord* NxListModel::Cell(int row, int column) {
    // The const version holds the range checks; casting its result back is allowed because this
    // object itself is not const.
    return const_cast<NxCellRecord*>(std::as_const(*this).Cell(row, column));
}

const NxCellRecord* NxListModel::Cell(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 ||
        column >= static_cast<int>(m_rows[row].size()))
        return nullptr;
    // The pointer is good until rows or columns are added, removed or sorted, so it should not be
    // kept across such a call.
    return &m_rows[row][column];
}

void NxListModel::CellChanged(int row, int column) {
    if (Cell(row, column))
        emit dataChanged(index(row, column), index(row, column));
}

void NxListModel::RowChanged(int row) {
    // Without headings there is no last column to name, so no signal is sent.
    if (row >= 0 && row < static_cast<int>(m_rows.size()) && !m_headings.isEmpty())
        emit dataChanged(index(row, 0), index(row, static_cast<int>(m_headings.size()) - 1));
}

void NxListModel::SetImages(const std::vector<QPixmap>* images) {
    // The vector stays the caller's: just its address is kept, so it has to live as long as the
    // model uses it.
    m_images = images;
    if (!m_rows.empty() && !m_headings.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

void NxListModel::SortRows(const std::function<bool(const Row&, const Row&)>& less) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because views may make persistent indexes of their own in
    // answer to it.
    const QModelIndexList before = persistentIndexList();
    // Where each row goes, so that the views keep their current and selected rows.
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Row numbers are sorted rather than rows, so less() sees the rows unmoved throughout; the
    // stable sort keeps equal rows in their former order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(m_rows[a], m_rows[b]); });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newPlace(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[order[i]]));
        // The inverse of order: rows C, A, B give order 1, 2, 0 and newPlace 2, 0, 1, so a
        // selection on C moves from row 0 to row 2.
        newPlace[order[i]] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after.append(index(newPlace[old.row()], old.column()));
    // Both lists must match entry by entry, as Qt replaces the first old index with the first new
    // one and so on.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
