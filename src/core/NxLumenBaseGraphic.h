#pragma once
// The base of everything drawn on a chart or subroutine flowchart: a named model object with a
// bounding rectangle in logical chart units (signed 32-bit, y downwards) and a colour
// (0x00BBGGRR). Selectable graphics derive from NxLumenGraphic; the dot grid (NxGrid) derives
// from this class directly.
//
// Drawing operations take a painter, the zoom factor (1.0 = 100 %) and the origin (the logical
// point shown at device position 0, 0); see NxLogicalMapping.h for the mapping.
//
// Stored form (schema 2; every schema reads the same): the rectangle as 16 bytes (left, top,
// right, bottom), the colour as a DWORD, then the class record and part of NxLumenObject.
// Coordinates read from outside lie within +/- kMaxCoordinate or the archive is refused, so the
// geometry (widths, grab squares, hit bands) never leaves the 32-bit range.

#include "core/NxLumenObject.h"
#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxGdiTypes.h"

#include <initializer_list>

class NxGraphicDocument;
class NxPainter;

class NxLumenBaseGraphic : public NxLumenObject {
    NX_DECLARE_SERIAL(NxLumenBaseGraphic)
public:
    // The largest distance from 0 of a chart coordinate read from a file or the clipboard.
    static constexpr int32_t kMaxCoordinate = 1 << 29;
    // Raises the archive error for a point outside that range.
    static void CheckCoordinates(NxArchive& ar, std::initializer_list<int32_t> values);

    // The rectangle (0, 0, 0, 0), colour 0, no name, id -1 (creation by the archive).
    NxLumenBaseGraphic();
    // The rectangle as given (not normalised), colour 0, no name, id -1.
    explicit NxLumenBaseGraphic(const NxRect& rect);
    // The NxLumenObject part, the rectangle and the colour.
    NxLumenBaseGraphic(const NxLumenBaseGraphic& other);
    ~NxLumenBaseGraphic() override;

    // The NxLumenObject part (name, id, count, tree handle), the rectangle and the colour.
    NxLumenBaseGraphic& operator=(const NxLumenBaseGraphic& other);

    void Serialize(NxArchive& ar) override;

    // ---- Virtual operations, in slot order ----

    // True when the point lies in the extent (right and bottom edges outside).
    virtual int HitTest(NxPoint point) const;
    // Draws the graphic; the base draws nothing.
    virtual void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds);
    // Draws the outline while the graphic is dragged, with the pen and brush the caller
    // selected; the base draws nothing.
    virtual void DrawOutline(NxPainter& painter, float zoom, int originX, int originY);
    // The area the graphic covers: the bounding rectangle.
    virtual NxRect GetExtent() const;
    // Adds the graphic's area to the document's repaint area and repaints it.
    virtual void Invalidate(NxGraphicDocument* document);
    // The colour dialog with the application's custom colours; on OK the colour and the custom
    // colours are stored (and saved) and the graphic repainted, and the answer is 1.
    virtual int ChooseColor(NxGraphicDocument* document);
    virtual void Offset(int dx, int dy);
    // Sets the rectangle, then normalises it.
    virtual void SetRect(int left, int top, int right, int bottom);
    virtual void NormalizeRect();
    // A rectangle outside which HitTest never accepts a point and which holds the extent
    // with its right and bottom edges: grids over a chart place the graphic by it, for hit
    // tests and for finding what a repaint of an area has to draw.
    virtual NxRect GetReach() const;

    // ---- Plain access ----

    NxRect GetRectBounding() const { return m_rectBounding; }
    NxColorRef GetColor() const { return m_crefColor; }
    void SetColor(NxColorRef color) { m_crefColor = color; }

protected:
    NxRect m_rectBounding;
    NxColorRef m_crefColor = 0;
};
