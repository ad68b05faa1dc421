#include "ui/watch/NxWatchDelegate.h"

#include "core/NxTypeMaskWords.h"
#include "strategy/watch/NxWatchItem.h"
#include "ui/watch/NxWatchListModel.h"

#include <QApplication>
#include <QPainter>

namespace words = NxTypeMaskWords;

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

bool IsDigitalRow(const NxWatchItem& item) {
    return (item.m_TypeMask.GetWord(0) & words::kDigitalPoints) != 0;
}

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
    const QRect box(x + 3, y + 3, NxWatchDelegate::kBoxSize - 1, NxWatchDelegate::kBoxSize - 1);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(box);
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

NxWatchCellColour NxWatchDelegate::CellColour(const NxWatchItem& item, int column, const QString& text) {
    if (column == NxWatchListModel::xvalColumn || (column == NxWatchListModel::ivalColumn && IsDigitalRow(item))) {
        if (!IsDigitalRow(item))
            return {};
        if (text == QLatin1String("ON"))
            return {kGreen, true};
        if (text == QLatin1String("OFF"))
            return {kRed, true};
        return {};
    }
    if (column != NxWatchListModel::ivalColumn || item.m_bIsLumenItem ||
        !(item.m_TypeMask.GetWord(1) & words::kChart))
        return {};
    switch (item.m_uWatchMask) {
    case 1:
        return {text == QLatin1String("Running")     ? kGreen
                : text == QLatin1String("Suspended") ? kMagenta
                : text == QLatin1String("Pending")   ? kBlue
                                                     : kRed,
                true};
    case 2:
        return {text == QLatin1String("Step On") ? kBlue : text == QLatin1String("Step Auto") ? kMagenta : kRed, true};
    case 4:
        return {text == QLatin1String("Break On") ? kBlue : kRed, true};
    case 8:
        return {kBlack, true};
    default:
        return {};
    }
}

QSize NxWatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The font's height plus 6, and room for the 16-pixel glyphs.
    size.setHeight(std::max({size.height(), option.fontMetrics.height() + 6, kGlyphWidth + 2}));
    return size;
}

void NxWatchDelegate::PaintGlyphs(QPainter& painter, const QRect& rect, const NxWatchItem& item, bool selected,
                                  int& x) const {
    int y = rect.top() + (rect.height() - 16) / 2;
    if ((rect.height() - 16) / 2 % 2 == 0)
        y += 1;
    const int top = rect.top() % 2 ? rect.top() + 1 : rect.top();
    const int bottom = rect.bottom();
    painter.setPen(selected ? QApplication::palette().highlightedText().color() : kBlack);
    if (item.m_arrTreeGlyphs.empty()) {
        x += kGlyphWidth;
        return;
    }
    for (uint8_t code : item.m_arrTreeGlyphs) {
        const int cell = x;
        x += kGlyphWidth;
        switch (code) {
        case NxWatchGlyph::kCollapsedTop:
            Box(painter, cell, y, true);
            break;
        case NxWatchGlyph::kExpandedTop:
            Box(painter, cell, y, false);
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
            DottedVertical(painter, x - 8, top, y + 7);
            DottedHorizontal(painter, x - 6, x, y + 7);
            break;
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
    QColor colour = selected ? palette.highlightedText().color() : palette.text().color();
    QFont font = option.font;
    if (item && !selected) {
        const NxWatchCellColour cell = CellColour(*item, index.column(), text);
        if (cell.colour.isValid())
            colour = cell.colour;
        if (cell.bold)
            font = m_boldFont;
    }
    painter->setFont(font);
    painter->setPen(colour);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    painter->restore();
}
