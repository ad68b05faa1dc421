#pragma once
// The painter on a QPainter (a view, an image, a printer page). Text is converted from the
// model's code page; fonts are made from the stored font descriptions (the face name, the
// character height in pixels, weight, italic, underline, strike-out) and kept while the same
// description stays selected.

#include "platform/gdi/NxPainter.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPen>
#include <QRegion>

#include <string>
#include <vector>

class QPainter;

class NxQtPainter : public NxPainter {
public:
    // The QPainter must be active for as long as this painter is used.
    explicit NxQtPainter(QPainter& painter, bool printing = false, bool printPreview = false);
    ~NxQtPainter() override;

    // Shifts logical coordinates: device = logical - origin.
    void SetWindowOrg(NxPoint origin);
    // Takes the device rectangle as the drawing surface's bounds: the clip box and the
    // visibility tests answer for it alone, so that a caller drawing one area of a larger
    // image has the graphics outside the area skipped; nothing is drawn outside it, whatever
    // clip is selected or lifted meanwhile.
    void LimitTo(const NxRect& device);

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
    int DrawUnicodeText(const QString& text, NxRect& rect, uint32_t format) override;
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
    // Brings the QPainter's pen, brush, background and mode in line with the selection
    // before a figure, setting only what differs from what it holds.
    void PrepareFigure();
    // The QPainter draws plain copies (fills and text ignore the raster operation).
    void UseCopyMode();
    QBrush ToQBrush(const NxBrush& brush) const;
    NxRect DeviceBounds() const;
    // Sets the QPainter's clip: the selected clip within the limit.
    void ApplyClip();
    // The selected font made for Qt, with its metrics.
    struct MadeFont {
        NxLogFont description;
        QFont font;
        QFontMetrics metrics;
    };
    const MadeFont& CurrentFont();
    // The text as Qt holds it; a block measures its name before drawing it, so the last text
    // converted is kept.
    const QString& ToQText(std::string_view text);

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

    // What the QPainter holds now, so that unchanged state is not set again.
    struct Applied {
        bool penValid = false;
        NxPen pen;
        bool brushValid = false;
        NxBrush brush;
        bool backgroundValid = false;
        int bkMode = 0;
        NxColorRef bkColor = 0;
        int rop2 = -1;
        int font = -1;
    } m_applied;
    // Fonts made for the descriptions selected lately (a few blocks share a few fonts).
    std::vector<MadeFont> m_fonts;
    int m_nFont = -1;
    std::string m_lastText;
    QString m_lastQText;
    // The device bounds set by LimitTo.
    bool m_bLimited = false;
    NxRect m_limit;
    // The clip region in device pixels while clipping.
    bool m_bClipping = false;
    bool m_bClipIsRect = false;
    QRegion m_clip;
};
