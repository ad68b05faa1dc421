// The program's icons: the program icon and the build log's icon, and the eight frames of the
// turning caption icon of live inspection windows.

#include "Drawing.h"

#include <QPainter>

// The program icon on a 16 x 16 grid.
void DrawProgramIcon(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 120), 1));
    painter.setBrush(QColor(40, 110, 200));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolyline(QPolygonF({{4, 4}, {12, 4}, {4, 12}, {12, 12}}));
}

// The build log icon on a 32 x 32 grid: a page of text lines with a round mark.
void DrawBuildLogIcon(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5.5, 2.5, 19, 26));
    painter.setPen(QPen(QColor(40, 110, 200), 2));
    for (int line = 0; line < 5; ++line)
        painter.drawLine(QPointF(9, 8 + line * 4), QPointF(line % 2 ? 17 : 21, 8 + line * 4));
    painter.setPen(QPen(QColor(20, 60, 120), 1));
    painter.setBrush(QColor(240, 170, 30));
    painter.drawEllipse(QPointF(23, 23), 6.5, 6.5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(23, 23), 2.5, 2.5);
}

// A ring of eight dots on a 16 x 16 grid with the frame's dot dark: the frames in order turn
// it clockwise.
void DrawTurningFrame(QPainter& painter, int frame) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(8, 8);
    for (int dot = 0; dot < 8; ++dot) {
        const int age = (frame - dot + 8) % 8;
        painter.setBrush(QColor::fromHsv(120, 200, 200 - age * 20));
        painter.drawEllipse(QPointF(0, -5.5), age == 0 ? 2.2 : 1.6, age == 0 ? 2.2 : 1.6);
        painter.rotate(45);
    }
}
