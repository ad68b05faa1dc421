#include "ui/controls/NxUiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMargins>
#include <QPaintDevice>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A window gets its frame from the window system only once it shows: until then the frame of a
// window already shown with one tells what it will be.
QMargins ExpectedFrameOf(const QWidget& window) {
    if (const QMargins own = FrameOf(window); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const bool framed = (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog) &&
                            !other->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (other == &window || !framed || !other->isVisible())
            continue;
        if (const QMargins shown = FrameOf(*other); !shown.isNull())
            return shown;
    }
    // Else the frame Qt draws around a window of its own: a title bar and borders.
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), border, border};
}

} // namespace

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

QRect FitWindowIntoArea(const QWidget& window, const QRect& place, const QRect& area) {
    const QMargins frame = ExpectedFrameOf(window);
    return FitRectIntoArea(place.marginsAdded(frame), area).marginsRemoved(frame);
}

void ShowAsReadOnly(QWidget& field) {
    QPalette palette = field.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field.setPalette(palette);
}
