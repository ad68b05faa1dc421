/*
 * Maps a cursor id to a Qt cursor: ids with a matching system shape give that shape, and the
 * tools' remaining ones are painted at the time of the call. Each painted cursor starts from
 * Canvas and ends by naming its hot spot, the pixel that counts as the pointer's position. Drawing
 * coordinates and hot spots are fixed numbers, so a change of kSize alone scales nothing.
 */
#include "ui/controls/NxToolCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

QPixmap Canvas() {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap holds undefined pixels, so it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A red circle with a bar across: the end cannot go here.
QCursor NoEntry() {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wider white ring goes under the red one and leaves (5 - 3) / 2 = 1 pixel of white on
    // either side, so the sign shows on dark ground too.
    painter.setPen(QPen(Qt::white, 5));
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    painter.drawLine(QPointF(9, 23), QPointF(23, 9));
    // The hot spot is the circle's centre, 5 + 22 / 2 = 16.
    return QCursor(pixmap, 16, 16);
}

// The arrow of the pointer with a small four-way cross below right: a graphic to pick up.
QCursor ArrowMove() {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 19);
    arrow.lineTo(10, 18);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPath(arrow);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(16, 23), QPointF(28, 23));
    painter.drawLine(QPointF(22, 17), QPointF(22, 29));
    // The hot spot is the arrow's tip, where the path starts; the cross around (22, 23) has no
    // part in it.
    return QCursor(pixmap, 1, 1);
}

// A pointing hand with a red dot: the breakpoint tool.
QCursor BreakpointHand() {
    QPixmap pixmap = Canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(6, 1, 5, 16), 2, 2);
    // Drawn after the finger because it covers the finger's lower end.
    painter.drawRoundedRect(QRectF(6, 12, 16, 12), 3, 3);
    painter.setBrush(QColor(200, 0, 0));
    painter.drawEllipse(QRectF(20, 20, 10, 10));
    // The hot spot is at the fingertip: the finger spans x 6 to 11 and begins at y 1.
    return QCursor(pixmap, 8, 1);
}

} // namespace

QCursor NxToolCursor(int id) {
    switch (id) {
    case NxCursorId::kCross:
        return Qt::CrossCursor;
    case NxCursorId::kSizeNwse:
        return Qt::SizeFDiagCursor;
    case NxCursorId::kSizeNesw:
        return Qt::SizeBDiagCursor;
    case NxCursorId::kSizeWe:
        return Qt::SizeHorCursor;
    case NxCursorId::kSizeNs:
        return Qt::SizeVerCursor;
    case NxCursorId::kSizeAll:
    case NxCursorId::kMove:
        return Qt::SizeAllCursor;
    case NxCursorId::kOpenHand:
        return Qt::OpenHandCursor;
    case NxCursorId::kClosedHand:
        return Qt::ClosedHandCursor;
    case NxCursorId::kNoEntry:
        return NoEntry();
    case NxCursorId::kArrowMove:
        return ArrowMove();
    case NxCursorId::kBreakpointHand:
        return BreakpointHand();
    // kArrow has no case of its own and lands here with the unknown ids.
    default:
        return Qt::ArrowCursor;
    }
}
