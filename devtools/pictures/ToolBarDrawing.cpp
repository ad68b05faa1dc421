// The pictures of the mode toolbar's buttons by image number, drawn on a 16 x 16 grid.

#include "Drawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;

const QColor kInk(45, 45, 45);
const QColor kPaper(250, 250, 250);
const QColor kGo(40, 150, 60);
const QColor kHalt(200, 45, 45);
const QColor kStep(40, 95, 190);
const QColor kBlock(215, 230, 250);
const QColor kCondition(250, 238, 180);
const QColor kContinue(215, 240, 210);

// Mode picture colours, as the mode texts beside them: bright while hot, dim otherwise.
QColor ModeColor(int mode, bool hot) {
    static const QColor bright[3] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 128, 0)};
    static const QColor dim[3] = {QColor(128, 128, 0), QColor(0, 128, 128), QColor(128, 64, 0)};
    return hot ? bright[mode] : dim[mode];
}

QPen Pen(const QColor& color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// An arrow head at tip, pointing along (dx, dy) (a unit direction).
void ArrowHead(QPainter& p, QPointF tip, qreal dx, qreal dy, const QColor& color, qreal size = 3.5) {
    const QPointF back(tip.x() - dx * size, tip.y() - dy * size);
    const QPointF side(-dy * size * 0.8, dx * size * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(Polygon({tip, back + side, back - side}));
}

// A sheet of paper with a folded corner and a few lines of text.
void Page(QPainter& p, QRectF r) {
    const qreal fold = 3;
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(Polygon({r.topLeft(),
                        {r.right() - fold, r.top()},
                        {r.right(), r.top() + fold},
                        r.bottomRight(),
                        r.bottomLeft()}));
    p.setPen(Pen(QColor(150, 150, 150)));
    for (qreal y = r.top() + 4; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// A magnifying glass with its lens centred at (x, y).
void Magnifier(QPainter& p, qreal x, qreal y, qreal radius) {
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(QColor(200, 225, 245));
    p.drawEllipse(QPointF(x, y), radius, radius);
    p.setPen(Pen(QColor(120, 80, 40), 2.4));
    const qreal reach = radius * 0.72;
    p.drawLine(QPointF(x + reach, y + reach), QPointF(x + reach + 4, y + reach + 4));
}

void Step(QPainter& p, int kind) {
    // A dot for the statement, an arrow into it, over it or out of it.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 13), 1.8, 1.8);
    p.setPen(Pen(kStep, 1.8));
    p.setBrush(Qt::NoBrush);
    if (kind == 0) {
        p.drawLine(QPointF(8, 1.5), QPointF(8, 7));
        ArrowHead(p, {8, 10.5}, 0, 1, kStep);
    } else if (kind == 1) {
        QPainterPath arc;
        arc.moveTo(2.5, 12);
        arc.cubicTo(2.5, 1.5, 13.5, 1.5, 13.5, 9);
        p.drawPath(arc);
        ArrowHead(p, {13.5, 13}, 0, 1, kStep);
    } else {
        p.drawLine(QPointF(8, 10), QPointF(8, 5));
        ArrowHead(p, {8, 1.5}, 0, -1, kStep);
    }
}

// The flowchart block shapes of the drawing tools.
void BlockShape(QPainter& p, int image) {
    p.setPen(Pen(kInk));
    switch (image) {
    case 23: // action block
        p.setBrush(kBlock);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        break;
    case 45: // script block: a block holding lines of script
        p.setBrush(kBlock);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Pen(kStep));
        p.drawLine(QPointF(4, 5.5), QPointF(10, 5.5));
        p.drawLine(QPointF(6, 8), QPointF(12, 8));
        p.drawLine(QPointF(6, 10.5), QPointF(9, 10.5));
        break;
    case 24: // condition block
        p.setBrush(kCondition);
        p.drawPath(Polygon({{8, 1.5}, {14.5, 8}, {8, 14.5}, {1.5, 8}}));
        break;
    case 25: // continue block
        p.setBrush(kContinue);
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 3.5, 3.5);
        break;
    default:
        break;
    }
}

void Draw(QPainter& p, int image, bool hot) {
    switch (image) {
    case 0: // new
        Page(p, QRectF(3.5, 1.5, 9, 13));
        break;
    case 1: { // open: a folder
        p.setPen(Pen(QColor(150, 110, 30)));
        p.setBrush(QColor(240, 200, 100));
        p.drawPath(Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
        break;
    }
    case 2: // save: a diskette
        p.setPen(Pen(QColor(30, 50, 100)));
        p.setBrush(QColor(70, 110, 190));
        p.drawPath(Polygon({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        break;
    case 3: // cut: scissors
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(4.5, 1.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(11.5, 1.5), QPointF(5.5, 10.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kHalt, 1.5));
        p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
        p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
        break;
    case 4: // copy: two pages
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case 5: // paste: a page on a clipboard
        p.setPen(Pen(QColor(110, 70, 30)));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(4, 1.5, 5, 2.5));
        Page(p, QRectF(6.5, 6.5, 8, 8));
        break;
    case 6: // delete: a red cross
        p.setPen(Pen(kHalt, 2.4));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case 7: // find
        Magnifier(p, 6.5, 6.5, 4.5);
        break;
    case 8: // find and replace: the glass over a changed letter
        p.setPen(Pen(kStep, 1.6));
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        ArrowHead(p, {14.5, 2.5}, 1, 0, kStep, 2.5);
        Magnifier(p, 6, 8, 4);
        break;
    case 16: { // configure mode: a pencil
        const QColor color = ModeColor(0, hot);
        p.setPen(Pen(color));
        p.setBrush(color);
        p.drawPath(Polygon({{2, 14}, {3, 10}, {11, 2}, {14, 5}, {6, 13}}));
        p.setPen(Pen(Qt::black));
        p.drawLine(QPointF(3, 10), QPointF(6, 13));
        break;
    }
    case 17: { // debug mode: a bug
        const QColor color = ModeColor(1, hot);
        p.setPen(Pen(color, 1.2));
        for (const qreal y : {6.0, 9.0, 12.0}) {
            p.drawLine(QPointF(2, y - 1), QPointF(14, y + 1));
            p.drawLine(QPointF(14, y - 1), QPointF(2, y + 1));
        }
        p.drawLine(QPointF(6, 3), QPointF(4.5, 1));
        p.drawLine(QPointF(10, 3), QPointF(11.5, 1));
        p.setBrush(color);
        p.drawEllipse(QRectF(5, 3.5, 6, 11));
        p.setPen(Pen(Qt::black));
        p.drawLine(QPointF(8, 6), QPointF(8, 14));
        break;
    }
    case 18: { // online mode: a lightning bolt
        const QColor color = ModeColor(2, hot);
        p.setPen(Pen(color));
        p.setBrush(color);
        p.drawPath(Polygon({{10, 1}, {3.5, 9}, {7.5, 9}, {5.5, 15}, {12.5, 6.5}, {8.5, 6.5}}));
        break;
    }
    case 19: // compile the active view: a page going to the engine
        Page(p, QRectF(1.5, 1.5, 8, 11));
        p.setPen(Pen(kGo, 2));
        p.drawLine(QPointF(10, 10), QPointF(12.5, 10));
        ArrowHead(p, {15.5, 10}, 1, 0, kGo, 3.2);
        break;
    case 21: // compile all: a stack of pages going to the engine
        Page(p, QRectF(4.5, 0.5, 7, 9));
        Page(p, QRectF(1.5, 3.5, 7, 10));
        p.setPen(Pen(kGo, 2));
        p.drawLine(QPointF(10, 12), QPointF(12.5, 12));
        ArrowHead(p, {15.5, 12}, 1, 0, kGo, 3.2);
        break;
    case 22: // select: the arrow pointer
        p.setPen(Pen(kInk));
        p.setBrush(Qt::white);
        p.drawPath(
            Polygon({{3.5, 1.5}, {3.5, 13}, {6.3, 10.3}, {8.5, 14.8}, {10.3, 14}, {8.2, 9.5}, {12, 9.5}}));
        break;
    case 23:
    case 24:
    case 25:
    case 45:
        BlockShape(p, image);
        break;
    case 26: // connect: two blocks joined by a line
        p.setPen(Pen(kInk));
        p.setBrush(kBlock);
        p.drawRect(QRectF(0.5, 0.5, 6, 5));
        p.drawRect(QRectF(9.5, 10.5, 6, 5));
        p.setPen(Pen(kStep, 1.4));
        p.drawLine(QPointF(3.5, 5.5), QPointF(3.5, 13));
        p.drawLine(QPointF(3.5, 13), QPointF(6.5, 13));
        ArrowHead(p, {9.5, 13}, 1, 0, kStep, 3);
        break;
    case 27: { // text
        QFont font = QGuiApplication::font();
        font.setBold(true);
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case 28: // run
        p.setPen(Pen(kGo.darker(130)));
        p.setBrush(kGo);
        p.drawPath(Polygon({{3.5, 1.5}, {13.5, 8}, {3.5, 14.5}}));
        break;
    case 29: // stop
        p.setPen(Pen(kHalt.darker(130)));
        p.setBrush(kHalt);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    case 30: // pause
        p.setPen(Pen(kStep.darker(130)));
        p.setBrush(kStep);
        p.drawRect(QRectF(3.5, 2.5, 3, 11));
        p.drawRect(QRectF(9.5, 2.5, 3, 11));
        break;
    case 32: // auto step: run again and again
        p.setPen(Pen(kGo.darker(130)));
        p.setBrush(kGo);
        p.drawPath(Polygon({{1, 3}, {8, 8}, {1, 13}}));
        p.drawPath(Polygon({{8, 3}, {15, 8}, {8, 13}}));
        break;
    case 33: // breakpoint
        p.setPen(Pen(kHalt.darker(150)));
        p.setBrush(kHalt);
        p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
        break;
    case 46:
        Step(p, 0);
        break;
    case 47:
        Step(p, 1);
        break;
    case 48:
        Step(p, 2);
        break;
    case 52: // pan: arrows to the four sides
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        ArrowHead(p, {8, 0.5}, 0, -1, kInk, 3);
        ArrowHead(p, {8, 15.5}, 0, 1, kInk, 3);
        ArrowHead(p, {0.5, 8}, -1, 0, kInk, 3);
        ArrowHead(p, {15.5, 8}, 1, 0, kInk, 3);
        break;
    case 53: // sync block: two blocks kept in step
        p.setPen(Pen(kInk));
        p.setBrush(kBlock);
        p.drawRect(QRectF(0.5, 4.5, 5, 7));
        p.drawRect(QRectF(10.5, 4.5, 5, 7));
        p.setPen(Pen(kStep, 1.4));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        ArrowHead(p, {8, 3}, 0, -1, kStep, 3);
        ArrowHead(p, {8, 13}, 0, 1, kStep, 3);
        break;
    default:
        break;
    }
}

} // namespace

void DrawToolBarPicture(QPainter& painter, int image, bool hot) {
    // The mode pictures are drawn in the pure colours of the mode texts beside them, without
    // blended edges: an edge half covered would show the other state's colour.
    painter.setRenderHint(QPainter::Antialiasing, !IsModePicture(image));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Draw(painter, image, hot);
}
