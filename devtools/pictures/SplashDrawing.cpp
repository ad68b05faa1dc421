// The splash picture: the program's name and version on a blue ground, with the program icon.

#include "Drawing.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// Paints back to front on one fixed-size image: ground, icon, title and tagline, then a rule with
// the version and loading texts under it. Pen and font stay set until changed, so the order of the
// calls matters.
QImage DrawSplashPicture() {
    QImage picture(440, 260, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, picture.height());
    ground.setColorAt(0, QColor(28, 74, 140));
    ground.setColorAt(1, QColor(10, 32, 70));
    // Covers every pixel, which the new image needs because its contents start uninitialised.
    painter.fillRect(picture.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The program icon at 64 x 64, as its own picture of that size is drawn.
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Keeps the area outside the icon's rounded corners clear, so the gradient shows through.
    icon.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the icon is drawn onto the splash.
        QPainter iconPainter(&icon);
        // 64 pixels over the icon's 16-unit grid give 4.
        iconPainter.scale(4, 4);
        DrawProgramIcon(iconPainter);
    }
    painter.drawImage(QRect(36, 48, 64, 64), icon);

    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(120, 44, 300, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Zel Control"));
    QFont line(QStringLiteral("Sans Serif"));
    line.setPixelSize(14);
    painter.setFont(line);
    painter.setPen(QColor(200, 218, 240));
    painter.drawText(QRect(122, 88, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Control strategies for industrial controllers"));

    painter.setPen(QColor(120, 160, 210));
    painter.drawLine(36, 196, picture.width() - 36, 196);
    painter.setPen(QColor(200, 218, 240));
    // Still in the 14-pixel font; the rectangle ends at 36 + 368 = 404, level with the rule's
    // right end.
    painter.drawText(QRect(36, 204, 368, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Version R10.5c"));
    painter.drawText(QRect(36, 204, 368, 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Loading..."));
    return picture;
}
