#include "ui/controls/NxLedControl.h"

#include "ui/controls/NxSysColors.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// The integer part, plus one when the fraction is one half or more.
int RoundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

NxLedControl::NxLedControl(QWidget* parent) : QWidget(parent) {}

void NxLedControl::SetColor(NxColorRef color) {
    m_crLed = color;
    update();
}

QPoint NxLedControl::TextOrigin(int number, int discWidth, int discHeight) {
    const int x = number >= 10 ? RoundHalfUp(discWidth / 3.0) : RoundHalfUp(discWidth / 2.0);
    return {x, RoundHalfUp(discHeight / 5.0) + 1};
}

void NxLedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect client = rect();
    painter.fillRect(client, SysColor(this, NxSysColor::ButtonFace));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawEllipse(client.adjusted(0, 0, -1, -1));
    const QRect disc = client.adjusted(2, 2, -2, -2);
    const QColor led = ToQColor(m_crLed);
    painter.setBrush(led);
    painter.drawEllipse(disc.adjusted(0, 0, -1, -1));

    // Height 11 is the font's cell height (ascent and descent), not its em size.
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    for (int pixels = 11; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= 11)
            break;
    }
    painter.setFont(font);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(led);
    painter.setPen(Qt::black);
    const QString text = QString::number(m_nNumber);
    const QPoint origin = TextOrigin(m_nNumber, disc.width(), disc.height());
    // The origin is the top-left corner of the text's cell.
    painter.drawText(origin + QPoint(0, QFontMetrics(font).ascent()), text);
}
