/*
 * Draws and drives a push button with an icon, a text and an optional drop-down menu. Space and
 * Enter become left-button events at (1, 1), so keyboard and mouse share one path:
 * mouseReleaseEvent lets the base class finish the click and then opens the menu. paintEvent draws
 * the face through PaintThemed or PaintClassic and lays icon, text and focus frame over it. The
 * mouse handlers keep the hover state in m_bHot, which shows only in the themed look.
 */
#include "ui/controls/NxButtonXP.h"

#include "ui/controls/NxResourceIcons.h"
#include "ui/controls/NxSysColors.h"
#include "ui/controls/NxThemeHelper.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <algorithm>

NxButtonXP::NxButtonXP(QWidget* parent) : NxButtonXP(QString(), parent) {}

NxButtonXP::NxButtonXP(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    // A press that closes the drop-down menu over the button is not pressed again on it.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking, move events come only while a mouse button is held, and SetHot would miss
    // the rest.
    setMouseTracking(true);
}

QImage NxButtonXP::MakeArrowIcon(bool dropBelow) {
    QImage icon(16, 16, QImage::Format_Mono);
    // Index 0 is transparent and index 1 opaque black, so only the pixels set below show.
    icon.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
    icon.fill(0);
    if (dropBelow) {
        for (int row = 0; row < 5; ++row) {
            const int half = 4 - row; // widths 9, 7, 5, 3, 1 centred on column 8
            for (int x = 8 - half; x <= 8 + half; ++x)
                icon.setPixel(x, 6 + row, 1);
        }
    } else {
        // The arrow to the right grows from column 6: its widest row, row 8, reaches column 10.
        constexpr int kWidths[] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
        for (int row = 0; row < 9; ++row)
            for (int x = 6; x < 6 + kWidths[row]; ++x)
                icon.setPixel(x, 4 + row, 1);
    }
    return icon;
}

QImage NxButtonXP::MakeGreyIcon(const QImage& icon) {
    // A one-bit image gets no grey copy; paintEvent then asks the style for a disabled picture.
    // The arrows of MakeArrowIcon take this way.
    if (icon.isNull() || icon.depth() == 1)
        return {};
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            // Fully transparent pixels stay as they are; the others keep their alpha.
            if (pixel == 0)
                continue;
            // The plain average of the three channels, at most 254: (200, 100, 0) becomes 100 and
            // white becomes 254.
            const int level = std::min(254, (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3);
            line[x] = qRgba(level, level, level, qAlpha(pixel));
        }
    }
    return grey;
}

// The arrow takes the place of any icon set before. With a null menu the arrow still shows, but a
// release only clicks.
void NxButtonXP::SetArrowIcon(QMenu* menu, bool dropBelow) {
    m_pMenu = menu;
    m_bDropBelow = dropBelow ? 1 : 0;
    SetIcon(MakeArrowIcon(dropBelow), kIconRight, 16, 16);
}

void NxButtonXP::SetIcon(const QImage& icon, int alignment, int width, int height) {
    m_Icon = icon;
    // The grey copy is made once here, so painting a disabled button needs no conversion.
    m_GreyIcon = MakeGreyIcon(icon);
    m_nIconAlign = alignment;
    m_IconSize = QSize(width, height);
    repaint();
}

void NxButtonXP::SetIcon(int iconId, int alignment, int width, int height) {
    SetIcon(NxResourceIcon(iconId).pixmap(width, height).toImage(), alignment, width, height);
}

void NxButtonXP::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Accepted ahead of the repeat test, so the repeats of a held key are swallowed too and
    // neither press again nor reach the parent. Accepting Enter also keeps it from the dialog's
    // default button.
    event->accept();
    if (event->isAutoRepeat())
        return;
    // The point has to lie on the button, because the base class ignores a press that misses it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

void NxButtonXP::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
}

void NxButtonXP::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base class runs, because its release handling clears the down state. A
    // release after the mouse was dragged off the button finds it no longer down and opens no
    // menu.
    const bool pushed = isDown() && event->button() == Qt::LeftButton;
    QPushButton::mouseReleaseEvent(event);
    if (pushed && m_pMenu)
        DropMenu();
    update();
}

void NxButtonXP::DropMenu() {
    // The corners of a QRect lie inside it, so one pixel is added to open the menu beside the
    // button: at 80 by 24 it opens at (0, 24) below or at (80, 0) to the right.
    const QPoint at = m_bDropBelow ? mapToGlobal(rect().bottomLeft() + QPoint(0, 1))
                                   : mapToGlobal(rect().topRight() + QPoint(1, 0));
    TrackMenu(m_pMenu, at);
}

QAction* NxButtonXP::TrackMenu(QMenu* menu, const QPoint& at) {
    // exec runs its own event loop and returns once the menu has closed, with the chosen action or
    // null.
    return menu->exec(at);
}

void NxButtonXP::SetHot(bool hot) {
    // Mouse moves arrive in a stream; only a real change repaints.
    if ((m_bHot != 0) == hot)
        return;
    m_bHot = hot ? 1 : 0;
    update();
}

void NxButtonXP::mouseMoveEvent(QMouseEvent* event) {
    // While a mouse button is held, moves also arrive from outside the button, so the position has
    // to be tested.
    SetHot(rect().contains(event->position().toPoint()));
    QPushButton::mouseMoveEvent(event);
}

void NxButtonXP::enterEvent(QEnterEvent* event) {
    SetHot(true);
    QPushButton::enterEvent(event);
}

void NxButtonXP::leaveEvent(QEvent* event) {
    m_bHot = 0;
    repaint();
    QPushButton::leaveEvent(event);
}

void NxButtonXP::PaintThemed(QPainter& painter, bool pressed, bool disabled, bool defaulted) {
    QStyleOptionButton option;
    option.initFrom(this);
    // The hover and focus that initFrom reads are dropped: hover is decided below from m_bHot, and
    // paintEvent draws the focus frame itself.
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    // The first state that applies wins: disabled, pressed, default, hot. As the caller counts
    // focus as default, a focused button shows no hover.
    if (disabled)
        option.state &= ~QStyle::State_Enabled;
    else if (!pressed && defaulted)
        option.features |= QStyleOptionButton::DefaultButton;
    else if (!pressed && m_bHot)
        option.state |= QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
}

void NxButtonXP::PaintClassic(QPainter& painter, QRect& rect, bool pressed, bool focusOrDefault) {
    painter.fillRect(rect.adjusted(0, 0, -1, -1), SysColor(this, NxSysColor::ButtonFace));
    if (focusOrDefault) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        // Shrinks the caller's rectangle so the edge below is drawn inside the black frame.
        // paintEvent places icon, text and focus frame by this->rect(), which stays whole.
        rect.adjust(1, 1, -1, -1);
    }
    if (pressed) {
        painter.setPen(SysColor(this, NxSysColor::ButtonShadow));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel past the width and height given, hence
        // the - 1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        const QBrush face(SysColor(this, NxSysColor::ButtonFace));
        qDrawWinButton(&painter, rect, palette(), false, &face);
    }
}

void NxButtonXP::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool focus = hasFocus();
    const bool disabled = !isEnabled();
    const bool pressed = isDown();
    const bool defaulted = isDefault();
    const bool themed = NxThemeHelper::IsAppThemed();

    QRect rect = this->rect();
    // The face may leave corners uncovered; they show the window's colour.
    painter.fillRect(rect, palette().color(QPalette::Window));
    if (themed)
        PaintThemed(painter, pressed, disabled, focus || defaulted);
    else
        PaintClassic(painter, rect, pressed, focus || defaulted);
    // Only the classic look moves icon and text by a pixel when pressed.
    const bool shift = pressed && !themed;

    // The icon and the area left for the text.
    QRect textArea = this->rect();
    const bool hasText = !text().isEmpty();
    if (!m_Icon.isNull()) {
        const int iconWidth = m_IconSize.width();
        int x;
        // Without text the icon is centred and its alignment does not count. With text, a width of
        // 100, a 16-pixel icon on the right and a margin of 4 put the icon at column 80 and leave
        // columns 4 to 79 for the text.
        if (!hasText) {
            x = (width() - iconWidth) / 2;
        } else if (m_nIconAlign == kIconRight) {
            x = width() - iconWidth - m_nMargin;
            textArea = QRect(QPoint(m_nMargin, 0), QPoint(x - 1, height() - 1));
        } else {
            x = m_nMargin;
            textArea = QRect(QPoint(m_nMargin + iconWidth, 0), QPoint(width() - m_nMargin - 1, height() - 1));
        }
        QPoint at(x, (height() - m_IconSize.height()) / 2);
        if (shift)
            at += QPoint(1, 1);
        if (!disabled) {
            painter.drawImage(at, m_Icon);
        } else if (!m_GreyIcon.isNull()) {
            painter.drawImage(at, m_GreyIcon);
        } else {
            const QPixmap shown = QIcon(QPixmap::fromImage(m_Icon)).pixmap(m_Icon.size(), QIcon::Disabled);
            painter.drawPixmap(at, shown);
        }
    }

    if (hasText) {
        if (shift)
            textArea.translate(1, 1);
        // Measured and centred in its area.
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        if (themed) {
            style()->drawItemText(&painter, textArea, flags, palette(), !disabled, text(),
                                  QPalette::ButtonText);
        } else if (disabled) {
            // The engraved look: the highlight copy goes first, one pixel down and right, so the
            // shadow copy lies on top of it.
            painter.setPen(SysColor(this, NxSysColor::ButtonHighlight));
            painter.drawText(textArea.translated(1, 1), flags, text());
            painter.setPen(SysColor(this, NxSysColor::ButtonShadow));
            painter.drawText(textArea, flags, text());
        } else {
            painter.setPen(SysColor(this, NxSysColor::ButtonText));
            painter.drawText(textArea, flags, text());
        }
    }

    if (focus) {
        const int inset = themed ? 3 : 4;
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = this->rect().adjusted(inset, inset, -inset, -inset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
