#include "ui/controls/NxResourceIcons.h"

#include <QPainter>
#include <QPixmap>

#include <map>

namespace {

constexpr int kFrameIds[] = {960, 961, 962, 963, 973, 974, 975, 976};

QPixmap ProgramIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 120), 1));
    painter.setBrush(QColor(40, 110, 200));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPolyline(QPolygonF({{4, 4}, {12, 4}, {4, 12}, {12, 12}}));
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
    if (id == 128)
        icon = QIcon(ProgramIcon());
    for (int frame = 0; frame < 8; ++frame)
        if (kFrameIds[frame] == id)
            icon = QIcon(TurningFrame(frame));
    icons.emplace(id, icon);
    return icon;
}
