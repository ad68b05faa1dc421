#include "ui/controls/NxResourceIcons.h"

#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

constexpr int kFrameIds[] = {960, 961, 962, 963, 973, 974, 975, 976};

// The program icon, drawn at each size it is asked for.
QPixmap ProgramIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(20, 60, 120), 1));
    painter.setBrush(QColor(40, 110, 200));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolyline(QPolygonF({{4, 4}, {12, 4}, {4, 12}, {12, 12}}));
    return pixmap;
}

// The build log icon (978): a page of text lines with a round mark.
QPixmap BuildLogIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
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
    return pixmap;
}

// A ring of eight dots with the frame's dot dark: the frames in order turn it clockwise.
QPixmap TurningFrame(int frame) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(8, 8);
    for (int dot = 0; dot < 8; ++dot) {
        const int age = (frame - dot + 8) % 8;
        painter.setBrush(QColor::fromHsv(120, 200, 200 - age * 20));
        painter.drawEllipse(QPointF(0, -5.5), age == 0 ? 2.2 : 1.6, age == 0 ? 2.2 : 1.6);
        painter.rotate(45);
    }
    return pixmap;
}

} // namespace

QIcon NxResourceIcon(int id) {
    static std::map<int, QIcon> icons;
    auto found = icons.find(id);
    if (found != icons.end())
        return found->second;
    QIcon icon;
    if (id == 128 || id == 978) {
        for (int size : {16, 32, 64})
            icon.addPixmap(id == 128 ? ProgramIcon(size) : BuildLogIcon(size));
    }
    for (int frame = 0; frame < 8; ++frame)
        if (kFrameIds[frame] == id)
            icon = QIcon(TurningFrame(frame));
    icons.emplace(id, icon);
    return icon;
}
