/*
 * Lays out and paints the instruction list's rows from their text, which is split into segments
 * that each take one text row. The constructor fixes the line height and both columns once, and
 * measuring and painting share them. Height and width for the view come from the model (its
 * segment count and its extent), while painting splits the text afresh, so the model's count must
 * agree with the split or rows are cut off or leave gaps.
 */
#include "ui/blocks/NxInstructionDelegate.h"

#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxInstructionLines.h"
#include "ui/blocks/NxInstructionListModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGrey(128, 128, 128);
const QColor kPromptGreen(0, 128, 0);
const QColor kDebugSelection(255, 0, 0);

// The size is set in pixels, so it does not follow the list's own font.
QFont ListFont(const QString& face, int weight) {
    QFont font(face);
    font.setPixelSize(14);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace

NxInstructionDelegate::NxInstructionDelegate(const QString& faceName, const QFont& listFont, bool debugUse,
                                             QObject* parent)
    : QStyledItemDelegate(parent), m_BoldFont(ListFont(faceName, QFont::Bold)),
      m_NormalFont(ListFont(faceName, QFont::Normal)), m_bDebugUse(debugUse), m_Arrow(CurrentLineArrow()) {
    // Height and columns are measured with the list's font, not with the two drawing fonts. A font
    // 13 high gives lines of 15, one 18 high gives 18.
    const QFontMetrics metrics(listFont);
    m_nLineHeight = std::max(metrics.height(), static_cast<int>(kMinimumLineHeight));
    // Columns count from the left of the row's text area. With sample texts 16 and 130 wide,
    // column 1 is 5 + 16 = 21 and column 2 is 21 + 130 = 151.
    m_nColumn1 = kMargin + metrics.horizontalAdvance(QString::fromLatin1(kColumn1Text));
    m_nColumn2 = m_nColumn1 + metrics.horizontalAdvance(QString::fromLatin1(kColumn2Text));
}

QColor NxInstructionDelegate::KindColor(int kind) {
    switch (kind) {
    case NxInstructionLines::extension:
        return {145, 0, 145};
    case NxInstructionLines::subroutineCall:
        return {255, 0, 0};
    case NxInstructionLines::commentedOut:
        return kGrey;
    default:
        return {0, 0, 255};
    }
}

QPixmap NxInstructionDelegate::CurrentLineArrow() {
    QPixmap arrow(17, 13);
    // A new pixmap's content is undefined, so it must be cleared before drawing or the area around
    // the arrow could show garbage.
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(0, 4);
    path.lineTo(9, 4);
    path.lineTo(9, 0);
    path.lineTo(16, 6.5);
    path.lineTo(9, 13);
    path.lineTo(9, 9);
    path.lineTo(0, 9);
    path.closeSubpath();
    painter.fillPath(path, QColor(255, 255, 0));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(path);
    return arrow;
}

QSize NxInstructionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int segments = index.data(NxInstructionListModel::SegmentsRole).toInt();
    const auto* model = dynamic_cast<const NxInstructionListModel*>(index.model());
    const int width = (model ? model->GetHorizontalExtent() : 0) + (m_bDebugUse ? kArrowStrip : 0);
    return {width, NxInstructionLines::RowsOf(segments) * m_nLineHeight};
}

// Takes the widest segment, measured in the font paint uses for it. The Debug strip is not
// included, because sizeHint adds it.
int NxInstructionDelegate::NeededExtent(const QString& lineText) const {
    const QFontMetrics bold(m_BoldFont);
    const QFontMetrics normal(m_NormalFont);
    int extent = 0;
    const std::string text = NxCodePage::FromQString(lineText).value_or(std::string());
    for (const NxInstructionLines::Segment& segment : NxInstructionLines::SplitLine(text)) {
        const QString body = NxCodePage::ToQString(segment.text);
        switch (segment.tag) {
        case NxInstructionLines::Segment::comment:
            extent = std::max(extent, kMargin + normal.horizontalAdvance(body));
            break;
        case NxInstructionLines::Segment::instruction:
            extent = std::max(extent, kMargin + bold.horizontalAdvance(body));
            break;
        case NxInstructionLines::Segment::operand:
            extent =
                std::max(extent, m_nColumn2 + bold.horizontalAdvance(body.section(QLatin1Char('\t'), 1)));
            break;
        default:
            break;
        }
    }
    return extent;
}

void NxInstructionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const std::string text = NxCodePage::FromQString(index.data().toString()).value_or(std::string());
    // A row without text, or with text the code page cannot hold, gets no painting at all, not
    // even a selection.
    if (text.empty())
        return;
    QRect rect = option.rect;
    if (m_bDebugUse)
        rect.setLeft(rect.left() + kArrowStrip);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(rect, selected ? (m_bDebugUse ? kDebugSelection : palette.color(QPalette::Highlight))
                                     : palette.color(QPalette::Base));
    const int kind = index.data(NxInstructionListModel::KindRole).toInt();
    const bool grey = kind == NxInstructionLines::commentedOut;
    const QColor highlightText = palette.color(QPalette::HighlightedText);
    const QColor plain = selected ? highlightText : grey ? kGrey : QColor(Qt::black);
    auto drawAt = [&](int x, int row, const QFont& font, const QColor& color, const std::string& body) {
        painter->setFont(font);
        painter->setPen(color);
        const QRect line(rect.left() + x, rect.top() + row * m_nLineHeight, std::max(rect.right() - x, 0),
                         m_nLineHeight);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          NxCodePage::ToQString(body));
    };
    // Counts the comment too: a comment, a name and two operands land on rows 0 to 3, which at a
    // line height of 15 is 0, 15, 30 and 45 pixels down.
    int row = 0;
    for (const NxInstructionLines::Segment& segment : NxInstructionLines::SplitLine(text)) {
        switch (segment.tag) {
        case NxInstructionLines::Segment::comment:
            // The comment is always the first segment.
            drawAt(kMargin, 0, m_NormalFont, plain, segment.text);
            break;
        case NxInstructionLines::Segment::instruction:
            drawAt(kMargin, row, m_BoldFont, selected ? highlightText : KindColor(kind), segment.text);
            break;
        case NxInstructionLines::Segment::operand: {
            const size_t tab = segment.text.find('\t');
            // Text before the first tab is the prompt. With the tab at position 4, characters 0 to
            // 3 go to column 1 and those from 5 on to column 2. A leading tab is dropped, and text
            // without a tab goes whole to column 2.
            if (tab == std::string::npos || tab == 0) {
                drawAt(m_nColumn2, row, m_BoldFont, plain,
                       tab == std::string::npos ? segment.text : segment.text.substr(1));
            } else {
                drawAt(m_nColumn1, row, m_BoldFont,
                       selected ? highlightText
                       : grey   ? kGrey
                                : kPromptGreen,
                       segment.text.substr(0, tab));
                drawAt(m_nColumn2, row, m_BoldFont, plain, segment.text.substr(tab + 1));
            }
            break;
        }
        default:
            break;
        }
        ++row;
    }
    // Starts 2 pixels into the 20-pixel strip; at 17 wide it leaves one pixel before the fill.
    if (m_bDebugUse && selected)
        painter->drawPixmap(rect.left() - 18, rect.top() + 1, m_Arrow);
    if (!m_bDebugUse && (option.state & QStyle::State_HasFocus)) {
        painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk to
        // stay inside the row.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    // The view paints further rows with this painter, so font, pen and brush must go back.
    painter->restore();
}
