/*
 * Holds a line between two chart blocks as a list of vertices, and draws, edits, stores and
 * hit-tests it. Vertices are in logical units and are converted to device points only while
 * drawing. The bounding rectangle and the selection handles are derived from the vertices, so
 * editing code has to refresh what depends on them. The source kind picks the default colour and
 * the T or F label, and a destination kind of 0 suppresses both arrowhead and label. Vertex
 * indexes passed in and out of the public methods start at 1, while the list itself starts at 0.
 */
#include "charts/NxConnection.h"

#include "charts/NxGraphicKindCopy.h"
#include "core/NxGrid.h"
#include "core/NxLumenDefaults.h"
#include "core/NxSelectionHandle.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"
#include "platform/gdi/NxRegion.h"
#include "platform/strings/NxStrings.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

NX_IMPLEMENT_SERIAL(NxConnection, NxLumenGraphic, 2 | NxVersionableSchema)

namespace {

constexpr int kTrueLabelText = 850;  // "T"
constexpr int kFalseLabelText = 851; // "F"
constexpr int kLabelFaceText = 242;  // "Arial"

// Half the side of the square around a vertex that a segment's hit band is built from.
constexpr int kHitMargin = 8;

double Pi() {
    return std::acos(-1.0);
}

// Even-odd test of a point against a polygon.
bool PointInPolygon(const NxPoint* polygon, int count, NxPoint p) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const NxPoint a = polygon[i];
        const NxPoint b = polygon[j];
        // Counts only edges with one end strictly below the point's y in value and the other not.
        // That skips horizontal edges, so the division cannot be by zero, and counts a corner
        // shared by two edges consistently. For (5, 5) in a square from (0, 0) to (10, 10), only
        // the edge at x = 10 lies to the right: one toggle, so inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + static_cast<double>(p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

NxRect Square(NxPoint p, int half) {
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

// The hit region of the segment a-b: the rectangle or quadrilateral spanned by the 16 x 16
// squares around both ends.
bool SegmentHit(NxPoint a, NxPoint b, NxPoint p) {
    const NxRect squareA = Square(a, kHitMargin);
    const NxRect squareB = Square(b, kHitMargin);
    // Both shapes lie within the box around the two squares (edges included): most points of
    // a chart are far from a given segment.
    if (p.x < std::min(squareA.left, squareB.left) || p.x > std::max(squareA.right, squareB.right) ||
        p.y < std::min(squareA.top, squareB.top) || p.y > std::max(squareA.bottom, squareB.bottom))
        return false;
    // Straight segments get a plain rectangle. From (0, 0) to (100, 0) the band is (-8, -8) to
    // (108, 8), so (50, 7) hits and (50, 12) misses.
    if (a.y == b.y || a.x == b.x) {
        // A horizontal or vertical band from the first square to the second.
        const NxRect band = NxUnionRect(squareA, squareB);
        return band.PtInRect(p);
    }
    const NxPoint right = a.x > b.x ? a : b;
    const NxPoint lower = a.y > b.y ? a : b;
    NxPoint quad[4];
    // Both coordinates differ here, so the rightmost and the lowest end are each unambiguous. If
    // they are the same end, the segment falls to the right. For a = (0, 0) and b = (100, 50) the
    // corners are (8, -8), (-8, 8), (92, 58), (108, 42), a band along the line.
    if (right == lower) {
        // Going down to the right: the top-right and bottom-left corners of each square.
        quad[0] = {squareA.right, squareA.top};
        quad[1] = {squareA.left, squareA.bottom};
        quad[2] = {squareB.left, squareB.bottom};
        quad[3] = {squareB.right, squareB.top};
    } else {
        // Rising to the right, the other pair of corners spans the band. The order walks around
        // the shape; swapping the last two would make its sides cross and spoil the inside test.
        quad[0] = {squareA.left, squareA.top};
        quad[1] = {squareA.right, squareA.bottom};
        quad[2] = {squareB.right, squareB.bottom};
        quad[3] = {squareB.left, squareB.top};
    }
    return PointInPolygon(quad, 4, p);
}

// A connection's vertices on the device. A chart draws thousands of connections at each paint,
// most with a few bends: their points stay on the stack, without an allocation each.
using DevicePointList = QVarLengthArray<NxPoint, 16>;

DevicePointList DevicePoints(const NxVertexList& vertices, float zoom, int originX, int originY) {
    DevicePointList points(static_cast<qsizetype>(vertices.GetCount()));
    for (size_t i = 0; i < vertices.GetCount(); ++i)
        points[static_cast<qsizetype>(i)] = LogicalToDevicePoint(vertices.PointAt(i), zoom, originX, originY);
    return points;
}

} // namespace

// The list exists from construction on and is replaced only by a clone, which is why the other
// methods use it without a null check.
NxConnection::NxConnection() : m_pVertexList(std::make_unique<NxVertexList>()) {}

// The vertices are cloned, not shared, so moving a vertex in a copy leaves the original line
// alone.
NxConnection::NxConnection(const NxConnection& other)
    : NxLumenGraphic(other), m_SourceKind(other.m_SourceKind), m_DestinationKind(other.m_DestinationKind),
      m_SourceBlockId(other.m_SourceBlockId), m_DestinationBlockId(other.m_DestinationBlockId),
      m_pVertexList(other.m_pVertexList->Clone()) {}

NxConnection::~NxConnection() = default;

NxConnection& NxConnection::operator=(const NxConnection& other) {
    if (this == &other)
        return *this;
    NxLumenGraphic::operator=(other);
    m_SourceKind = other.m_SourceKind;
    m_DestinationKind = other.m_DestinationKind;
    m_SourceBlockId = other.m_SourceBlockId;
    m_DestinationBlockId = other.m_DestinationBlockId;
    m_pVertexList = other.m_pVertexList->Clone();
    return *this;
}

void NxConnection::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_SourceKind << m_DestinationKind << m_SourceBlockId << m_DestinationBlockId;
        NxXmlDump::OpenObject("<NxConnection>");
        NxXmlDump::WriteField(&m_SourceKind, "m_SourceKind");
        NxXmlDump::WriteField(&m_DestinationKind, "m_DestinationKind");
        NxXmlDump::WriteField(&m_SourceBlockId, "m_SourceBlockId");
        NxXmlDump::WriteField(&m_DestinationBlockId, "m_DestinationBlockId");
    } else {
        ar.GetObjectSchema(); // every schema holds the same fields
        ar >> m_SourceKind >> m_DestinationKind >> m_SourceBlockId >> m_DestinationBlockId;
        // Loading starts from an empty list, so vertices held before do not mix with the stored
        // ones.
        m_pVertexList->DeleteAll();
    }
    // The vertices sit between this class's fields and the base class record, in both directions.
    // Moving this call would make existing archives unreadable.
    m_pVertexList->Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenGraphic));
    NxLumenGraphic::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxConnection>");
}

std::unique_ptr<NxLumenGraphic> NxConnection::Clone() const {
    return NxCloneGraphicKind(*this);
}

int NxConnection::AssignFrom(const NxLumenGraphic& edited) {
    return NxAssignGraphicKind(*this, edited);
}

int NxConnection::MatchesKindSelector(int selector) const {
    switch (selector) {
    case 0:
    case 7:
        return 1;
    // Selectors 8 to 12 each accept one source kind, but not in numeric order: 9 stands for kind
    // 4, while 10 and 11 stand for kinds 2 and 3, the TRUE and FALSE exits.
    case 8:
        return m_SourceKind == 1;
    case 9:
        return m_SourceKind == 4;
    case 10:
        return m_SourceKind == 2;
    case 11:
        return m_SourceKind == 3;
    case 12:
        return m_SourceKind == 5;
    default:
        return 0;
    }
}

// ---- Hit tests ----

int NxConnection::HitTest(NxPoint point) const {
    // Tests each pair of neighbouring vertices, so a connection with fewer than two vertices
    // cannot be hit.
    for (size_t i = 1; i < m_pVertexList->GetCount(); ++i)
        if (SegmentHit(m_pVertexList->PointAt(i - 1), m_pVertexList->PointAt(i), point))
            return 1;
    return 0;
}

// Has to cover every point that HitTest accepts, or a caller that filters by reach would miss hits
// near the line. A vertex at (100, 40) adds the square (91, 31) to (109, 49).
NxRect NxConnection::GetReach() const {
    NxRect reach = NxLumenGraphic::GetReach();
    if (m_pVertexList->GetCount() < 2)
        return reach;
    // One unit more than the squares: the bands' edges are inside the hit (the slanted ones
    // are tested as polygons).
    for (size_t i = 0; i < m_pVertexList->GetCount(); ++i)
        reach = NxUnionRect(reach, Square(m_pVertexList->PointAt(i), kHitMargin + 1));
    return reach;
}

// Returns the number of the first vertex whose handle square contains the point, counted from 1,
// or -1 for none. MoveVertex takes the same number. Where squares overlap, the earlier vertex
// wins.
int NxConnection::HitTestVertex(int x, int y) const {
    for (size_t i = 0; i < m_pVertexList->GetCount(); ++i)
        if (Square(m_pVertexList->PointAt(i), NxSelectionHandle::kSize / 2).PtInRect({x, y}))
            return static_cast<int>(i) + 1;
    return -1;
}

// ---- Geometry ----

NxRect NxConnection::GetExtent() const {
    // Handles stick out beyond the vertices they mark, so their extents are added to the bounds.
    // Draw uses the result to decide whether anything is visible.
    NxRect extent = m_rectBounding;
    const HandleList& handles = GetSelectionHandles();
    for (size_t i = 0; i < handles.GetCount(); ++i)
        extent = NxUnionRect(extent, handles.GetAt(i)->GetExtent());
    return extent;
}

// Does nothing: a connection is moved through its vertices, with MoveVertex or MoveVertices, and
// not by shifting its rectangle.
void NxConnection::Offset(int, int) {}

void NxConnection::RecalcBounds() {
    if (m_pVertexList->GetCount() < 2) {
        SetRect(0, 0, 0, 0);
        return;
    }
    // Starts inside out at the 16-bit limits so that the first vertex replaces all four sides.
    // This relies on coordinates staying between -32768 and 32767.
    NxRect bounds{32767, 32767, -32768, -32768};
    for (size_t i = 0; i < m_pVertexList->GetCount(); ++i) {
        const NxPoint p = m_pVertexList->PointAt(i);
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void NxConnection::AddVertex(int x, int y) {
    m_pVertexList->AddTail({x, y});
    const size_t count = m_pVertexList->GetCount();
    if (count < 2)
        return;
    // The second vertex gives the first real rectangle, so it is computed in full; later vertices
    // only widen it.
    if (count == 2) {
        RecalcBounds();
        return;
    }
    // Grows only the side the new vertex passes, with two units to spare: a right side of 100 and
    // x = 120 give 122. The next RecalcBounds returns to the exact bounds without that margin.
    NxRect& r = m_rectBounding;
    if (x < r.left)
        r.left = x - 2;
    else if (x > r.right)
        r.right = x + 2;
    if (y < r.top)
        r.top = y - 2;
    else if (y > r.bottom)
        r.bottom = y + 2;
}

void NxConnection::RemoveLastVertex() {
    if (m_pVertexList->IsEmpty())
        return;
    m_pVertexList->RemoveTail();
    // Removing a vertex can shrink the rectangle, so it is computed anew. With one vertex left it
    // becomes (0, 0, 0, 0).
    RecalcBounds();
}

void NxConnection::MoveVertex(int index, int x, int y, NxGraphicDocument* document) {
    // Indexes count from 1, so 0, negative values and anything above the count are ignored.
    if (index < 1 || static_cast<size_t>(index) > m_pVertexList->GetCount())
        return;
    m_pVertexList->GetAt(static_cast<size_t>(index - 1))->SetPoint({x, y});
    // Handles are placed from the vertex positions at the time they are created, so they are
    // rebuilt after the move.
    CreateSelectionHandles();
    Invalidate(document);
}

void NxConnection::MoveVertices(int which, int dx, int dy) {
    const size_t count = m_pVertexList->GetCount();
    auto move = [this, dx, dy](size_t i) {
        NxConnectionVertex* vertex = m_pVertexList->GetAt(i);
        const NxPoint p = vertex->GetPoint();
        vertex->SetPoint({p.x + dx, p.y + dy});
    };
    // An empty list has no last vertex, and count - 1 would wrap around, hence the check. Any
    // other value of which moves nothing.
    if (count > 0) {
        if (which == firstVertex)
            move(0);
        else if (which == lastVertex)
            move(count - 1);
        else if (which == allVertices)
            for (size_t i = 0; i < count; ++i)
                move(i);
    }
    RecalcBounds();
}

void NxConnection::AlignToGrid(NxGraphicDocument* document) {
    const size_t count = m_pVertexList->GetCount();
    if (count < 3)
        return;
    // Invalidated before and after the change, so that both the old course of the line and the new
    // one are repainted.
    Invalidate(document);
    // The first and last vertices are left out, so the ends stay where they meet the blocks. Of
    // four vertices, only the second and third are aligned.
    for (size_t i = 1; i + 1 < count; ++i) {
        NxConnectionVertex* vertex = m_pVertexList->GetAt(i);
        vertex->SetPoint(NxGrid::AlignTo8(vertex->GetPoint()));
    }
    RecalcBounds();
    Invalidate(document);
}

void NxConnection::CreateSelectionHandles() {
    // Rebuilt from scratch with one handle per vertex in list order, so a handle and its vertex
    // share the same position in their lists.
    m_SelectionHandles.DeleteAll();
    m_SelectionHandles.Reserve(m_pVertexList->GetCount());
    for (size_t i = 0; i < m_pVertexList->GetCount(); ++i)
        m_SelectionHandles.Add(m_pVertexList->PointAt(i), 0);
}

// ---- Defaults ----

namespace {

// Returns a pointer into the given defaults, valid only as long as they are, or null for a source
// kind without a default colour. Kinds 1 and 5 share one colour.
NxColorRef* ConnectionColorOf(NxLumenDefaults& d, int sourceKind) {
    switch (sourceKind) {
    case 1:
    case 5:
        return &d.m_crefActionConnection;
    case 2:
        return &d.m_crefTrueConnection;
    case 3:
        return &d.m_crefFalseConnection;
    case 4:
        return &d.m_crefScriptConnection;
    default:
        return nullptr;
    }
}

} // namespace

void NxConnection::SaveAsDefaults(NxLumenDefaults& defaults) {
    if (NxColorRef* color = ConnectionColorOf(defaults, m_SourceKind))
        *color = m_crefColor;
}

void NxConnection::SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) {
    // The defaults arrive by value, so the pointer refers to this call's own copy. An unknown
    // source kind keeps its colour but is still repainted.
    if (const NxColorRef* color = ConnectionColorOf(defaults, m_SourceKind))
        m_crefColor = *color;
    Invalidate(document);
}

// ---- Drawing ----

NxPoint NxConnection::PolarOffset(double degrees, int length) {
    const double radians = degrees * (Pi() / 180.0);
    // The casts cut toward zero: 65 degrees and length 12 give (5.07, 10.87), stored as (5, 10).
    return {static_cast<int32_t>(std::cos(radians) * length),
            static_cast<int32_t>(std::sin(radians) * length)};
}

void NxConnection::Draw(NxPainter& painter, float zoom, int originX, int originY, int) {
    NxRect device = LogicalToDeviceRect(GetExtent(), zoom, originX, originY);
    // A straight horizontal or vertical connection's rectangle has no area: the line it
    // stands for is one pixel on either side of it.
    device.InflateRect(1, 1);
    const NxPen pen = NxPen::Solid(zoom >= 0.5f ? 2 : 1, m_crefColor);
    // Leaves before any pen is selected, so there is nothing to restore on this path.
    if (m_pVertexList->IsEmpty() || !painter.RectVisible(device))
        return;
    const NxPen oldPen = painter.SelectPen(pen);
    const DevicePointList points = DevicePoints(*m_pVertexList, zoom, originX, originY);
    painter.Polyline(points.data(), static_cast<int>(points.size()));
    if (m_DestinationKind != 0 && zoom >= 0.15f)
        DrawArrowHead(painter, zoom, originX, originY);
    if (m_bSelected)
        DrawSelection(painter, zoom, originX, originY, 0);
    painter.SelectPen(oldPen);
    // Drawn after the old pen is back; DrawLabel selects and restores its own font, colour and
    // background mode, and decides itself whether a label is due.
    DrawLabel(painter, zoom, originX, originY);
}

void NxConnection::DrawArrowHead(NxPainter& painter, float zoom, int originX, int originY) const {
    const size_t count = m_pVertexList->GetCount();
    if (count < 2)
        return;
    const NxPoint tip = m_pVertexList->PointAt(count - 1);
    const NxPoint from = m_pVertexList->PointAt(count - 2);
    double angle = 0;
    // The angle points from the tip back along the last segment, with y growing downward. A
    // vertical segment is handled apart because the slope would divide by zero. If both points
    // coincide, 270 applies and the arrow points down.
    if (from.x == tip.x) {
        angle = tip.y < from.y ? 90 : 270;
    } else {
        angle = std::atan(static_cast<double>(from.y - tip.y) / (from.x - tip.x)) * (180.0 / Pi());
        // The arctangent covers only half a turn, so a segment arriving from the left needs the
        // other half. From (0, 0) to (100, 0) the angle is 180, and the wings end at (90, 5) and
        // (90, -5).
        if (from.x <= tip.x)
            angle += 180;
    }
    const NxPoint wing1 = PolarOffset(angle - 25, 12);
    const NxPoint wing2 = PolarOffset(angle + 25, 12);
    NxPoint head[3] = {tip, {tip.x + wing1.x, tip.y + wing1.y}, {tip.x + wing2.x, tip.y + wing2.y}};
    // The head is built in logical units and converted last, so it scales with the zoom.
    LogicalToDevicePoints(head, 3, zoom, originX, originY);
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, m_crefColor));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Solid(AverageColor(m_crefColor, 0xFFFFFF)));
    painter.Polygon(head, 3);
    painter.SelectPen(oldPen);
    painter.SelectBrush(oldBrush);
}

void NxConnection::DrawLabel(NxPainter& painter, float zoom, int originX, int originY) const {
    if (m_SourceKind == 1 || m_SourceKind == 4 || m_SourceKind == 5 || m_DestinationKind == 0)
        return;
    NxLogFont font;
    // A negative height asks GDI for character height instead of cell height. It follows the zoom:
    // at zoom 1 the value is -13.
    font.lfHeight = static_cast<int32_t>(static_cast<double>(zoom) * -14.0 + 0.5);
    font.lfWeight = 700;
    font.lfOutPrecision = 4;     // true-type precision
    font.lfClipPrecision = 0x20; // true-type clipping always
    font.lfQuality = 2;          // proof quality
    font.lfPitchAndFamily = 4;
    const std::string& face = NxStrings::Get(kLabelFaceText);
    // A short name is copied with its terminator, six bytes for "Arial"; a long one stops one byte
    // before the end of the array.
    std::memcpy(font.lfFaceName, face.c_str(), std::min(face.size() + 1, sizeof font.lfFaceName - 1));
    const NxLogFont oldFont = painter.SelectFont(font);
    const NxColorRef oldColor = painter.SetTextColor(m_crefColor);
    const int oldMode = painter.GetBkMode();
    if (oldMode != TRANSPARENT)
        painter.SetBkMode(TRANSPARENT);
    NxRect box;
    const uint32_t format = GetLabelRect(box);
    NxRect device = LogicalToDeviceRect(box, zoom, originX, originY);
    painter.DrawText(NxStrings::Get(m_SourceKind == 2 ? kTrueLabelText : kFalseLabelText), device, format);
    if (oldMode != TRANSPARENT)
        painter.SetBkMode(oldMode);
    painter.SetTextColor(oldColor);
    painter.SelectFont(oldFont);
}

uint32_t NxConnection::GetLabelRect(NxRect& rect) const {
    uint32_t format = DT_SINGLELINE;
    if (m_pVertexList->GetCount() < 2) {
        rect = NxRect{};
        return format;
    }
    const NxPoint p0 = m_pVertexList->PointAt(0);
    const NxPoint p1 = m_pVertexList->PointAt(1);
    // With y growing downward, 0 degrees runs right, 90 down and -90 up. Each direction puts a 20
    // by 20 box beside the start of the line. From (100, 100) to (200, 100) the box is (100, 80)
    // to (120, 100), just above it.
    const double angle =
        std::atan2(static_cast<double>(p1.y - p0.y), static_cast<double>(p1.x - p0.x)) * (180.0 / Pi());
    NxPoint corner;
    if (angle > -45 && angle <= 45) {
        corner = {p0.x, p0.y - 20};
        format |= DT_VCENTER;
    } else if (angle > -135 && angle <= -45) {
        corner = {p0.x - 20, p0.y - 20};
        format |= DT_CENTER | DT_BOTTOM;
    } else if (angle > 45 && angle <= 135) {
        corner = {p0.x - 20, p0.y};
        format |= DT_CENTER;
    } else {
        corner = {p0.x - 20, p0.y - 20};
        format |= DT_RIGHT | DT_VCENTER;
    }
    rect = {corner.x, corner.y, corner.x + 20, corner.y + 20};
    rect.NormalizeRect();
    return format;
}

void NxConnection::DrawRubberBand(int index, int x, int y, NxColorRef background, NxPainter& painter,
                                  float zoom, int originX, int originY) const {
    const int count = static_cast<int>(m_pVertexList->GetCount());
    if (count == 0)
        return;
    // With this raster operation, drawing the same line twice restores the screen, so a second
    // call with the same arguments erases the band.
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    const NxPen oldPen =
        painter.SelectPen(NxPen::Solid(zoom >= 0.5f ? 2 : 1, ~(m_crefColor ^ background) & 0xFFFFFF));
    auto vertex = [&](int oneBased) {
        return LogicalToDevicePoint(m_pVertexList->PointAt(static_cast<size_t>(oneBased - 1)), zoom, originX,
                                    originY);
    };
    const NxPoint cursor = LogicalToDevicePoint({x, y}, zoom, originX, originY);
    // Index -1 stretches a new segment from the last vertex to the cursor. Other indexes redraw
    // only the segments touching the dragged vertex: one at either end, two in between. An index
    // outside the list draws nothing.
    if (index == -1) {
        painter.MoveTo(vertex(count));
        painter.LineTo(cursor);
    } else if (index == 1 && count >= 2) {
        painter.MoveTo(cursor);
        painter.LineTo(vertex(2));
    } else if (index == count && count >= 2) {
        painter.MoveTo(vertex(count - 1));
        painter.LineTo(cursor);
    } else if (index > 1 && index < count) {
        painter.MoveTo(vertex(index - 1));
        painter.LineTo(cursor);
        painter.LineTo(vertex(index + 1));
    }
    painter.SelectPen(oldPen);
    painter.SetROP2(oldRop);
}

void NxConnection::GetUpdateRegion(NxRegion& region) const {
    region.Clear();
    const size_t count = m_pVertexList->GetCount();
    if (count < 2)
        return; // one vertex: the empty rectangle at it, which covers nothing
    const int grow = m_bSelected ? 6 : 2;
    // One strip per segment instead of the whole bounding box keeps the repaint small. For (0, 0),
    // (100, 0), (100, 100) unselected, the strips are (-2, -2, 102, 2) and (98, -2, 102, 102).
    for (size_t i = 1; i < count; ++i) {
        const NxPoint a = m_pVertexList->PointAt(i - 1);
        const NxPoint b = m_pVertexList->PointAt(i);
        NxRect segment{a.x, a.y, b.x, b.y};
        segment.NormalizeRect();
        segment.InflateRect(grow, grow);
        region.Union(segment);
    }
    // Leaves room for the arrowhead, whose wings reach 12 units from the last vertex in any
    // direction.
    region.Union(Square(m_pVertexList->PointAt(count - 1), 25));
    if (m_SourceKind != 1 && m_DestinationKind != 0) {
        NxRect label;
        // Uses the same box as DrawLabel, so the area repainted matches where the letter is drawn.
        GetLabelRect(label);
        region.Union(label);
    }
}
