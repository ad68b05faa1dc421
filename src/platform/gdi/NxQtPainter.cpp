#include "platform/gdi/NxQtPainter.h"

#include "platform/text/NxCodePage.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QColor ToQColor(NxColorRef color) {
    return QColor(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}

// The Qt rectangle whose outline and inside cover left..right-1 and top..bottom-1.
QRect FigureRect(const NxRect& r) {
    return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

QRect FillArea(const NxRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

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
    default:
        return Qt::DiagCrossPattern;
    }
}

int QtTextFlags(uint32_t format) {
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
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
    const size_t faceLength = strnlen(lf.lfFaceName, NxLogFont::kFaceSize);
    if (faceLength)
        font.setFamily(NxCodePage::ToQString(std::string_view(lf.lfFaceName, faceLength)));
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

bool SameFont(const NxLogFont& a, const NxLogFont& b) {
    return std::memcmp(&a, &b, sizeof(NxLogFont)) == 0;
}

} // namespace

NxQtPainter::NxQtPainter(QPainter& painter, bool printing, bool printPreview)
    : m_painter(painter), m_bPrinting(printing || printPreview), m_bPrintPreview(printPreview) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

NxQtPainter::~NxQtPainter() = default;

void NxQtPainter::SetWindowOrg(NxPoint origin) {
    m_windowOrg = origin;
    m_painter.resetTransform();
    m_painter.translate(-origin.x, -origin.y);
    if (m_bClipping)
        m_painter.setClipRegion(m_clip.translated(origin.x, origin.y));
}

// ---- Selected objects and modes ----

NxPen NxQtPainter::SelectPen(const NxPen& pen) {
    const NxPen old = m_pen;
    if (!(pen == m_pen)) {
        m_pen = pen;
        m_bFigureStateValid = false;
    }
    return old;
}

NxBrush NxQtPainter::SelectBrush(const NxBrush& brush) {
    const NxBrush old = m_brush;
    if (!(brush == m_brush)) {
        m_brush = brush;
        m_bFigureStateValid = false;
    }
    return old;
}

NxLogFont NxQtPainter::SelectFont(const NxLogFont& font) {
    const NxLogFont old = m_font;
    if (!SameFont(font, m_font) || !m_bFontValid) {
        m_font = font;
        m_qfont = ToQFont(font);
        m_bFontValid = true;
    }
    return old;
}

int NxQtPainter::SetROP2(int mode) {
    const int old = m_rop2;
    if (mode != m_rop2) {
        m_rop2 = mode;
        m_bFigureStateValid = false;
    }
    return old;
}

NxColorRef NxQtPainter::SetTextColor(NxColorRef color) {
    const NxColorRef old = m_textColor;
    m_textColor = color;
    return old;
}

NxColorRef NxQtPainter::SetBkColor(NxColorRef color) {
    const NxColorRef old = m_bkColor;
    if (color != m_bkColor) {
        m_bkColor = color;
        m_bFigureStateValid = false;
    }
    return old;
}

int NxQtPainter::SetBkMode(int mode) {
    const int old = m_bkMode;
    if (mode != m_bkMode) {
        m_bkMode = mode;
        m_bFigureStateValid = false;
    }
    return old;
}

// ---- Drawing ----

void NxQtPainter::PrepareFigure() {
    if (m_bFigureStateValid)
        return;
    QPen pen(Qt::NoPen);
    if (m_pen.style == NxPenStyle::solid) {
        pen = QPen(ToQColor(m_pen.color), m_pen.width > 1 ? m_pen.width : 0);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    m_painter.setPen(pen);
    m_painter.setBrush(ToQBrush(m_brush));
    m_painter.setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QBrush(ToQColor(m_bkColor)));
    m_painter.setCompositionMode(m_rop2 == R2_NOTXORPEN ? QPainter::RasterOp_NotSourceXorDestination
                                                        : QPainter::CompositionMode_SourceOver);
    m_bFigureStateValid = true;
}

void NxQtPainter::PrepareLine() {
    PrepareFigure();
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
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    m_painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void NxQtPainter::LineTo(NxPoint point) {
    PrepareLine();
    m_painter.drawLine(m_position.x, m_position.y, point.x, point.y);
    m_position = point;
}

void NxQtPainter::Polyline(const NxPoint* points, int count) {
    if (count < 1)
        return;
    m_position = points[count - 1];
    if (count < 2)
        return;
    PrepareLine();
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    m_painter.drawPolyline(polygon);
}

void NxQtPainter::SetPixel(NxPoint point, NxColorRef color) {
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.fillRect(point.x, point.y, 1, 1, ToQColor(color));
    m_bFigureStateValid = false;
}

void NxQtPainter::FillRect(const NxRect& rect, const NxBrush& brush) {
    if (rect.IsRectEmpty() || brush.style == NxBrushStyle::null)
        return;
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush.style == NxBrushStyle::hatched && m_bkMode == OPAQUE)
        m_painter.fillRect(FillArea(rect), ToQColor(m_bkColor));
    m_painter.fillRect(FillArea(rect), ToQBrush(brush));
    m_bFigureStateValid = false;
}

void NxQtPainter::FrameRect(const NxRect& rect, const NxBrush& brush) {
    if (rect.IsRectEmpty() || brush.style == NxBrushStyle::null)
        return;
    const int w = rect.Width();
    const int h = rect.Height();
    FillRect({rect.left, rect.top, rect.left + w, rect.top + 1}, brush);
    FillRect({rect.left, rect.bottom - 1, rect.left + w, rect.bottom}, brush);
    FillRect({rect.left, rect.top, rect.left + 1, rect.top + h}, brush);
    FillRect({rect.right - 1, rect.top, rect.right, rect.top + h}, brush);
}

int NxQtPainter::DrawText(std::string_view text, NxRect& rect, uint32_t format) {
    if (!m_bFontValid)
        SelectFont(m_font);
    const QString qtext = NxCodePage::ToQString(text);
    const int flags = QtTextFlags(format);
    const QFontMetrics metrics(m_qfont);
    if (format & DT_CALCRECT) {
        const int width = (format & DT_SINGLELINE) || !(format & (DT_WORDBREAK | DT_EDITCONTROL))
                              ? 0x7FFFFF
                              : std::max(rect.Width(), 1);
        const QRect bound = metrics.boundingRect(
            QRect(rect.left, rect.top, width, 0x7FFFFF),
            flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), qtext);
        rect.right = rect.left + bound.width();
        rect.bottom = rect.top + bound.height();
        return bound.height();
    }
    m_painter.setFont(m_qfont);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect area = FillArea(rect);
    if (m_bkMode == OPAQUE) {
        const QRect cells = m_painter.boundingRect(area, flags, qtext);
        m_painter.fillRect(cells.intersected(area), ToQColor(m_bkColor));
    }
    m_painter.setPen(ToQColor(m_textColor));
    m_painter.setBackgroundMode(Qt::TransparentMode);
    QRect drawn;
    m_painter.drawText(area, flags, qtext, &drawn);
    m_bFigureStateValid = false;
    return drawn.height();
}

NxSize NxQtPainter::GetTextExtent(std::string_view text) {
    if (!m_bFontValid)
        SelectFont(m_font);
    const QFontMetrics metrics(m_qfont);
    return {metrics.horizontalAdvance(NxCodePage::ToQString(text)), metrics.height()};
}

// ---- Clipping ----

NxRect NxQtPainter::DeviceBounds() const {
    const QPaintDevice* device = m_painter.device();
    if (!device)
        return {};
    return {0, 0, device->width(), device->height()};
}

int NxQtPainter::GetClipBox(NxRect& box) const {
    NxRect device = DeviceBounds();
    if (m_bClipping) {
        const QRect clip = m_clip.boundingRect();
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
    m_painter.setClipRegion(m_clip.translated(m_windowOrg.x, m_windowOrg.y));
}

void NxQtPainter::SelectClipRect(const NxRect& rect) {
    m_clip = QRegion(FillArea(rect));
    m_bClipping = true;
    m_bClipIsRect = true;
    m_painter.setClipRegion(m_clip.translated(m_windowOrg.x, m_windowOrg.y));
}

void NxQtPainter::SelectClipNone() {
    m_bClipping = false;
    m_clip = QRegion();
    m_painter.setClipping(false);
}
