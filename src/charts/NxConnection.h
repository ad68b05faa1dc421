#pragma once
// The arrow from an exit of one block to another block: a selectable graphic holding the
// exit it leaves (source kind), the kind of block it leads to (destination kind), both block
// ids and the polyline between them. The first point lies on the source block, the last on
// the destination block, the points between are bend points. Its rectangle is the bounding
// box of the points.
//
// Source kinds: 1 action exit, 2 condition TRUE exit, 3 condition FALSE exit, 4 script exit,
// 5 Sync exit. Destination kinds: 0 none, 1 action, 2 condition, 3 continue, 4 script, 5 Sync.
//
// Stored form (schema 2, any schema read alike): the four kinds and ids as 32-bit values, the
// vertex list, then the class record and part of NxLumenGraphic.

#include "charts/NxVertexList.h"
#include "core/NxLumenGraphic.h"

#include <cstdint>
#include <memory>

class NxRegion;

class NxConnection : public NxLumenGraphic {
    NX_DECLARE_SERIAL(NxConnection)
public:
    // Rectangle (0, 0, 0, 0), colour 0, kinds 0, block ids -1, no vertices.
    NxConnection();
    NxConnection(const NxConnection& other);
    ~NxConnection() override;

    // The graphic part, the kinds and ids, copies of the vertices.
    NxConnection& operator=(const NxConnection& other);

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenGraphic> Clone() const override;
    int AssignFrom(const NxLumenGraphic& edited) override;
    int MatchesKindSelector(int selector) const override;
    int IsConnectionTo(int blockId) const override { return m_DestinationBlockId == blockId ? 1 : 0; }

    // Hit within 8 units of a segment (see NxConnection.cpp); never with fewer than two points.
    int HitTest(NxPoint point) const override;
    // The extent and the squares around the vertices that the segments' hit bands span (the
    // rectangle may lag behind a moved vertex).
    NxRect GetReach() const override;
    // The polyline, the arrow head (from zoom 0.15, when it leads somewhere), the grab squares
    // when selected and the T or F label of a condition exit.
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) override;
    // The rectangle with every grab square.
    NxRect GetExtent() const override;
    // A connection moves only through its vertex operations.
    void Offset(int dx, int dy) override;
    // Aligns the bend points (not the end points) to the 8-unit grid.
    void AlignToGrid(NxGraphicDocument* document) override;
    // One square (number 0) per vertex.
    void CreateSelectionHandles() override;
    // The colour into (from) the defaults member of its source kind.
    void SaveAsDefaults(NxLumenDefaults& defaults) override;
    void SetPropertiesFromDefaults(NxLumenDefaults defaults, NxGraphicDocument* document) override;

    // ---- Points ----

    const NxVertexList& GetVertexList() const { return *m_pVertexList; }
    // Appends a point; from the third point on the rectangle only grows (with a margin of 2)
    // where the point lies outside it.
    void AddVertex(int x, int y);
    void RemoveLastVertex();
    // Moves the vertex with the 1-based index (past the end: nothing), rebuilds the squares and
    // repaints; the rectangle stays as it is.
    void MoveVertex(int index, int x, int y, NxGraphicDocument* document);
    enum Which { firstVertex = 0, lastVertex = 1, allVertices = 2 };
    void MoveVertices(int which, int dx, int dy);
    // The 1-based index of the first vertex whose 10 x 10 square holds the point, or -1.
    int HitTestVertex(int x, int y) const;
    void RecalcBounds();

    // ---- Drawing helpers ----

    // The line the view draws (and draws again to erase) while a vertex is dragged or a new
    // connection drawn: index -1 from the last vertex to the point, 1 from the point to the
    // second vertex, the vertex count from the second-to-last vertex to the point, any other
    // k from vertex k - 1 through the point to vertex k + 1.
    void DrawRubberBand(int index, int x, int y, NxColorRef background, NxPainter& painter, float zoom,
                        int originX, int originY) const;
    // The area to repaint: every segment's rectangle (grown by 6 when selected, else 2), the
    // last vertex grown by 25 (the arrow head), and the label box for condition exits.
    void GetUpdateRegion(NxRegion& region) const;
    // The 20 x 20 box of the label beside the first point, away from the first segment's
    // direction, and its DrawText flags.
    uint32_t GetLabelRect(NxRect& rect) const;

    // ---- Fields ----

    int GetSourceKind() const { return m_SourceKind; }
    void SetSourceKind(int kind) { m_SourceKind = kind; }
    int GetDestinationKind() const { return m_DestinationKind; }
    void SetDestinationKind(int kind) { m_DestinationKind = kind; }
    int GetSourceBlockId() const { return m_SourceBlockId; }
    void SetSourceBlockId(int id) { m_SourceBlockId = id; }
    int GetDestinationBlockId() const { return m_DestinationBlockId; }
    void SetDestinationBlockId(int id) { m_DestinationBlockId = id; }

    // The wing point of the arrow head: (trunc(cos(a) x length), trunc(sin(a) x length)) for
    // the angle a in degrees.
    static NxPoint PolarOffset(double degrees, int length);

private:
    void DrawArrowHead(NxPainter& painter, float zoom, int originX, int originY) const;
    void DrawLabel(NxPainter& painter, float zoom, int originX, int originY) const;

    int32_t m_SourceKind = 0;
    int32_t m_DestinationKind = 0;
    int32_t m_SourceBlockId = -1;
    int32_t m_DestinationBlockId = -1;
    std::unique_ptr<NxVertexList> m_pVertexList; // always present
};
