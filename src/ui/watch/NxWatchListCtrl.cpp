/*
 * Turns clicks, keys, header clicks and drags on the watch list into calls on the view and the
 * document, and works out which rows are in sight. The tree view serves as a flat list: expansion
 * is a state of the document's items, not of Qt's tree. A row number is used both for the model
 * and as an index into the document's items, so the two must keep the same order. Row geometry
 * rests on one kept row height, which is dropped at each layout and font or style change.
 */
#include "ui/watch/NxWatchListCtrl.h"

#include "platform/archive/NxArchive.h"
#include "ui/watch/NxWatchDelegate.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchView.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

NxWatchListCtrl::NxWatchListCtrl(NxWatchView& view) : QTreeView(&view), m_view(view) {
    setObjectName(QStringLiteral("watchList"));
    setProperty("controlId", 1);
    // Qt's own branches and expanding are off because ExpansionBox and ToggleExpansion take their
    // place.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setFont(QFont(QStringLiteral("Courier New"), 10));
    setItemDelegate(new NxWatchDelegate(this));
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column >= 0 && model() && model()->rowCount() > 0)
            m_view.SortByColumn(column);
    });
}

int NxWatchListCtrl::RowAt(const QPoint& viewportPoint) const {
    return indexAt(viewportPoint).row();
}

QRect NxWatchListCtrl::ExpansionBox(int row) const {
    const NxWatchItem* item = m_view.GetWatchDocument().Items().size() > static_cast<size_t>(std::max(row, 0))
                                  ? m_view.GetWatchDocument().Items()[static_cast<size_t>(row)].get()
                                  : nullptr;
    if (row < 0 || !item || item->m_nExpansionState == 0)
        return {};
    const QRect rect = visualRect(model()->index(row, 0));
    // The box is placed by a margin of at least one pixel: a row 22 high gives 3 and puts the box
    // 6 below the row's top, a row 17 high gives 0, raised to 1, and puts it 4 below. Each tree
    // level shifts it right by one glyph.
    const int d = (rect.height() - 16) / 2 > 0 ? (rect.height() - 16) / 2 : 1;
    return QRect(rect.left() + std::max(item->m_nTreeLevel, 0) * NxWatchDelegate::kGlyphWidth + 4, rect.top() + d + 3,
                 NxWatchDelegate::kBoxSize, NxWatchDelegate::kBoxSize);
}

int NxWatchListCtrl::TopVisibleRow() const {
    const int rows = model() ? model()->rowCount() : 0;
    const int value = verticalScrollBar()->value();
    int row = value;
    // Scrolling by item, the bar's value is already a row; by pixel it must be divided, so 340 at
    // a row height of 17 is row 20.
    if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        const int height = RowHeight();
        row = height > 0 ? value / height : 0;
    }
    // The next layout clamps the scroll bar to the rows left, the last page filled; the answer
    // does so at once.
    return std::clamp(row, 0, std::max(rows - RowsPerPage(), 0));
}

int NxWatchListCtrl::RowsPerPage() const {
    const int height = RowHeight();
    // The division drops a row that is only partly visible: 350 pixels at 17 each make 20 rows. An
    // unknown height gives 0 instead of a division by zero.
    return height > 0 ? viewport()->height() / height : 0;
}

int NxWatchListCtrl::RowHeight() const {
    // Without a row there is nothing to measure, so the height stays 0 and is asked for again next
    // time.
    if (m_nRowHeight <= 0 && model() && model()->rowCount() > 0)
        m_nRowHeight = indexRowSizeHint(model()->index(0, 0));
    return m_nRowHeight;
}

void NxWatchListCtrl::updateGeometries() {
    QTreeView::updateGeometries();
    // Each layout measures the rows again, as the list does.
    m_nRowHeight = 0;
}

void NxWatchListCtrl::changeEvent(QEvent* event) {
    // The kept height is dropped before the base class reacts, so that anything it asks for is
    // measured with the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_nRowHeight = 0;
    QTreeView::changeEvent(event);
}

void NxWatchListCtrl::mousePressEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // A press on the box does not reach the base class, so it starts no drag. Toggling changes
    // only rows below, so the row number still holds for the selection.
    if (ExpansionBox(row).contains(event->position().toPoint())) {
        m_view.ToggleExpansion(row);
        m_view.SelectRow(row);
        return;
    }
    QTreeView::mousePressEvent(event);
    m_view.GetWatchDocument().SetCurrentRow(row);
}

void NxWatchListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row >= 0)
        m_view.GetWatchDocument().InspectRow(row);
}

void NxWatchListCtrl::keyPressEvent(QKeyEvent* event) {
    const int rows = model() ? model()->rowCount() : 0;
    const int selected = m_view.SelectedRow();
    // An arrow key at either end of the list is used up without moving. With one or two rows, or
    // no selection, the key goes to the base class.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && rows > 2 && selected >= 0) {
        const int next = event->key() == Qt::Key_Up ? selected - 1 : selected + 1;
        if (next >= 0 && next < rows)
            m_view.SelectRow(next);
        return;
    }
    if (event->key() == Qt::Key_Delete && selected >= 0)
        m_view.GetWatchDocument().DeleteRow(selected);
    QTreeView::keyPressEvent(event);
}

void NxWatchListCtrl::startDrag(Qt::DropActions) {
    int row = currentIndex().row();
    NxWatchItems& items = m_view.GetWatchDocument().Items();
    if (row < 0 || row >= static_cast<int>(items.size()))
        return;
    // A whole top-level entry moves, with its expansion and tree codes.
    while (row > 0 && items[static_cast<size_t>(row)]->m_nTreeLevel > 0)
        --row;
    // The item is remembered by its address, as its row number may change while the drag runs.
    NxWatchItem* dragged = items[static_cast<size_t>(row)].get();
    NxArchive archive;
    archive.WriteObject(dragged);
    const std::vector<uint8_t>& bytes = archive.GetBuffer();
    auto* mime = new QMimeData;
    // The byte array makes its own copy, so the data does not depend on the archive's buffer.
    mime->setData(QString::fromLatin1(NxWatchView::kWatchItemMimeType),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // This call returns only after the drop. A drop into this same list may have put a row in
    // above: an entry dragged from row 3 to row 1 then stands at row 4, hence the search by
    // address below.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (action != Qt::MoveAction)
        return;
    // The drop has taken a copy: the source row goes.
    for (size_t index = 0; index < items.size(); ++index)
        if (items[index].get() == dragged) {
            m_view.GetWatchDocument().DeleteRow(static_cast<int>(index));
            break;
        }
}
