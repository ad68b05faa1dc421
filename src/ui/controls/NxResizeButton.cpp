/*
 * Draws a push button that stays flat until the pointer is over it or it is held down. The enter
 * and leave events keep m_bHot and ask for a repaint only when it changes; paintEvent turns it,
 * together with isDown and hasFocus, into one of three states, draws the ground for that state and
 * lays the mode's picture on top.
 */
#include "ui/controls/NxResizeButton.h"

#include "ui/controls/NxResourceBitmaps.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxThemeHelper.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace {

constexpr int kStripBitmap = 3144;

// Push-button states of the drawing.
constexpr int kFlat = 0;
constexpr int kHot = 2;
constexpr int kPressed = 3;

} // namespace

NxResizeButton::NxResizeButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    // The mask is the colour the strip is filled with, so the button's ground shows around the
    // chevrons.
    m_Strip = NxImageStrip(kStripBitmap, QColor(128, 0, 128));
}

QImage NxResizeButton::GetPicture(int mode) const {
    // A mode other than 1 falls back to picture 0.
    return NxStripImage(m_Strip, m_PictureSize, mode == 1 ? 1 : 0);
}

QPoint NxResizeButton::GetPictureOffset() const {
    return {(width() - m_PictureSize.width()) / 2, (height() - m_PictureSize.height()) / 2};
}

void NxResizeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect item = rect();
    QPoint at = GetPictureOffset();
    int state = kFlat;
    if (isDown()) {
        state = kPressed;
        // The picture moves with the pressed face: in a button 20 wide it starts at (20 - 16) / 2
        // = 2, and at 3 while held down.
        at += QPoint(1, 1);
    } else if (hasFocus()) {
        // Focus alone does not raise the button.
        state = m_bHot ? kHot : kFlat;
    } else if (isEnabled() && m_bHot) {
        state = kHot;
    }

    if (NxThemeHelper::IsThemingAvailable()) {
        painter.fillRect(item, palette().color(QPalette::Window));
        if (state == kFlat) {
            painter.fillRect(item, SysColor(this, NxSysColor::ButtonFace));
        } else {
            QStyleOptionButton option;
            option.initFrom(this);
            // initFrom copies the widget's focus state, which would let the style mark the bevel
            // as focused.
            option.state &= ~QStyle::State_HasFocus;
            option.state |=
                state == kPressed ? QStyle::State_Sunken : (QStyle::State_Raised | QStyle::State_MouseOver);
            style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        }
    } else if (state == kFlat) {
        painter.fillRect(item, SysColor(this, NxSysColor::ButtonFace));
    } else {
        const QBrush face(SysColor(this, NxSysColor::ButtonFace));
        qDrawWinButton(&painter, item, palette(), state == kPressed, &face);
    }
    painter.drawImage(item.topLeft() + at, GetPicture(m_nMode));
}

void NxResizeButton::enterEvent(QEnterEvent* event) {
    if (!m_bHot) {
        m_bHot = 1;
        update();
    }
    QPushButton::enterEvent(event);
}

void NxResizeButton::leaveEvent(QEvent* event) {
    if (m_bHot) {
        m_bHot = 0;
        update();
    }
    QPushButton::leaveEvent(event);
}
