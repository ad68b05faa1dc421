/*
 * Carries out the device-context calls on a QPainter. Select and Set calls only store their value;
 * it reaches the QPainter when something is drawn, through PrepareFigure for pen and brush figures
 * and through UseCopyMode for fills, pixels and text. m_applied records what the QPainter was last
 * given, so unchanged settings are not sent again, and code that changes the QPainter's pen,
 * background, font or composition mode has to keep that record true. The clip and the limit are
 * held in device pixels and combined in ApplyClip.
 */
#include "platform/gdi/NxQtPainter.h"

#include "platform/text/NxCodePage.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QVarLengthArray>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QColor ToQColor(NxColorRef color) {
    return QColor(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}

// The Qt rectangle whose outline and inside cover left..right-1 and top..bottom-1.
QRect FigureRect(const NxRect& r) {
    // Qt's outline with a thin pen reaches one pixel past the width it is given: edges 10 and 20
    // give width 9, which covers pixels 10 to 19.
    return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

// A fill has no outline to allow for, so the full width is passed: edges 10 and 20 give width 10,
// again pixels 10 to 19. Clip regions use this form too.
QRect FillArea(const NxRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The points of a figure as Qt takes them. A chart draws thousands of short lines and small
// polygons at each paint: their points stay on the stack, without an allocation each.
class QtPoints {
public:
    QtPoints(const NxPoint* points, int count) : m_points(count) {
        for (int i = 0; i < count; ++i)
            m_points[i] = QPoint(points[i].x, points[i].y);
    }
    const QPoint* data() const { return m_points.constData(); }

private:
    // Up to 16 points are held inside the object; a longer list goes to the heap.
    QVarLengthArray<QPoint, 16> m_points;
};

Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    // HS_DIAGCROSS (5) arrives here, and so does any number not listed above.
    default:
        return Qt::DiagCrossPattern;
    }
}

int QtTextFlags(uint32_t format) {
    int flags = 0;
    // DT_LEFT and DT_TOP are 0 and cannot be tested, so they are what remains when no other
    // alignment bit is set. DT_CENTER wins over DT_RIGHT if both are given.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical alignment counts only for single-line text; text of several lines starts at the top
    // whatever the flags say.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & (DT_WORDBREAK | DT_EDITCONTROL))
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    return flags;
}

QFont ToQFont(const NxLogFont& lf) {
    QFont font;
    // A name that fills all 32 bytes has no NUL, so the search is bounded. An empty name leaves
    // Qt's default family.
    const size_t faceLength = strnlen(lf.lfFaceName, NxLogFont::kFaceSize);
    if (faceLength)
        font.setFamily(NxCodePage::ToQString(std::string_view(lf.lfFaceName, faceLength)));
    // The sign is dropped: -16 and 16 both give 16 pixels. Qt needs a size above 0, so a height of
    // 0 becomes 12.
    const int height = std::abs(lf.lfHeight);
    font.setPixelSize(height > 0 ? height : 12);
    if (lf.lfWeight > 0)
        font.setWeight(
            static_cast<QFont::Weight>(std::min(1000, std::max(1, static_cast<int>(lf.lfWeight)))));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

// Comparing raw bytes works because the 60-byte layout has no padding. Bytes after the name's NUL
// count as well, so equal fonts may compare as different; that costs only another entry in
// CurrentFont.
bool SameFont(const NxLogFont& a, const NxLogFont& b) {
    return std::memcmp(&a, &b, sizeof(NxLogFont)) == 0;
}

} // namespace

// The QPainter is used for the whole life of this object, so it must outlive it. A preview counts
// as printing even when printing is false.
NxQtPainter::NxQtPainter(QPainter& painter, bool printing, bool printPreview)
    : m_painter(painter), m_bPrinting(printing || printPreview), m_bPrintPreview(printPreview) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Text fills its own background (DrawText); only hatched brushes use the painter's.
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

NxQtPainter::~NxQtPainter() = default;

void NxQtPainter::SetWindowOrg(NxPoint origin) {
    m_windowOrg = origin;
    // translate adds to the present transform, so the old shift is cleared first. With an origin
    // of (100, 50), logical (130, 60) lands on device (30, 10). The clip depends on the origin and
    // is set again afterwards.
    m_painter.resetTransform();
    m_painter.translate(-origin.x, -origin.y);
    if (m_bClipping || m_bLimited)
        ApplyClip();
}

void NxQtPainter::ApplyClip() {
    // The QPainter's clip is in coordinates before the window origin's shift.
    if (!m_bClipping && !m_bLimited) {
        m_painter.setClipping(false);
        return;
    }
    // With both in force only their common part stays open, so a clip cannot reach outside the
    // limit.
    QRegion clip = m_bClipping ? m_clip : QRegion(FillArea(m_limit));
    if (m_bClipping && m_bLimited)
        clip &= QRegion(FillArea(m_limit));
    // With an origin of (100, 50), a clip corner at device (0, 0) is handed over as (100, 50), and
    // the painter's own shift brings it back to (0, 0).
    m_painter.setClipRegion(clip.translated(m_windowOrg.x, m_windowOrg.y));
}

// ---- Selected objects and modes ----

NxPen NxQtPainter::SelectPen(const NxPen& pen) {
    const NxPen old = m_pen;
    m_pen = pen;
    return old;
}

NxBrush NxQtPainter::SelectBrush(const NxBrush& brush) {
    const NxBrush old = m_brush;
    m_brush = brush;
    return old;
}

NxLogFont NxQtPainter::SelectFont(const NxLogFont& font) {
    const NxLogFont old = m_font;
    m_font = font;
    // Only the index is forgotten; CurrentFont looks the description up again, so restoring an
    // earlier font usually finds it already made.
    m_nFont = -1;
    return old;
}

int NxQtPainter::SetROP2(int mode) {
    const int old = m_rop2;
    m_rop2 = mode;
    return old;
}

NxColorRef NxQtPainter::SetTextColor(NxColorRef color) {
    const NxColorRef old = m_textColor;
    m_textColor = color;
    return old;
}

NxColorRef NxQtPainter::SetBkColor(NxColorRef color) {
    const NxColorRef old = m_bkColor;
    m_bkColor = color;
    return old;
}

int NxQtPainter::SetBkMode(int mode) {
    const int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

// Finds the selected font among those already made, or makes it. The reference points into
// m_fonts, so it must not be kept across a later call that may add or drop an entry.
const NxQtPainter::MadeFont& NxQtPainter::CurrentFont() {
    if (m_nFont >= 0)
        return m_fonts[static_cast<size_t>(m_nFont)];
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (SameFont(m_fonts[i].description, m_font)) {
            m_nFont = static_cast<int>(i);
            return m_fonts[i];
        }
    }
    constexpr size_t kKeptFonts = 8;
    // The entry made first goes, however recently it was used. The others move down one place, so
    // the applied index no longer names the same font: without the reset, a new font at index 7
    // would be taken for the old one at 7 and setFont would be skipped.
    if (m_fonts.size() == kKeptFonts) {
        m_fonts.erase(m_fonts.begin());
        m_applied.font = -1;
    }
    const QFont font = ToQFont(m_font);
    m_fonts.push_back({m_font, font, QFontMetrics(font)});
    m_nFont = static_cast<int>(m_fonts.size() - 1);
    return m_fonts.back();
}

const QString& NxQtPainter::ToQText(std::string_view text) {
    // Only the last text is remembered, which spares a second conversion when a text is measured
    // and then drawn. The returned reference changes with the next different text.
    if (text != m_lastText) {
        m_lastText.assign(text);
        m_lastQText = NxCodePage::ToQString(text);
    }
    return m_lastQText;
}

// ---- Drawing ----

void NxQtPainter::PrepareFigure() {
    // penValid is false after text was drawn, because DrawUnicodeText puts the text colour in the
    // QPainter's pen.
    if (!m_applied.penValid || !(m_applied.pen == m_pen)) {
        QPen pen(Qt::NoPen);
        if (m_pen.style == NxPenStyle::solid) {
            // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. The miter join
            // keeps the corners of wider outlines square.
            pen = QPen(ToQColor(m_pen.color), m_pen.width > 1 ? m_pen.width : 0);
            pen.setJoinStyle(Qt::MiterJoin);
        } else if (m_pen.style == NxPenStyle::dot) {
            pen = QPen(ToQColor(m_pen.color), 0, Qt::DotLine);
        }
        m_painter.setPen(pen);
        m_applied.pen = m_pen;
        m_applied.penValid = true;
    }
    if (!m_applied.brushValid || !(m_applied.brush == m_brush)) {
        m_painter.setBrush(ToQBrush(m_brush));
        m_applied.brush = m_brush;
        m_applied.brushValid = true;
    }
    // The background shows only between the lines of a hatched brush.
    if (m_brush.style == NxBrushStyle::hatched &&
        (!m_applied.backgroundValid || m_applied.bkMode != m_bkMode || m_applied.bkColor != m_bkColor)) {
        m_painter.setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter.setBackground(QBrush(ToQColor(m_bkColor)));
        m_applied.bkMode = m_bkMode;
        m_applied.bkColor = m_bkColor;
        m_applied.backgroundValid = true;
    }
    if (m_applied.rop2 != m_rop2) {
        // With R2_NOTXORPEN, drawing the same figure twice restores what was there: a black pen
        // turns 0xF0 into 0x0F, then back into 0xF0. Other modes simply paint over.
        m_painter.setCompositionMode(m_rop2 == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                                            : QPainter::CompositionMode_SourceOver);
        m_applied.rop2 = m_rop2;
    }
}

void NxQtPainter::UseCopyMode() {
    // Leaves m_rop2 alone and records the change in m_applied, so the next PrepareFigure brings
    // the selected operation back.
    if (m_applied.rop2 != R2_COPYPEN) {
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_applied.rop2 = R2_COPYPEN;
    }
}

QBrush NxQtPainter::ToQBrush(const NxBrush& brush) const {
    switch (brush.style) {
    case NxBrushStyle::null:
        return QBrush(Qt::NoBrush);
    case NxBrushStyle::hatched:
        return QBrush(ToQColor(brush.color), HatchPattern(brush.hatch));
    case NxBrushStyle::solid:
        break;
    }
    return QBrush(ToQColor(brush.color));
}

void NxQtPainter::Rectangle(const NxRect& rect) {
    // FigureRect would turn a width of 0 into -1, so empty rectangles stop here.
    if (rect.IsRectEmpty())
        return;
    PrepareFigure();
    m_painter.drawRect(FigureRect(rect));
}

void NxQtPainter::Ellipse(const NxRect& rect) {
    if (rect.IsRectEmpty())
        return;
    PrepareFigure();
    m_painter.drawEllipse(FigureRect(rect));
}

void NxQtPainter::Polygon(const NxPoint* points, int count) {
    if (count < 2)
        return;
    PrepareFigure();
    const QtPoints device(points, count);
    m_painter.drawPolygon(device.data(), count, Qt::OddEvenFill);
}

void NxQtPainter::LineTo(NxPoint point) {
    PrepareFigure();
    m_painter.drawLine(m_position.x, m_position.y, point.x, point.y);
    m_position = point;
}

void NxQtPainter::Polyline(const NxPoint* points, int count) {
    if (count < 1)
        return;
    // The position moves even when a single point draws nothing, so a following LineTo starts from
    // there.
    m_position = points[count - 1];
    if (count < 2)
        return;
    PrepareFigure();
    const QtPoints device(points, count);
    m_painter.drawPolyline(device.data(), count);
}

void NxQtPainter::SetPixel(NxPoint point, NxColorRef color) {
    UseCopyMode();
    // Filling one pixel leaves the QPainter's pen as it was, so the applied pen stays valid.
    m_painter.fillRect(point.x, point.y, 1, 1, ToQColor(color));
}

void NxQtPainter::FillRect(const NxRect& rect, const NxBrush& brush) {
    if (rect.IsRectEmpty() || brush.style == NxBrushStyle::null)
        return;
    UseCopyMode();
    // The hatch brush paints only its lines, and the painter's background is kept up to date only
    // in PrepareFigure, so the spaces are filled here first.
    if (brush.style == NxBrushStyle::hatched && m_bkMode == OPAQUE)
        m_painter.fillRect(FillArea(rect), ToQColor(m_bkColor));
    m_painter.fillRect(FillArea(rect), ToQBrush(brush));
}

void NxQtPainter::FrameRect(const NxRect& rect, const NxBrush& brush) {
    if (rect.IsRectEmpty() || brush.style == NxBrushStyle::null)
        return;
    const int w = rect.Width();
    const int h = rect.Height();
    // Four strips one unit wide: for (0, 0, 10, 5) these are rows 0 and 4 and columns 0 and 9. The
    // corners are painted twice, which changes nothing in copy mode.
    FillRect({rect.left, rect.top, rect.left + w, rect.top + 1}, brush);
    FillRect({rect.left, rect.bottom - 1, rect.left + w, rect.bottom}, brush);
    FillRect({rect.left, rect.top, rect.left + 1, rect.top + h}, brush);
    FillRect({rect.right - 1, rect.top, rect.right, rect.top + h}, brush);
}

int NxQtPainter::DrawText(std::string_view text, NxRect& rect, uint32_t format) {
    return DrawUnicodeText(ToQText(text), rect, format);
}

int NxQtPainter::DrawUnicodeText(const QString& qtext, NxRect& rect, uint32_t format) {
    const MadeFont& made = CurrentFont();
    const int flags = QtTextFlags(format);
    // Measuring needs only the font metrics and returns before any QPainter state is touched.
    if (format & DT_CALCRECT) {
        // Text that does not wrap gets a width it will not reach; wrapped text is measured within
        // the rectangle's present width, at least 1.
        const int width = (format & DT_SINGLELINE) || !(format & (DT_WORDBREAK | DT_EDITCONTROL))
                              ? 0x7FFFFF
                              : std::max(rect.Width(), 1);
        const QRect bound = made.metrics.boundingRect(
            QRect(rect.left, rect.top, width, 0x7FFFFF),
            flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), qtext);
        rect.right = rect.left + bound.width();
        rect.bottom = rect.top + bound.height();
        return bound.height();
    }
    // This has to come before boundingRect below, which measures with the QPainter's own font.
    if (m_applied.font != m_nFont) {
        m_painter.setFont(made.font);
        m_applied.font = m_nFont;
    }
    UseCopyMode();
    const QRect area = FillArea(rect);
    // The cells are filled before the text, which would otherwise be covered, and are cut to the
    // rectangle even with DT_NOCLIP.
    if (m_bkMode == OPAQUE) {
        const QRect cells = m_painter.boundingRect(area, flags, qtext);
        m_painter.fillRect(cells.intersected(area), ToQColor(m_bkColor));
    }
    // A hatched figure may have left the QPainter opaque, and Qt would then fill behind the text
    // itself. Recording the change lets the next hatched figure switch it back.
    if (m_applied.backgroundValid && m_applied.bkMode != TRANSPARENT) {
        m_painter.setBackgroundMode(Qt::TransparentMode);
        m_applied.bkMode = TRANSPARENT;
    }
    // Qt draws text with the pen, so the figure pen is lost here and has to be marked as no longer
    // applied.
    m_painter.setPen(ToQColor(m_textColor));
    m_applied.penValid = false;
    QRect drawn;
    m_painter.drawText(area, flags, qtext, &drawn);
    return drawn.height();
}

NxSize NxQtPainter::GetTextExtent(std::string_view text) {
    const MadeFont& made = CurrentFont();
    // The height comes from the font alone, so an empty text still has the height of a line.
    return {made.metrics.horizontalAdvance(ToQText(text)), made.metrics.height()};
}

// ---- Clipping ----

// The bounds are asked for once per graphic drawn: the device is measured here, once.
void NxQtPainter::LimitTo(const NxRect& device) {
    // Cleared first so that DeviceBounds measures the device instead of answering the old limit; a
    // new limit may therefore be larger than the one before.
    m_bLimited = false;
    m_limit = NxIntersectRect(DeviceBounds(), device);
    m_bLimited = true;
    ApplyClip();
}

NxRect NxQtPainter::DeviceBounds() const {
    if (m_bLimited)
        return m_limit;
    const QPaintDevice* device = m_painter.device();
    // Without a device the bounds are empty, and GetClipBox then answers NULLREGION.
    if (!device)
        return {};
    return {0, 0, device->width(), device->height()};
}

int NxQtPainter::GetClipBox(NxRect& box) const {
    NxRect device = DeviceBounds();
    if (m_bClipping) {
        const QRect clip = m_clip.boundingRect();
        // QRect's right and bottom are the last pixels inside, so 1 is added: a clip over pixels 0
        // to 9 gives the edge 10.
        device = NxIntersectRect(device, {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
    }
    box = device;
    box.OffsetRect(m_windowOrg.x, m_windowOrg.y);
    if (box.IsRectEmpty())
        return NULLREGION;
    return m_bClipping && !m_bClipIsRect ? COMPLEXREGION : SIMPLEREGION;
}

bool NxQtPainter::RectVisible(const NxRect& rect) const {
    NxRect device = rect;
    device.OffsetRect(-m_windowOrg.x, -m_windowOrg.y);
    // A rectangle with swapped edges would count as empty and never be visible; the caller's own
    // rectangle is not changed.
    device.NormalizeRect();
    if (m_bClipping)
        return m_clip.intersects(FillArea(device));
    return !NxIntersectRect(device, DeviceBounds()).IsRectEmpty();
}

void NxQtPainter::SelectClipPolygon(const NxPoint* points, int count) {
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    m_clip = QRegion(polygon, Qt::OddEvenFill);
    m_bClipping = true;
    m_bClipIsRect = false;
    ApplyClip();
}

void NxQtPainter::SelectClipRect(const NxRect& rect) {
    m_clip = QRegion(FillArea(rect));
    m_bClipping = true;
    // Lets GetClipBox answer SIMPLEREGION; a polygon clip is reported as COMPLEXREGION whatever
    // its shape.
    m_bClipIsRect = true;
    ApplyClip();
}

void NxQtPainter::SelectClipNone() {
    // Removes the selected clip only; a limit set by LimitTo stays in force through ApplyClip.
    m_bClipping = false;
    m_clip = QRegion();
    ApplyClip();
}
