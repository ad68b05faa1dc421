/*
 * Paints the small tree and list icons at run time. Strip draws every picture side by side in one
 * image, giving DrawPicture a painter shifted to the cell, so all drawing code works in
 * coordinates from 0 to 17. DrawPicture maps an index to a module or point shape with its colours,
 * and Picture cuts a single cell out of the finished strip. The indices are fixed positions that
 * ChannelPicture also returns, so they cannot be renumbered here alone.
 */
#include "ui/iounits/NxModPtPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace NxModPtPictures {
namespace {

// A module: a body with a label strip and two pins at the bottom.
void DrawModule(QPainter& painter, const QColor& body, const QColor& edge) {
    painter.setPen(edge);
    painter.setBrush(body);
    painter.drawRect(3, 1, 11, 13);
    // lighter scales brightness, so a black edge gives a black strip, while the grey edge of 90
    // gives about 144.
    painter.fillRect(5, 3, 7, 3, edge.lighter(160));
    painter.fillRect(5, 15, 2, 2, edge);
    painter.fillRect(10, 15, 2, 2, edge);
}

// A point: a square wave (digital) or a sine wave (analog or serial) with an "I" or "O" and an
// arrow in or out.
void DrawPoint(QPainter& painter, bool digital, bool input, const QColor& colour, bool serial = false) {
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath wave;
    // Y grows downward: the line runs low at 9, rises to 3 between x 4 and 8, and drops back.
    if (digital) {
        wave.moveTo(1, 9);
        wave.lineTo(4, 9);
        wave.lineTo(4, 3);
        wave.lineTo(8, 3);
        wave.lineTo(8, 9);
        wave.lineTo(11, 9);
    } else {
        // Two curves meet at (6, 6) on the middle line, the first bulging up and the second down,
        // which makes one full period.
        wave.moveTo(1, 6);
        wave.cubicTo(3, 0, 5, 0, 6, 6);
        wave.cubicTo(7, 12, 9, 12, 11, 6);
    }
    painter.drawPath(wave);
    QFont font = painter.font();
    font.setPixelSize(serial ? 6 : 8);
    font.setBold(true);
    painter.setFont(font);
    // A serial channel has no direction, so it returns before the letter and the arrow, and input
    // has no effect.
    if (serial) {
        painter.drawText(QRect(0, 11, 18, 7), Qt::AlignCenter, "SER");
        return;
    }
    painter.drawText(QRect(12, 0, 6, 10), Qt::AlignCenter, input ? "I" : "O");
    // The arrow: into the point for an input, out of it for an output.
    const int tip = input ? 12 : 17, tail = input ? 17 : 12;
    painter.drawLine(tail, 14, tip, 14);
    // The barbs lie on the tail's side of the tip: an input's tip at 12 has them at x 14, an
    // output's tip at 17 has them at x 15.
    const int back = input ? 2 : -2;
    painter.drawLine(tip, 14, tip + back, 12);
    painter.drawLine(tip, 14, tip + back, 16);
}

void DrawPicture(QPainter& painter, int index) {
    const QColor grey(150, 150, 150);
    switch (index) {
    case 0:
        DrawModule(painter, Qt::white, Qt::black);
        break;
    case 1:
        DrawModule(painter, QColor(250, 220, 40), Qt::black);
        break;
    case 2:
        DrawModule(painter, QColor(210, 30, 30), Qt::black);
        break;
    case 3:
        DrawModule(painter, QColor(40, 40, 40), Qt::black);
        break;
    case 4:
        DrawModule(painter, QColor(40, 90, 220), Qt::black);
        break;
    case 5:
        DrawModule(painter, QColor(30, 160, 60), Qt::black);
        break;
    case 6:
        painter.setPen(QPen(grey, 1, Qt::DotLine));
        painter.drawRect(3, 1, 11, 13);
        break;
    case 14:
    case 15:
    case 16:
    case 17:
        // The first two indices are digital, the last two analog, and even ones are inputs: 17 is
        // an analog output.
        DrawPoint(painter, index < 16, index % 2 == 0, QColor(0, 0, 160));
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        // The same layout four places further on, so an empty form is the used picture's index
        // plus 4.
        DrawPoint(painter, index < 20, index % 2 == 0, grey);
        break;
    case 23:
        DrawModule(painter, QColor(190, 190, 190), QColor(90, 90, 90));
        painter.fillRect(6, 8, 5, 3, QColor(60, 60, 60));
        break;
    case 24:
        painter.setPen(QPen(grey, 1, Qt::DotLine));
        painter.drawRoundedRect(2, 1, 13, 15, 2, 2);
        break;
    case 25:
        painter.setPen(QColor(30, 30, 30));
        painter.setBrush(QColor(70, 130, 200));
        painter.drawRoundedRect(2, 1, 13, 15, 2, 2);
        painter.fillRect(4, 3, 9, 2, QColor(220, 230, 240));
        break;
    case 26:
        DrawPoint(painter, false, true, grey, /*serial=*/true);
        break;
    case 27:
        DrawPoint(painter, false, true, QColor(0, 0, 160), /*serial=*/true);
        break;
    default:
        break;
    }
}

} // namespace

QImage Strip() {
    // 28 cells of 18 pixels make an image of 504 x 18.
    QImage strip(kSize * kCount, kSize, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kCount; ++i) {
        // Save and restore undo the shift, clip, pen, brush and font of each picture. Otherwise
        // the shifts would add up, and the hollow outline of picture 6 would be filled with the
        // green left by picture 5.
        painter.save();
        painter.translate(i * kSize, 0);
        // Keeps text and antialiased edges from spilling into the neighbouring cell.
        painter.setClipRect(0, 0, kSize, kSize);
        DrawPicture(painter, i);
        painter.restore();
    }
    return strip;
}

QImage Picture(const QImage& strip, int index) {
    // The limit comes from the image's width: index 28 would need 29 * 18 = 522 pixels of 504. A
    // null strip has width 0 and so gives a null picture for every index.
    if (index < 0 || (index + 1) * kSize > strip.width())
        return {};
    return strip.copy(index * kSize, 0, kSize, kSize);
}

} // namespace NxModPtPictures
