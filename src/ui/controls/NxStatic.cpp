/*
 * Paints a label from state kept beside QLabel's own: colour, font and picture are members here,
 * while text, alignment, word wrap and the enabled state stay with QLabel. The setters store their
 * values and repaint where asked; paintEvent then draws background, picture and text in that
 * order. Icon and image strip exclude each other, as setting one drops the other. Fonts reach the
 * painter through MakeFont, which puts the bold flag into them.
 */
#include "ui/controls/NxStatic.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxResourceBitmaps.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxSysColors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstring>

// At 96 dots per inch 9 points give 9 * 96 / 72 = 12, so -12. Without a primary screen 96 is
// taken.
int PointsToFontHeight(int points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // MulDiv rounds halves away from zero.
    return -static_cast<int>(std::lround(points * dpi / 72.0));
}

NxStatic::NxStatic(QWidget* parent) : NxStatic(QString(), parent) {}

NxStatic::NxStatic(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Named with its class because a virtual call made here cannot reach a subclass; a subclass
    // has to take its own colours in its own constructor.
    NxStatic::TakeSystemColors();
    MakeFont(font());
}

void NxStatic::TakeSystemColors() {
    m_crText = ToColorRef(SysColor(this, NxSysColor::ButtonText));
    m_Background = SysColor(this, NxSysColor::ButtonFace);
}

// Keeps the font for paintEvent without calling setFont, so font() stays the widget's own font and
// the base for SetBold.
void NxStatic::MakeFont(QFont font) {
    font.setWeight(m_bBold ? QFont::Bold : QFont::Normal);
    m_Font = font;
}

void NxStatic::SetText(const QString& text) {
    setText(text);
    repaint();
}

void NxStatic::SetTextColor(NxColorRef color, bool redraw) {
    m_crText = color;
    if (redraw)
        repaint();
}

// Starts from font() again, which replaces a face given earlier by SetFontFace. A flag set before
// SetFontFace is kept, as MakeFont applies it to the new face.
void NxStatic::SetBold(bool bold, bool redraw) {
    m_bBold = bold ? 1 : 0;
    MakeFont(font());
    if (redraw)
        repaint();
}

void NxStatic::SetFontFace(const QString& face, int points, int charSet, bool redraw) {
    NxLogFont logFont;
    // A face name is model text; a character the code page cannot hold names no face of it.
    const std::string name =
        NxCodePage::FromUtf16(face.toStdU16String()).substr(0, static_cast<size_t>(NxLogFont::kFaceSize - 1));
    // The name was cut to kFaceSize - 1 bytes, which leaves room for an ending zero.
    std::memcpy(logFont.lfFaceName, name.data(), name.size());
    logFont.lfHeight = PointsToFontHeight(points);
    logFont.lfCharSet = static_cast<uint8_t>(charSet);
    ApplyLogFont(&logFont, redraw);
}

void NxStatic::ApplyLogFont(const NxLogFont* logFont, bool redraw) {
    if (!logFont)
        return;
    // strnlen stops at kFaceSize, so a name that fills the array without an ending zero is not
    // read past it.
    QFont font(NxCodePage::ToQString(
        std::string_view(logFont->lfFaceName, strnlen(logFont->lfFaceName, NxLogFont::kFaceSize))));
    // A negative height is the character height, a positive one the cell height; both are
    // taken as the pixel size here.
    if (logFont->lfHeight != 0)
        font.setPixelSize(std::abs(logFont->lfHeight));
    // By now a height of -12 has become 12 pixels, while 0 has left the size QFont came with.
    font.setItalic(logFont->lfItalic != 0);
    font.setUnderline(logFont->lfUnderline != 0);
    font.setStrikeOut(logFont->lfStrikeOut != 0);
    MakeFont(font);
    if (redraw)
        repaint();
}

void NxStatic::SetIcon(const QPixmap& icon, int size, bool redraw) {
    m_nIconSize = size;
    m_ImageStrip = QImage();
    m_Icon = icon;
    if (redraw)
        repaint();
}

void NxStatic::SetIconResource(int iconId, int size, bool redraw) {
    const QIcon icon = NxResourceIcon(iconId);
    SetIcon(icon.isNull() ? QPixmap() : icon.pixmap(size, size), size, redraw);
}

void NxStatic::SetStandardIcon(int systemIconId, int size, bool redraw) {
    const QPixmap icon = NxStandardIconPixmap(systemIconId);
    if (!icon.isNull())
        SetIcon(icon, size, redraw);
}

void NxStatic::SetImages(int bitmapId, int imageWidth, int imageHeight, NxColorRef maskColor) {
    m_ImageStrip = QImage();
    if (bitmapId != 0) {
        m_ImageStrip = NxImageStrip(bitmapId, ToQColor(maskColor));
        m_ImageSize = QSize(imageWidth, imageHeight);
    }
    m_Icon = QPixmap();
}

void NxStatic::SetImageIndex(int index) {
    if (index == m_nImageIndex)
        return;
    m_nImageIndex = index;
    // The text does not depend on the index, so redrawing the picture's rectangle at the top left
    // is enough.
    update(QRect(QPoint(0, 0), m_ImageSize));
}

void NxStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, m_Background);

    // An icon of size 16 starts the text at 16 + 5 = 21; without a picture it starts at the left
    // edge.
    int shift = 0;
    if (!m_Icon.isNull()) {
        painter.drawPixmap(client.topLeft(), m_Icon);
        shift = m_nIconSize + 5;
    }
    if (!m_ImageStrip.isNull()) {
        painter.drawImage(client.topLeft(), NxStripImage(m_ImageStrip, m_ImageSize, m_nImageIndex));
        shift = m_ImageSize.width() + 5;
    }
    const QRect textRect = client.adjusted(shift, 0, 0, 0);
    if (!textRect.intersects(client) || text().isEmpty())
        return;

    painter.setFont(m_Font);
    int flags = Qt::TextShowMnemonic;
    const Qt::Alignment align = alignment();
    if (align & Qt::AlignHCenter)
        flags |= Qt::AlignHCenter;
    else if (align & Qt::AlignRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (wordWrap())
        flags |= Qt::TextWordWrap | Qt::AlignTop;
    else
        flags |= Qt::TextSingleLine | Qt::AlignVCenter;

    // The light copy, one pixel right and down, goes first so that the grey text covers it and
    // leaves just its edge showing.
    if (!isEnabled()) {
        painter.setPen(SysColor(this, NxSysColor::ButtonHighlight));
        painter.drawText(textRect.translated(1, 1), flags, text());
        painter.setPen(SysColor(this, NxSysColor::GrayText));
        painter.drawText(textRect, flags, text());
        return;
    }
    painter.setPen(ToQColor(m_crText));
    painter.drawText(textRect, flags, text());
}

void NxStatic::changeEvent(QEvent* event) {
    // The call is virtual, so a subclass refreshes its additional colours here too.
    if (event->type() == QEvent::PaletteChange)
        TakeSystemColors();
    QLabel::changeEvent(event);
}
