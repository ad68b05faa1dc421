/*
 * Shows report rows in a flat tree view over an NxListModel and keeps column widths, sort state
 * and small images beside it. Rows are edited by writing straight into the model's cell records
 * and then announcing the change. The header notes a divider drag during the resize and reports it
 * later from the event loop, so the list reads the settled width. A heading click settles the
 * direction, calls the virtual SortByColumn, then emits ColumnClicked. Columns must exist before
 * rows, because a row needs exactly one text per column.
 */
#include "ui/controls/NxListViewControl.h"

#include "core/CursorService.h"
#include "ui/controls/NxFlatListSetup.h"
#include "ui/controls/NxThemeHelper.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

// ---------------------------------------------------------------------------------------------
// Sort arrows

QPixmap NxListArrowBitmap(int resourceId) {
    const bool strip = resourceId == 758;
    const int size = strip ? 10 : 14;
    QPixmap picture(strip ? 2 * size : size, size);
    // The strip's magenta is the key colour that the mask below turns transparent; the single
    // arrows start out transparent and need no mask.
    picture.fill(strip ? QColor(255, 0, 255) : QColor(Qt::transparent));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 96, 96));
    // Draws one arrow in the square that starts at left. For size 14 the margin is 2.8, so the up
    // arrow has its tip at (7, 4.2) and its base from 2.8 to 11.2 at height 9.8.
    auto triangle = [&](int left, bool up) {
        const qreal m = size * 0.2;
        const qreal top = size * 0.3, bottom = size * 0.7;
        QPolygonF points;
        if (up)
            points << QPointF(left + size / 2.0, top) << QPointF(left + size - m, bottom)
                   << QPointF(left + m, bottom);
        else
            points << QPointF(left + m, top) << QPointF(left + size - m, top)
                   << QPointF(left + size / 2.0, bottom);
        painter.drawPolygon(points);
    };
    if (strip) {
        triangle(0, false);
        triangle(size, true);
    } else {
        // Any id other than 970 and 758 gives the down arrow.
        triangle(0, resourceId == 970);
    }
    // Painting must end before setMask, whose effect is undefined while a painter is active on the
    // pixmap.
    painter.end();
    if (strip)
        picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return picture;
}

// ---------------------------------------------------------------------------------------------
// Header

NxHeaderControl::NxHeaderControl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fires for resizes made in code as well, so this only notes the last column; the mouse
    // handlers decide whether it is reported.
    connect(this, &QHeaderView::sectionResized, this, [this](int column) { m_nResizedColumn = column; });
}

void NxHeaderControl::mousePressEvent(QMouseEvent* event) {
    // Only a resize by this press counts (not one the list made in code).
    m_nResizedColumn = -1;
    QHeaderView::mousePressEvent(event);
}

void NxHeaderControl::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so a resize it makes while handling the release is still noted.
    QHeaderView::mouseReleaseEvent(event);
    if (m_nResizedColumn < 0)
        return;
    // The column is copied and the member cleared before queueing, so a later press cannot alter
    // what is reported.
    const int column = m_nResizedColumn;
    m_nResizedColumn = -1;
    QMetaObject::invokeMethod(
        this, [this, column] { emit ColumnWidthChanged(column); }, Qt::QueuedConnection);
}

void NxHeaderControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Taken before the base class runs, because a resize there could move another section under
    // the mouse.
    const int column = logicalIndexAt(event->position().toPoint());
    QHeaderView::mouseDoubleClickEvent(event);
    // A column that was really resized wins over the one under the mouse. With neither, as on the
    // empty space right of the last heading, nothing is emitted. Clearing the member keeps the
    // release that follows from reporting the same resize again.
    if (m_nResizedColumn >= 0 || column >= 0) {
        const int resized = m_nResizedColumn >= 0 ? m_nResizedColumn : column;
        m_nResizedColumn = -1;
        QMetaObject::invokeMethod(
            this, [this, resized] { emit ColumnWidthChanged(resized); }, Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------------------------
// List base

NxListViewControlBase::NxListViewControlBase(NxListCompare compare, QWidget* parent)
    : QTreeView(parent), m_model(new NxListModel(this)), m_header(new NxHeaderControl(this)),
      m_compare(std::move(compare)) {
    setHeader(m_header);
    setModel(m_model);
    NxSetUpFlatList(*this);
    // The model keeps a pointer to this vector, so images added or cleared later are reached
    // without copying them.
    m_model->SetImages(&m_smallImages);
    m_header->setSectionsClickable(true);
    // InsertColumn accepts widths down to 1, which the header's usual minimum would widen.
    m_header->setMinimumSectionSize(1);
    connect(m_header, &QHeaderView::sectionClicked, this, &NxListViewControlBase::OnHeadingClicked);
}

NxListViewControlBase::~NxListViewControlBase() = default;

bool NxListViewControlBase::DeleteItem(int row) {
    return m_model->RemoveRow(row);
}

int NxListViewControlBase::GetItemCount() const {
    return m_model->rowCount();
}

int NxListViewControlBase::GetSelectedIndex() const {
    if (GetItemCount() == 0)
        return -1;
    int first = -1;
    // selectedRows promises no order, so the lowest is searched for: rows 5, 2 and 7 give 2.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

qintptr NxListViewControlBase::GetItemParam(int row, int column) const {
    // The value belongs to the whole row and is read from its first cell; column is only checked
    // for range. A result of -1 cannot be told from a stored -1.
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= m_nColumnCount)
        return -1;
    const NxCellRecord* cell = m_model->Cell(row, 0);
    return cell ? cell->userData : -1;
}

int NxListViewControlBase::GetStoredColumnWidth(int column) const {
    return column >= 0 && column < static_cast<int>(m_columnWidths.size()) ? m_columnWidths[column] : 0;
}

void NxListViewControlBase::SetStoredColumnWidth(int column, int width) {
    if (column < 0)
        return;
    // Gaps are filled with 0: with one entry, setting column 3 grows the list to four and leaves
    // columns 1 and 2 at 0.
    if (column >= static_cast<int>(m_columnWidths.size()))
        m_columnWidths.resize(column + 1, 0);
    m_columnWidths[column] = width;
}

bool NxListViewControlBase::InsertColumn(int index, int width, const QString& caption) {
    if (width < 1 || caption.isEmpty())
        return false;
    SetStoredColumnWidth(index, width);
    m_model->InsertColumn(index, caption, Qt::AlignLeft);
    m_header->resizeSection(index, width);
    ++m_nColumnCount;
    return true;
}

bool NxListViewControlBase::SetColumns(const QRect& rect, const QStringList* captions, bool replace) {
    if (!captions || captions->isEmpty() || rect.width() < 1)
        return false;
    if (replace) {
        // Runs from the last column down, so a removal does not shift the ones still to go.
        for (int column = m_model->columnCount() - 1; column >= 0; --column)
            if (!m_model->RemoveColumn(column))
                return false;
        m_nColumnCount = 0;
    }
    const int count = static_cast<int>(captions->size());
    const int width = rect.width() / count;
    for (int column = 0; column < count; ++column) {
        // The last column takes the remainder so the columns fill the rectangle: 100 wide with
        // three captions gives 33, 33 and 34.
        const int thisWidth = column == count - 1 ? width + rect.width() % count : width;
        if ((*captions)[column].isEmpty())
            return false;
        SetStoredColumnWidth(column, thisWidth);
        m_model->InsertColumn(column, (*captions)[column], Qt::AlignLeft);
        m_header->resizeSection(column, thisWidth);
    }
    m_nColumnCount = count;
    return true;
}

bool NxListViewControlBase::InsertRow(int row, const QStringList& texts, bool ensureVisible, qintptr itemData,
                                      int image) {
    return SetRowTexts(true, row, texts, ensureVisible, itemData, image);
}

bool NxListViewControlBase::SetRow(int row, const QStringList& texts, bool ensureVisible, qintptr itemData,
                                   int image) {
    return SetRowTexts(false, row, texts, ensureVisible, itemData, image);
}

bool NxListViewControlBase::SetRowTexts(bool insert, int row, const QStringList& texts, bool ensureVisible,
                                        qintptr itemData, int image) {
    // All checks on the texts come before any change, so a refused row leaves the list as it was.
    // With no columns set, every row is refused.
    if (texts.isEmpty() || texts.size() != m_nColumnCount)
        return false;
    for (const QString& text : texts)
        if (text.isEmpty())
            return false;
    // Only the first text goes in with the new row; the loop below fills the other cells. With 5
    // rows, asking for row 9 inserts at 5. The image is applied only here, so SetRow leaves a
    // row's image alone.
    if (insert) {
        // A row beyond the end goes at the end.
        row = m_model->InsertRow(std::min(row, GetItemCount()), {texts.front()});
        if (row < 0)
            return false;
        if (image >= 0)
            m_model->Cell(row, 0)->image = image;
    } else if (!m_model->Cell(row, 0)) {
        return false;
    }
    for (int column = 0; column < texts.size(); ++column)
        if (NxCellRecord* cell = m_model->Cell(row, column))
            cell->text = texts[column];
    m_model->Cell(row, 0)->userData = itemData;
    // The records were written directly, not through setData, so the views learn of the change
    // only from this call.
    m_model->RowChanged(row);
    if (ensureVisible)
        scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    return true;
}

bool NxListViewControlBase::SelectRow(int row) {
    // An index out of range selects the first row; the empty list is ruled out just after.
    if (row < 0 || row >= GetItemCount())
        row = 0;
    if (GetItemCount() == 0)
        return false;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::EnsureVisible);
    return true;
}

void NxListViewControlBase::OnHeadingClicked(int column) {
    // Must come before SortByColumn, which overwrites m_nSortColumn. A different column starts
    // ascending and the same one reverses; as the list starts on column 0 ascending, a first click
    // there gives descending.
    m_bSortAscending = column != m_nSortColumn ? true : !m_bSortAscending;
    SortByColumn(column);
    emit ColumnClicked(column);
}

void NxListViewControlBase::SortByColumn(int column) {
    if (NxThemeHelper::IsThemingAvailable()) {
        m_header->setSortIndicatorShown(true);
        m_header->setSortIndicator(column, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        m_model->setHeaderData(column, Qt::Horizontal, NxListArrowBitmap(m_bSortAscending ? 970 : 969),
                               Qt::DecorationRole);
        // The old arrow is removed only from a different column, otherwise this would wipe the
        // arrow just set.
        if (column != m_nSortColumn)
            m_model->setHeaderData(m_nSortColumn, Qt::Horizontal, QVariant(), Qt::DecorationRole);
    }
    m_nSortColumn = column;
    // The arrow and sort column are already updated here, so they hold even when there is nothing
    // to sort.
    if (GetItemCount() == 0 || !m_compare)
        return;
    const NxWaitCursor wait;
    m_model->SortRows([this, column](const NxListModel::Row& a, const NxListModel::Row& b) {
        // Compares the rows' item data, not their texts. The direction is not applied here: a
        // compare function that should honour it has to ask IsSortAscending itself.
        return m_compare(a.front().userData, b.front().userData, column) < 0;
    });
}

void NxListViewControlBase::Resort() {
    SortByColumn(m_nSortColumn);
}

bool NxListViewControlBase::SetSmallImages(const QPixmap& strip, int imageWidth, int imageHeight,
                                           QColor mask) {
    // The old images go first, so a refused strip leaves the list with none.
    ClearSmallImages();
    if (strip.isNull() || imageWidth < 1 || imageHeight < 1)
        return false;
    QPixmap masked = strip;
    masked.setMask(strip.createMaskFromColor(mask));
    // Image n is the slice starting at n times the width; a partial slice at the end is dropped. A
    // strip 50 wide with images of 16 gives three.
    for (int x = 0; x + imageWidth <= masked.width(); x += imageWidth)
        m_smallImages.push_back(masked.copy(x, 0, imageWidth, imageHeight));
    setIconSize(QSize(imageWidth, imageHeight));
    m_model->SetImages(&m_smallImages);
    return true;
}

void NxListViewControlBase::ClearSmallImages() {
    m_smallImages.clear();
    m_model->SetImages(&m_smallImages);
}

// ---------------------------------------------------------------------------------------------
// List with colours

NxListViewControl::NxListViewControl(QWidget* parent) : NxListViewControlBase({}, parent) {
    connect(m_header, &NxHeaderControl::ColumnWidthChanged, this, &NxListViewControl::OnColumnWidthChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &NxListViewControl::Scrolled);
}

NxListViewControl::~NxListViewControl() = default;

bool NxListViewControl::DeleteItem(int row) {
    return NxListViewControlBase::DeleteItem(row);
}

// Heading clicks and Resort both end up here, so rows, arrows and m_nSortColumn stay unchanged;
// ColumnClicked is still emitted after a click.
void NxListViewControl::SortByColumn(int) {}

bool NxListViewControl::InsertRowWithColors(int row, const QStringList& texts, bool ensureVisible,
                                            qintptr itemData, const std::vector<NxCellColour>* colours,
                                            int image) {
    if (!InsertRow(row, texts, ensureVisible, itemData, image))
        return false;
    if (colours && colours->size() != static_cast<size_t>(texts.size()))
        return false;
    // Finds the row where the insert put it. The count now includes the new row: with 5 rows
    // before and row 9 asked for, it went to 5, and min(9, 6 - 1) is 5.
    row = std::min(row, GetItemCount() - 1);
    for (int column = 0; column < texts.size(); ++column)
        if (NxCellRecord* cell = m_model->Cell(row, column))
            cell->textColour = colours ? (*colours)[column] : 0;
    m_model->RowChanged(row);
    return true;
}

bool NxListViewControl::SetCellText(int row, int column, const QString& text, NxCellColour colour) {
    NxCellRecord* cell = column < m_nColumnCount ? m_model->Cell(row, column) : nullptr;
    if (!cell)
        return false;
    cell->textColour = colour;
    if (!text.isEmpty())
        cell->text = text;
    // The record was changed in place, so the views must be told.
    m_model->CellChanged(row, column);
    return true;
}

void NxListViewControl::DeleteAllRows() {
    m_model->RemoveAllRows();
}

int NxListViewControl::GetSelectedIndices(std::vector<int>& rows) const {
    rows.clear();
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model gives no fixed order; callers get ascending rows.
    std::sort(rows.begin(), rows.end());
    return static_cast<int>(rows.size());
}

void NxListViewControl::OnColumnWidthChanged(int column) {
    SetStoredColumnWidth(column, m_header->sectionSize(column));
}

void NxListViewControl::mousePressEvent(QMouseEvent* event) {
    // When the menu can open, the press is not passed on, so the right click leaves the selection
    // as it is. Otherwise it is handled as a normal press.
    if (event->button() != Qt::RightButton || !m_nContextMenuSwitch || !m_pContextMenu ||
        m_pContextMenu->actions().isEmpty()) {
        NxListViewControlBase::mousePressEvent(event);
        return;
    }
    for (QAction* action : m_pContextMenu->actions())
        action->setEnabled(m_enabledMenuTexts.contains(action->text().left(50)));
    TrackPopupMenu(m_pContextMenu, event->globalPosition().toPoint());
}

void NxListViewControl::TrackPopupMenu(QMenu* menu, const QPoint& global) {
    // Blocks in the menu's own event loop until the menu closes.
    menu->exec(global);
}
