#include "ui/controls/NxUiHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintDevice>
#include <QRect>
#include <QStyle>

#include <algorithm>
#include <cmath>

int ComboDropWidth(const QComboBox& combo) {
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i) + QStringLiteral("i ")));
    // The list scrolls when it holds more entries than it shows at once.
    if (combo.count() > combo.maxVisibleItems())
        widest += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    return widest + 5;
}

void FitComboDropWidth(QComboBox* combo) {
    if (!combo)
        return;
    combo->view()->setMinimumWidth(ComboDropWidth(*combo));
    if (QLineEdit* edit = combo->lineEdit())
        edit->deselect();
}

int GetFontPointSize(const QFont& font, const QPaintDevice& device) {
    // The character height without internal leading is the em height of the font the device uses.
    const int emPixels = QFontInfo(QFont(font, &device)).pixelSize();
    const int dpi = device.logicalDpiY();
    if (dpi <= 0)
        return 0;
    return static_cast<int>(std::lround(emPixels * 72.0 / dpi));
}

QRect FitRectIntoArea(const QRect& window, const QRect& area) {
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}
