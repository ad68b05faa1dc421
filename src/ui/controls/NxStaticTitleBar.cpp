/*
 * Paints a dialog caption from the state NxStatic keeps, where m_nIconSize is both the bar's
 * height and part of the text's shift, so the bar has no height until an icon size is set.
 */
#include "ui/controls/NxStaticTitleBar.h"

#include "ui/controls/NxSysColors.h"

#include <QPainter>

NxStaticTitleBar::NxStaticTitleBar(QWidget* parent) : NxStaticTitleBar(QString(), parent) {}

NxStaticTitleBar::NxStaticTitleBar(const QString& text, QWidget* parent) : NxStatic(text, parent) {
    // The base constructor made its font with the flag still 0 and took the base colours alone, so
    // both steps are done again.
    m_bBold = 1;
    MakeFont(font());
    NxStaticTitleBar::TakeSystemColors();
}

void NxStaticTitleBar::TakeSystemColors() {
    // Has to come first, as it also sets m_crText, which the next line replaces.
    NxStatic::TakeSystemColors();
    m_crText = ToColorRef(SysColor(this, NxSysColor::WindowText));
    m_End = SysColor(this, NxSysColor::Highlight);
    m_Start = QColor(m_End.red() * 2 / 3, m_End.green() * 2 / 3, m_End.blue() * 2 / 3);
}

void NxStaticTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, m_Background);
    const QRect bar(client.left(), client.top(), client.width(), m_nIconSize);

    // Four rows, 8 to 4 pixels above the bar's bottom (top + icon size).
    const int bottom = bar.top() + m_nIconSize;
    // For icon size 32 these are rows 24 to 27, mixed 4:0, 3:1, 2:2 and 1:3.
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(client.left(), bottom - 8 + i, client.width(), 1),
                         MixColors(m_Start, 4 - i, m_End, i));

    int shift = 0;
    if (!m_Icon.isNull()) {
        painter.drawPixmap(QPoint(client.left() + 5, client.top()), m_Icon);
        shift = m_nIconSize + 10;
    }
    if (text().isEmpty())
        return;
    painter.setFont(m_Font);
    painter.setPen(ToQColor(m_crText));
    painter.drawText(bar.adjusted(shift, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}
