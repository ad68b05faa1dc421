/*
 * Paints watch list cells entirely by itself, without the base class's paint. For the Name column,
 * paint lets PaintGlyphs draw one 16-pixel cell for each tree code and starts the text where the
 * glyphs end. Dotted lines are single points two pixels apart, so much of the arithmetic decides
 * whether a line starts on an even or odd pixel. sizeHint keeps the rows high enough for the
 * cells.
 */
#include "ui/watch/NxWatchDelegate.h"

#include "strategy/watch/NxWatchItem.h"
#include "ui/watch/NxWatchListModel.h"

#include <QApplication>
#include <QColor>
#include <QPainter>

namespace {

const QColor kBlack(0, 0, 0);

// Every second pixel of a line, in black.
void DottedVertical(QPainter& painter, int x, int top, int bottom) {
    for (int y = top; y <= bottom; y += 2)
        painter.drawPoint(x, y);
}

void DottedHorizontal(QPainter& painter, int left, int right, int y) {
    for (int x = left; x <= right; x += 2)
        painter.drawPoint(x, y);
}

void Box(QPainter& painter, int x, int y, bool plus) {
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so 8 here gives a box of
    // 9 by 9.
    const QRect box(x + 3, y + 3, NxWatchDelegate::kBoxSize - 1, NxWatchDelegate::kBoxSize - 1);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(box);
    // The pen stays black on return, whatever colour the caller had set.
    painter.setPen(kBlack);
    painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    if (plus)
        painter.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
}

} // namespace

NxWatchDelegate::NxWatchDelegate(QObject* parent) : QStyledItemDelegate(parent) {
    m_boldFont = QFont(QStringLiteral("Courier New"), 10);
    m_boldFont.setBold(true);
}

QSize NxWatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Only the height is raised: a font 14 pixels high asks for at least 20, one 10 pixels high
    // for at least 18.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The font's height plus 6, and room for the 16-pixel glyphs.
    size.setHeight(std::max({size.height(), option.fontMetrics.height() + 6, kGlyphWidth + 2}));
    return size;
}

// Takes x as the left edge of the first cell and leaves it at the right edge of the last, where
// the caller places the text.
void NxWatchDelegate::PaintGlyphs(QPainter& painter, const QRect& rect, const NxWatchItem& item, bool selected,
                                  int& x) const {
    // The offset from the row's top always comes out odd: a height of 20 gives 2, raised to 3, and
    // 22 gives 3 as it is. So y + 7 and y + 13, where lines are drawn, lie an even distance from
    // the top.
    int y = rect.top() + (rect.height() - 16) / 2;
    if ((rect.height() - 16) / 2 % 2 == 0)
        y += 1;
    // Vertical lines start on an even pixel, so the dots keep their spacing from one row to the
    // next: a row at 21 starts them at 22.
    const int top = rect.top() % 2 ? rect.top() + 1 : rect.top();
    const int bottom = rect.bottom();
    painter.setPen(selected ? QApplication::palette().highlightedText().color() : kBlack);
    // A row without codes still takes one empty cell, so its text lines up with that of rows with
    // a single glyph.
    if (item.m_arrTreeGlyphs.empty()) {
        x += kGlyphWidth;
        return;
    }
    for (uint8_t code : item.m_arrTreeGlyphs) {
        const int cell = x;
        // x moves on before the switch, so in the cases x - 16 is the cell's left edge and x - 8
        // its middle.
        x += kGlyphWidth;
        switch (code) {
        case NxWatchGlyph::kCollapsedTop:
            Box(painter, cell, y, true);
            break;
        case NxWatchGlyph::kExpandedTop:
            Box(painter, cell, y, false);
            // The box ends at y + 11, so the line down to the children starts clear of it.
            DottedVertical(painter, x - 8, y + 13, bottom);
            break;
        case NxWatchGlyph::kCollapsedChild:
            Box(painter, cell, y, true);
            painter.drawPoint(x - 16, y + 7);
            painter.drawPoint(x - 14, y + 7);
            break;
        case NxWatchGlyph::kExpandedChild:
            Box(painter, cell, y, false);
            painter.drawPoint(x - 16, y + 7);
            painter.drawPoint(x - 14, y + 7);
            DottedVertical(painter, x - 8, y + 13, bottom);
            break;
        case NxWatchGlyph::kLeaf:
            painter.drawPoint(x - 16, y + 7);
            painter.drawPoint(x - 14, y + 7);
            break;
        case NxWatchGlyph::kLine:
            DottedVertical(painter, x - 8, top, bottom);
            break;
        case NxWatchGlyph::kBranch:
            DottedHorizontal(painter, x - 6, x, y + 7);
            DottedVertical(painter, x - 8, top, bottom);
            break;
        case NxWatchGlyph::kCorner:
            // The vertical line stops at the height of the horizontal one, where the branch ends;
            // kBranch runs on to the row's bottom.
            DottedVertical(painter, x - 8, top, y + 7);
            DottedHorizontal(painter, x - 6, x, y + 7);
            break;
        // An unknown code leaves its cell blank but still takes up the width.
        default:
            break;
        }
    }
}

void NxWatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* item = static_cast<const NxWatchItem*>(index.data(NxWatchListModel::ItemRole).value<void*>());
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const QString text = index.data(Qt::DisplayRole).toString();
    QRect textRect = option.rect.adjusted(2, 0, -1, 0);
    if (index.column() == NxWatchListModel::nameColumn && item) {
        int x = option.rect.left();
        PaintGlyphs(*painter, option.rect, *item, selected, x);
        textRect.setLeft(x + 1);
    }
    // A selected row keeps the highlight colour and the ordinary font, even when the model answers
    // a colour for it.
    QColor colour = selected ? palette.highlightedText().color() : palette.text().color();
    QFont font = option.font;
    // A value in a colour of its own is drawn bold.
    if (const QVariant shownColour = index.data(Qt::ForegroundRole); !selected && shownColour.isValid()) {
        colour = shownColour.value<QColor>();
        font = m_boldFont;
    }
    painter->setFont(font);
    painter->setPen(colour);
    // The text is shortened with the font chosen above, since the bold font has other widths than
    // the view's own.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    painter->restore();
}
