/*
 * Keeps what the swatch shows and paints it on demand. ShowColor and ShowFont store the state and
 * ask for a repaint; paintEvent then fills the inside and, for a font, draws the sample text that
 * ShowFont has already built. m_bFont decides which of the two is painted.
 */
#include "ui/blocks/NxPropertySwatch.h"

#include "platform/gdi/NxPainter.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxUiHelpers.h"

#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr int kPointSuffix = 1004; // " point"
// The sample keeps this far from the swatch's sides.
constexpr int kTextMargin = 4;

QColor ToQColor(NxColorRef color) {
    return QColor(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}

} // namespace

NxPropertySwatch::NxPropertySwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    // A swatch is one line high wherever its group has room to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

NxPropertySwatch::~NxPropertySwatch() = default;

// The old font, text colour and justification stay stored, but paintEvent does not reach them
// while m_bFont is false.
void NxPropertySwatch::ShowColor(NxColorRef color) {
    m_bFont = false;
    m_Fill = color;
    m_strSample.clear();
    update();
}

void NxPropertySwatch::ShowFont(const NxLogFont& font, NxColorRef textColor, NxColorRef fill,
                                int justification) {
    m_bFont = true;
    m_Font = font;
    m_TextColor = textColor;
    m_Fill = fill;
    m_nJustification = justification;
    m_strSample = SampleText(font, *this);
    update();
}

QString NxPropertySwatch::SampleText(const NxLogFont& font, const QPaintDevice& device) {
    // strnlen stops at the array's size, so a face name that fills it without a terminating null
    // is not read past its end.
    const QString face =
        NxCodePage::ToQString(std::string(font.lfFaceName, strnlen(font.lfFaceName, NxLogFont::kFaceSize)));
    // The font's character height is its pixel size, as the painter makes it.
    QFont made(face);
    // The sign of lfHeight is dropped: -16 and 16 both give 16 pixels. A height of 0 becomes 12,
    // since Qt needs a pixel size above zero.
    const int height = std::abs(font.lfHeight);
    made.setPixelSize(height > 0 ? height : 12);
    return face + QStringLiteral(" - ") + QString::number(GetFontPointSize(made, device)) +
           NxCodePage::ToQString(NxStrings::Get(kPointSuffix));
}

void NxPropertySwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, ToQColor(m_Fill));
    if (!m_bFont)
        return;
    NxQtPainter gdi(painter);
    gdi.SelectFont(m_Font);
    gdi.SetTextColor(m_TextColor);
    gdi.SetBkMode(TRANSPARENT);
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 for a rectangle whose
    // far edges lie outside. With left 1 and width 100, right() is 100 and the text runs from 5 to
    // 97.
    NxRect rect{inside.left() + kTextMargin, inside.top(), inside.right() + 1 - kTextMargin,
                inside.bottom() + 1};
    // A justification other than 1 or 2 is drawn at the left.
    const uint32_t alignment = m_nJustification == 1 ? DT_CENTER : m_nJustification == 2 ? DT_RIGHT : DT_LEFT;
    const std::optional<std::string> text = NxCodePage::FromQString(m_strSample);
    // DT_NOPREFIX keeps an '&' in a face name as a character instead of an underline mark.
    gdi.DrawText(text ? *text : std::string(), rect, DT_SINGLELINE | DT_VCENTER | alignment | DT_NOPREFIX);
}
