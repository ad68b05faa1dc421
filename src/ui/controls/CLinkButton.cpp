/*
 * Draws a flat button from an optional image and its text, and resizes itself to that content. The
 * setters of text, font, image and line mode end in SizeToContent, which measures through
 * ImageSize and stores the size that sizeHint reports. paintEvent picks font and colour from the
 * enabled, hover, down and focus states. Space and Enter are handled here through m_bPressed,
 * while mouse clicks are left to the base class.
 */
#include "ui/controls/CLinkButton.h"

#include "ui/controls/NxResourceBitmaps.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxSysColors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

CLinkButton::CLinkButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    MakeFonts(font());
    SizeToContent();
}

void CLinkButton::MakeFonts(const QFont& font) {
    m_NormalFont = font;
    // The underline is cleared first, so the normal font is plain even when the font handed in is
    // underlined.
    m_NormalFont.setUnderline(false);
    m_UnderlineFont = m_NormalFont;
    m_UnderlineFont.setUnderline(true);
}

void CLinkButton::SetText(const QString& text) {
    setText(text);
    SizeToContent();
    update();
}

void CLinkButton::SetFontFace(const QString& face, int tenthsOfPoint) {
    QFont font(face);
    // For example, 85 tenths give a font of 8.5 points.
    font.setPointSizeF(tenthsOfPoint / 10.0);
    MakeFonts(font);
    SizeToContent();
}

// Only stores the gap; the button's size takes it in at the next SizeToContent.
void CLinkButton::SetMargin(int pixels) {
    m_nSpacing = pixels;
}

void CLinkButton::SetIcon(const QPixmap& icon, int size, bool redraw) {
    // Icon and strip exclude each other: each setter empties the other's image, and painting and
    // measuring look at the icon first.
    m_ImageStrip = QImage();
    m_nIconSize = size;
    m_Icon = icon;
    SizeToContent();
    if (redraw)
        repaint();
}

void CLinkButton::SetIconResource(int iconId, int size, bool redraw) {
    SetIcon(NxResourceIcon(iconId).pixmap(size, size), size, redraw);
}

void CLinkButton::SetStandardIcon(int systemIconId, int size, bool redraw) {
    const QPixmap icon = NxStandardIconPixmap(systemIconId);
    // An id without a picture leaves the present image as it is.
    if (!icon.isNull())
        SetIcon(icon, size, redraw);
}

void CLinkButton::ClearIcon() {
    SetIcon(QPixmap(), 0, true);
}

void CLinkButton::SetBitmap(int bitmapId, int imageWidth, int imageHeight, NxColorRef maskColor) {
    // Emptying the strip first makes id 0 remove it. m_ImageSize then keeps its old value, which
    // ImageSize ignores while the strip is null.
    m_ImageStrip = QImage();
    if (bitmapId != 0) {
        m_ImageStrip = NxImageStrip(bitmapId, ToQColor(maskColor));
        m_ImageSize = QSize(imageWidth, imageHeight);
    }
    m_Icon = QPixmap();
    SizeToContent();
}

void CLinkButton::SetImageIndex(int index) {
    m_nImageIndex = index;
    update(QRect(QPoint(0, 0), m_ImageSize));
}

void CLinkButton::SetMultiLine(bool multiLine) {
    m_bMultiLine = multiLine;
    SizeToContent();
}

// The gap to the text counts only when there is an image: a 16-pixel icon with a spacing of 5
// gives 21 by 16, no image gives 0 by 0.
QSize CLinkButton::ImageSize() const {
    if (!m_Icon.isNull())
        return {m_nIconSize + m_nSpacing, m_nIconSize};
    if (!m_ImageStrip.isNull())
        return {m_ImageSize.width() + m_nSpacing, m_ImageSize.height()};
    return {0, 0};
}

void CLinkButton::SizeToContent() {
    // Measured in the underlined font, the one shown under the mouse; the size is not recomputed
    // on hover.
    const QFontMetrics metrics(m_UnderlineFont);
    const QSize image = ImageSize();
    QSize textSize;
    if (m_bMultiLine) {
        // Text wraps at the present width less the image, so the width set before the call decides
        // the line breaks. The lower bound of 1 keeps the wrap width positive when the image is
        // wider than the button.
        const int wrapWidth = std::max(1, width() - image.width());
        textSize = metrics.boundingRect(QRect(0, 0, wrapWidth, 10000), Qt::TextWordWrap, text()).size();
    } else {
        textSize = QSize(metrics.horizontalAdvance(text()), metrics.height());
    }
    // With the default margins of 3 and 2, a text of 60 by 15 beside a 16-pixel icon gives 60 + 21
    // + 6 = 87 wide and max(20, 19) = 20 high.
    m_ContentSize =
        QSize(textSize.width() + image.width() + 2 * m_Margin.width(),
              std::max(image.height() + 2 * m_Margin.height(), textSize.height() + 2 * m_Margin.height()));
    resize(m_ContentSize);
    updateGeometry();
}

QSize CLinkButton::sizeHint() const {
    return m_ContentSize;
}

void CLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect item = rect();
    painter.fillRect(item, SysColor(this, NxSysColor::ButtonFace));

    // The image at the margin, greyed when the button is disabled.
    QRect image(item.left() + m_Margin.width(), item.top() + m_Margin.height(), 0, 0);
    if (!m_Icon.isNull()) {
        const QPixmap shown = isEnabled() ? m_Icon : QIcon(m_Icon).pixmap(m_Icon.size(), QIcon::Disabled);
        painter.drawPixmap(image.topLeft(), shown);
        image.setSize(QSize(m_nIconSize, m_nIconSize));
    } else if (!m_ImageStrip.isNull()) {
        painter.drawImage(image.topLeft(), NxStripImage(m_ImageStrip, m_ImageSize, m_nImageIndex));
        image.setSize(m_ImageSize);
    }

    QColor textColor;
    if (isEnabled()) {
        painter.setFont(m_bHover ? m_UnderlineFont : m_NormalFont);
        // While the button is held down it goes back to the normal colour, though the underline
        // stays under the mouse.
        textColor = ToQColor(m_bHover && !isDown() ? m_crHover : m_crNormal);
    } else {
        painter.setFont(m_NormalFont);
        textColor = SysColor(this, NxSysColor::GrayText);
    }
    const bool focused = hasFocus();
    if (focused)
        textColor = SysColor(this, NxSysColor::ButtonText);

    // QRect::right() is the last column inside, hence the + 1: a 16-pixel icon at column 3 ends at
    // 18, and with a spacing of 5 the text starts at 24. Without an image the width is still 0 and
    // the text starts at the margin.
    const int textLeft = image.width() > 0 ? image.right() + 1 + m_nSpacing : image.left();
    const QRect textRect(QPoint(textLeft, image.top()),
                         QPoint(item.right() - m_Margin.width(), item.bottom() - m_Margin.height()));
    painter.setPen(textColor);
    const int flags = m_bMultiLine ? int(Qt::TextWordWrap) : int(Qt::AlignCenter | Qt::TextSingleLine);
    painter.drawText(textRect, flags, text());

    if (focused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = item;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CLinkButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_bPressed = 1;
        event->accept();
        return;
    default:
        // Another key pressed while Space is held cancels the click: the release then finds the
        // flag cleared.
        m_bPressed = 0;
        QAbstractButton::keyPressEvent(event);
    }
}

void CLinkButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && m_bPressed) {
        // The flag and the event are settled before click(), because the slots of clicked() run
        // inside that call.
        m_bPressed = 0;
        event->accept();
        click();
        return;
    }
    // Takes the release of Enter, and of a Space whose press was cancelled, so the base class does
    // not see them.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    m_bPressed = 0;
    QAbstractButton::keyReleaseEvent(event);
}

void CLinkButton::mousePressEvent(QMouseEvent* event) {
    // A mouse press also cancels a Space press still waiting for its release.
    m_bPressed = 0;
    QAbstractButton::mousePressEvent(event);
}

void CLinkButton::enterEvent(QEnterEvent* event) {
    // The hover notice follows the entry at once (the hover time is 1 ms).
    m_bTracking = 1;
    m_bHover = 1;
    update();
    QAbstractButton::enterEvent(event);
}

void CLinkButton::leaveEvent(QEvent* event) {
    m_bTracking = 0;
    m_bHover = 0;
    repaint();
    QAbstractButton::leaveEvent(event);
}

void CLinkButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void CLinkButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}
