#pragma once
// The painter on a QPainter (a view, an image, a printer page). Text is converted from the
// model's code page; fonts are made from the stored font descriptions (the face name, the
// character height in pixels, weight, italic, underline, strike-out) and kept while the same
// description stays selected.

#include "platform/gdi/NxPainter.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRegion>

class QPainter;

class NxQtPainter : public NxPainter {
public:
    // The QPainter must be active for as long as this painter is used.
    explicit NxQtPainter(QPainter& painter, bool printing = false, bool printPreview = false);
    ~NxQtPainter() override;

    // Shifts logical coordinates: device = logical - origin.
    void SetWindowOrg(NxPoint origin);

    NxPen SelectPen(const NxPen& pen) override;
    NxBrush SelectBrush(const NxBrush& brush) override;
    NxLogFont SelectFont(const NxLogFont& font) override;
    int SetROP2(int mode) override;
    NxColorRef SetTextColor(NxColorRef color) override;
    NxColorRef SetBkColor(NxColorRef color) override;
    int SetBkMode(int mode) override;
    int GetBkMode() const override { return m_bkMode; }

    void Rectangle(const NxRect& rect) override;
    void Ellipse(const NxRect& rect) override;
    void Polygon(const NxPoint* points, int count) override;
    void MoveTo(NxPoint point) override { m_position = point; }
    void LineTo(NxPoint point) override;
    void Polyline(const NxPoint* points, int count) override;
    void SetPixel(NxPoint point, NxColorRef color) override;
    void FillRect(const NxRect& rect, const NxBrush& brush) override;
    void FrameRect(const NxRect& rect, const NxBrush& brush) override;
    int DrawText(std::string_view text, NxRect& rect, uint32_t format) override;
    NxSize GetTextExtent(std::string_view text) override;

    int GetClipBox(NxRect& box) const override;
    bool RectVisible(const NxRect& rect) const override;
    void SelectClipPolygon(const NxPoint* points, int count) override;
    void SelectClipRect(const NxRect& rect) override;
    void SelectClipNone() override;
    NxPoint GetWindowOrg() const override { return m_windowOrg; }

    bool IsPrinting() const override { return m_bPrinting; }
    bool IsPrintPreview() const override { return m_bPrintPreview; }

private:
    // Brings the QPainter's pen, brush and mode in line with the selection before a figure.
    void PrepareFigure();
    void PrepareLine();
    // The brush and background of a fill that ignores the raster operation.
    QBrush ToQBrush(const NxBrush& brush) const;
    NxRect DeviceBounds() const;

    QPainter& m_painter;
    bool m_bPrinting;
    bool m_bPrintPreview;

    NxPen m_pen;
    NxBrush m_brush;
    NxLogFont m_font;
    int m_rop2 = R2_COPYPEN;
    NxColorRef m_textColor = 0;
    NxColorRef m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    NxPoint m_position;
    NxPoint m_windowOrg;

    // What the QPainter holds now, so unchanged state is not set again.
    QPen m_qpen;
    QBrush m_qbrush;
    QFont m_qfont;
    bool m_bFontValid = false;
    bool m_bFigureStateValid = false;
    // The clip region in device pixels while clipping.
    bool m_bClipping = false;
    bool m_bClipIsRect = false;
    QRegion m_clip;
};
