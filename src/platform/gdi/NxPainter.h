#pragma once
// The drawing surface of the model: the device-context operations the chart graphics use,
// with their rules. Like the system's device context it keeps a selected pen, brush and font,
// a raster operation, text and background colours and a background mode; each Select or Set
// answers what was there before, so a caller restores it.
//
// Coordinates are the surface's logical units: device pixels shifted by the window origin
// (GetWindowOrg, normally (0, 0)). Clip regions are given in device pixels.
//
// Rules the drawing code relies on:
// - Rectangle and Ellipse cover the left and top edges but not the right and bottom ones;
//   the outline is drawn with the pen, the inside filled with the brush.
// - Polygon fills with the alternate (even-odd) rule.
// - The raster operation applies to pen and brush figures and lines; FillRect, FrameRect and
//   SetPixel ignore it.
// - A hatched brush paints its lines in the brush colour and, with an opaque background
//   mode, the spaces between them in the background colour.
// - DrawText lays text out by the DT_ flags below; with DT_CALCRECT it draws nothing, sets
//   the rectangle's right and bottom to what the text needs and answers its height. With an
//   opaque background mode the text's cells are filled with the background colour first.
//
// NxQtPainter draws on a QPainter; tests record the calls (tests/fakes/NxRecordingPainter.h).

#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"

#include <cstdint>
#include <string_view>

class QString;

// Pens and brushes, described by value.
// dot: a one-pixel dotted line (the drag frames).
enum class NxPenStyle : uint8_t { solid, null, dot };
struct NxPen {
    NxPenStyle style = NxPenStyle::solid;
    int32_t width = 1;
    NxColorRef color = 0;

    bool operator==(const NxPen&) const = default;
    static NxPen Solid(int32_t width, NxColorRef color) { return {NxPenStyle::solid, width, color}; }
    static NxPen Null() { return {NxPenStyle::null, 0, 0}; }
    static NxPen Dot(NxColorRef color) { return {NxPenStyle::dot, 1, color}; }
};

// Hatch styles by the system's numbers.
constexpr int HS_DIAGCROSS = 5;

enum class NxBrushStyle : uint8_t { solid, null, hatched };
struct NxBrush {
    NxBrushStyle style = NxBrushStyle::solid;
    NxColorRef color = 0xFFFFFF;
    int32_t hatch = 0;

    bool operator==(const NxBrush&) const = default;
    static NxBrush Solid(NxColorRef color) { return {NxBrushStyle::solid, color, 0}; }
    static NxBrush Null() { return {NxBrushStyle::null, 0, 0}; }
    static NxBrush Hatched(int32_t hatch, NxColorRef color) { return {NxBrushStyle::hatched, color, hatch}; }
};

// Raster operations (only these two are used).
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText format flags.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_TABSTOP = 0x80; // the tab length in characters is in bits 8-15
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;
constexpr uint32_t DT_NOPREFIX = 0x800;
constexpr uint32_t DT_EDITCONTROL = 0x2000;

// Region types that GetClipBox answers.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

class NxPainter {
public:
    virtual ~NxPainter() = default;

    // ---- Selected objects and modes ----

    virtual NxPen SelectPen(const NxPen& pen) = 0;
    virtual NxBrush SelectBrush(const NxBrush& brush) = 0;
    virtual NxLogFont SelectFont(const NxLogFont& font) = 0;
    virtual int SetROP2(int mode) = 0;
    virtual NxColorRef SetTextColor(NxColorRef color) = 0;
    virtual NxColorRef SetBkColor(NxColorRef color) = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual int GetBkMode() const = 0;

    // ---- Drawing ----

    virtual void Rectangle(const NxRect& rect) = 0;
    virtual void Ellipse(const NxRect& rect) = 0;
    virtual void Polygon(const NxPoint* points, int count) = 0;
    // Lines with the pen from the current position; LineTo moves the position to its end.
    virtual void MoveTo(NxPoint point) = 0;
    virtual void LineTo(NxPoint point) = 0;
    // Lines through the points with the pen (a move to the first, lines to the others).
    virtual void Polyline(const NxPoint* points, int count) = 0;
    virtual void SetPixel(NxPoint point, NxColorRef color) = 0;
    virtual void FillRect(const NxRect& rect, const NxBrush& brush) = 0;
    // A border one unit wide just inside the rectangle.
    virtual void FrameRect(const NxRect& rect, const NxBrush& brush) = 0;
    // Returns the height of the text drawn (or measured).
    virtual int DrawText(std::string_view text, NxRect& rect, uint32_t format) = 0;
    // The same for text that only goes to the screen or the printer, drawn as it is: it may hold
    // characters the code page cannot (a locale's date and time).
    virtual int DrawUnicodeText(const QString& text, NxRect& rect, uint32_t format) = 0;
    // Width and height of one line of text in the selected font.
    virtual NxSize GetTextExtent(std::string_view text) = 0;

    // ---- Clipping ----

    // The smallest rectangle (logical) around the area that can be drawn on, and its region
    // type (NULLREGION when nothing can be drawn).
    virtual int GetClipBox(NxRect& box) const = 0;
    // True when some part of the rectangle (logical) can be drawn on.
    virtual bool RectVisible(const NxRect& rect) const = 0;
    // Limits drawing to a polygon (device pixels, alternate fill), to a rectangle (device
    // pixels), or not at all.
    virtual void SelectClipPolygon(const NxPoint* points, int count) = 0;
    virtual void SelectClipRect(const NxRect& rect) = 0;
    virtual void SelectClipNone() = 0;
    virtual NxPoint GetWindowOrg() const = 0;

    // ---- The device ----

    // True when the surface is a printer page (also during print preview).
    virtual bool IsPrinting() const = 0;
    virtual bool IsPrintPreview() const = 0;
};
