/*
 * Draws a list whose cell backgrounds follow from their text colours and, in compact mode,
 * replaces the view's selection with a cell cursor of its own. While painting, the delegate asks
 * BackgroundOf() for the colour and reads the cursor from the list. Mouse and arrow key handlers
 * move the cursor through MoveCursor(), which checks the cell with SetCursorCell(), then scrolls,
 * signals and repaints. Outside compact mode these events go to the base class unchanged.
 */
#include "ui/inspect/NxBoardListCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyledItemDelegate>

namespace {

// Both colours hold red in the lowest byte, then green, then blue, so 0x000000FF is red and
// 0x00800000 is navy.
struct BadgeColours {
    NxCellColour text;
    NxCellColour background;
};
// Red, white, green, navy, orange (both stages); dark (cell stage only).
constexpr BadgeColours kBadges[] = {
    {0x000000FF, 0x00E0E0FF}, {0x00FFFFFF, 0x00000000}, {0x00008000, 0x00E0FFE0},
    {0x00800000, 0x00FFFF00}, {0x000080FF, 0x00C1E0FF}, {0x00002020, 0x0080FFFF},
};
// Counts the leading entries that both stages use, so an entry meant for the cell stage alone has
// to stand after them.
constexpr size_t kRowStageBadges = 5;

} // namespace

// Paints each cell's background from its text colour, and the compact page's cursor cell.
class NxBoardCellDelegate : public QStyledItemDelegate {
public:
    // The list is also the QObject parent, which deletes the delegate with it, so m_pList stays
    // valid for the delegate's life.
    explicit NxBoardCellDelegate(NxBoardListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // Has to run first: it fills the option from the model and would overwrite the changes
        // made below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        NxCellColour text = kDefaultColour;
        if (foreground.canConvert<QColor>() && foreground.isValid()) {
            const QColor colour = foreground.value<QColor>();
            // Packs the colour in the byte order of the badge table: red 255, green 128, blue 0
            // gives 0x000080FF, the orange entry, whose background is 0x00C1E0FF.
            text = static_cast<NxCellColour>(colour.red() | colour.green() << 8 | colour.blue() << 16);
        }
        const NxCellColour background = NxBoardListCtrl::BackgroundOf(text, /*cellStage=*/true);
        if (background != kDefaultColour)
            option->backgroundBrush = ColourFromRef(background);
        if (!m_pList->IsCompact())
            return;
        // The cursor is the only selection of the compact page.
        option->state &= ~QStyle::State_Selected;
        option->state &= ~QStyle::State_HasFocus;
        if (index.row() != m_pList->m_nCursorRow || index.column() != m_pList->m_nCursorColumn)
            return;
        const QPalette& palette = m_pList->palette();
        const bool focused = m_pList->hasFocus();
        // Assigned after the badge background, so the cursor's colour wins on its cell.
        option->backgroundBrush = palette.brush(focused ? QPalette::Highlight : QPalette::Button);
        // With State_Selected cleared the text is drawn in the Text role, so the cursor's text
        // colour is set there, over the cell's own.
        option->palette.setColor(QPalette::Text,
                                 palette.color(focused ? QPalette::HighlightedText : QPalette::ButtonText));
    }

private:
    NxBoardListCtrl* m_pList;
};

NxBoardListCtrl::NxBoardListCtrl(QWidget* parent) : NxListViewControl(parent) {
    setItemDelegate(new NxBoardCellDelegate(this));
}

// Needs an exact match of the text colour. 0x00002020 gives 0x0080FFFF in the cell stage but
// kDefaultColour in the row stage, where the search ends before it.
NxCellColour NxBoardListCtrl::BackgroundOf(NxCellColour textColour, bool cellStage) {
    const size_t count = cellStage ? std::size(kBadges) : kRowStageBadges;
    for (size_t i = 0; i < count; ++i)
        if (kBadges[i].text == textColour)
            return kBadges[i].background;
    return kDefaultColour;
}

void NxBoardListCtrl::dataChanged(const QModelIndex&, const QModelIndex&, const QList<int>&) {
    viewport()->update();
}

// The cursor keeps its cell through a change of mode.
void NxBoardListCtrl::SetCompact(bool compact) {
    m_bCompact = compact;
    setSelectionBehavior(compact ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    viewport()->update();
}

void NxBoardListCtrl::GetSelectedCell(int& row, int& column) const {
    row = m_nCursorRow;
    column = m_nCursorColumn;
}

int NxBoardListCtrl::GetSelectedIndex() const {
    return m_bCompact ? m_nCursorRow : NxListViewControl::GetSelectedIndex();
}

// Only stores the cell, without scrolling, signal or repaint. Column 0 passes the check; the mouse
// and key handlers are what keep the cursor off it.
bool NxBoardListCtrl::SetCursorCell(int row, int column) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetModel()->columnCount())
        return false;
    m_nCursorRow = row;
    m_nCursorColumn = column;
    return true;
}

int NxBoardListCtrl::HitTestCell(const QPoint& point, int& column) const {
    column = 0;
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return -1;
    column = index.column();
    return index.row();
}

void NxBoardListCtrl::MoveCursor(int row, int column) {
    if (!SetCursorCell(row, column))
        return;
    scrollTo(GetModel()->index(row, column));
    // Sent after the cursor is stored, so a receiver that calls GetSelectedCell() gets the new
    // cell. A repeated click on the same cell sends it again.
    emit CursorMoved(row);
    viewport()->update();
}

void NxBoardListCtrl::mousePressEvent(QMouseEvent* event) {
    if (!m_bCompact) {
        NxListViewControl::mousePressEvent(event);
        return;
    }
    int column = 0;
    const int row = HitTestCell(event->position().toPoint(), column);
    // The label column and the space below the rows take no cursor.
    if (row < 0 || column < 1)
        return;
    setFocus(Qt::MouseFocusReason);
    MoveCursor(row, column);
}

void NxBoardListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_bCompact) {
        NxListViewControl::mouseDoubleClickEvent(event);
        return;
    }
    // The compact page's presses never reach the view's own handling, so the view has no pressed
    // cell to match a double click with: the double click on a cursor cell is reported here.
    int column = 0;
    const int row = HitTestCell(event->position().toPoint(), column);
    if (row < 0 || column < 1 || event->button() != Qt::LeftButton)
        return;
    // The cursor moves first, so receivers of doubleClicked find it on the reported cell.
    MoveCursor(row, column);
    emit doubleClicked(GetModel()->index(row, column));
}

void NxBoardListCtrl::keyPressEvent(QKeyEvent* event) {
    if (!m_bCompact) {
        NxListViewControl::keyPressEvent(event);
        return;
    }
    // With ten rows lastRow is 9, and Down stops there; in an empty list it is -1, so Down does
    // nothing.
    const int lastRow = GetItemCount() - 1;
    const int lastColumn = GetModel()->columnCount() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_nCursorRow > 0)
            MoveCursor(m_nCursorRow - 1, m_nCursorColumn);
        // The arrows end here even at an edge; passed on, they would move the base view's own
        // current item.
        return;
    case Qt::Key_Down:
        if (m_nCursorRow < lastRow)
            MoveCursor(m_nCursorRow + 1, m_nCursorColumn);
        return;
    case Qt::Key_Left:
        if (m_nCursorColumn > 1)
            MoveCursor(m_nCursorRow, m_nCursorColumn - 1);
        return;
    case Qt::Key_Right:
        if (m_nCursorColumn < lastColumn)
            MoveCursor(m_nCursorRow, m_nCursorColumn + 1);
        return;
    default:
        NxListViewControl::keyPressEvent(event);
    }
}

// The cursor cell's colours depend on the focus, so gaining or losing it needs a repaint.
void NxBoardListCtrl::focusInEvent(QFocusEvent* event) {
    NxListViewControl::focusInEvent(event);
    viewport()->update();
}

void NxBoardListCtrl::focusOutEvent(QFocusEvent* event) {
    NxListViewControl::focusOutEvent(event);
    viewport()->update();
}
