// Connections: hit bands and vertex squares, bounds, bend points on the grid, the arrow head
// and label, the repaint region, rubber band, defaults, and the archive form.

#include "charts/ChartsTestSupport.h"
#include "core/NxGoldenBytes.h"
#include "core/NxXmlDump.h"
#include "fakes/NxFakeGraphicDocument.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxRegion.h"

#include <gtest/gtest.h>

#include <sstream>

// Exercises a connection, a polyline of vertices between two blocks, with exact coordinates. The
// geometry tests cover hits, bounds, grid alignment and selection squares; the drawing tests
// compare the calls a recording painter collects, including pen, raster mode and label text. The
// later tests cover default colours, the archive bytes and the XML dump, the last two sharing one
// golden connection. Vertex numbers passed to a connection count from 1, whereas PointAt and GetAt
// count from 0.
TEST(NxConnection, SegmentsAreHitWithinTheirBand) {
    // The arguments of MakeConnection are the connection id, the source kind, the source block id,
    // the destination block id and the vertices.
    const NxConnection flat = MakeConnection(1, 1, 1, 2, {{100, 100}, {200, 100}});
    const NxConnection diagonal = MakeConnection(2, 1, 1, 2, {{100, 100}, {200, 200}});
    const NxConnection rising = MakeConnection(3, 1, 1, 2, {{100, 200}, {200, 100}});
    const NxConnection single = MakeConnection(4, 1, 1, 2, {{100, 100}});
    const NxConnection bent = MakeConnection(5, 1, 1, 2, {{0, 0}, {0, 100}, {100, 100}});
    // The band of a level segment is half open: around y 100 it takes in 92 to 107 and leaves out
    // 108. Each segment is tested by itself, not the bounding rectangle, so (50,50) misses the
    // bent connection although it lies inside its bounds. A single vertex has no segment and is
    // never hit.
    struct Case {
        const char* name;
        const NxConnection& connection;
        NxPoint point;
        bool hit;
    } cases[] = {
        {"flatInsideBand", flat, {150, 107}, true},
        {"flatBottomEdge", flat, {150, 108}, false},
        {"flatTopEdge", flat, {150, 92}, true},
        {"flatBeyondEnd", flat, {208, 100}, false},
        {"diagonalOnLine", diagonal, {150, 150}, true},
        {"diagonalNearUpperSide", diagonal, {156, 144}, true},
        {"diagonalAboveBand", diagonal, {160, 140}, false},
        {"risingOnLine", rising, {150, 150}, true},
        {"risingBelowBand", rising, {160, 170}, false},
        {"oneVertex", single, {100, 100}, false},
        {"secondSegment", bent, {50, 103}, true},
        {"cornerGap", bent, {50, 50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.connection.HitTest(c.point) != 0, c.hit) << c.name;

    // The vertex square is 10 wide and half open: around 100 it covers 95 to 104. The result is
    // the 1-based vertex number, or -1 when no vertex is hit or the list is empty.
    EXPECT_EQ(flat.HitTestVertex(95, 95), 1);
    EXPECT_EQ(flat.HitTestVertex(104, 104), 1);
    EXPECT_EQ(flat.HitTestVertex(105, 100), -1);
    EXPECT_EQ(flat.HitTestVertex(199, 100), 2);
    EXPECT_EQ(NxConnection().HitTestVertex(0, 0), -1);
}

TEST(NxConnection, BoundsGrowWithAMarginFromTheThirdPoint) {
    NxConnection connection;
    connection.AddVertex(0, 50);
    EXPECT_EQ(connection.GetRectBounding(), NxRect{});
    connection.AddVertex(200, 100);
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{0, 50, 200, 100}));
    connection.AddVertex(300, 40);
    // Only a side that the third point pushes outwards gets the margin of 2: the top goes to 40 -
    // 2 = 38 and the right to 300 + 2 = 302, while left and bottom stay as they were.
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{0, 38, 302, 100}));
    connection.RemoveLastVertex();
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{0, 50, 200, 100}));
    connection.MoveVertices(NxConnection::lastVertex, 10, 20);
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{0, 50, 210, 120}));
    connection.MoveVertices(NxConnection::allVertices, -10, 0);
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{-10, 50, 200, 120}));
    connection.Offset(500, 500);
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{-10, 50, 200, 120})) << "offset moves nothing";
    connection.RemoveLastVertex();
    connection.RemoveLastVertex();
    // Two vertices were left, so this third removal meets an empty list and must do nothing.
    connection.RemoveLastVertex();
    EXPECT_EQ(connection.GetVertexList().GetCount(), 0u);
}

TEST(NxConnection, OnlyBendPointsAlignToTheGrid) {
    NxFakeGraphicDocument doc;
    NxConnection two = MakeConnection(1, 1, 1, 2, {{13, 13}, {101, 203}});
    two.AlignToGrid(&doc);
    EXPECT_EQ(two.GetVertexList().PointAt(0), (NxPoint{13, 13}));
    EXPECT_TRUE(doc.repaints.empty());

    NxConnection three = MakeConnection(1, 1, 1, 2, {{13, 13}, {61, 77}, {101, 203}});
    three.AlignToGrid(&doc);
    EXPECT_EQ(three.GetVertexList().PointAt(0), (NxPoint{13, 13}));
    // Bend points go down to a multiple of 8, not to the nearest one: 61 becomes 56 and 77 becomes
    // 72. The two ends keep their off-grid coordinates.
    EXPECT_EQ(three.GetVertexList().PointAt(1), (NxPoint{56, 72}));
    EXPECT_EQ(three.GetVertexList().PointAt(2), (NxPoint{101, 203}));
    EXPECT_EQ(doc.repaints.size(), 2u);
}

TEST(NxConnection, SelectionPutsASquareOnEveryVertex) {
    NxConnection connection = MakeConnection(1, 1, 1, 2, {{0, 0}, {100, 0}, {100, 50}});
    connection.Select(1, nullptr);
    ASSERT_EQ(connection.GetSelectionHandles().GetCount(), 3u);
    EXPECT_EQ(connection.GetSelectionHandles().GetAt(2)->GetRectBounding(), (NxRect{95, 45, 105, 55}));
    EXPECT_EQ(connection.GetSelectionHandles().GetAt(2)->GetId(), 0);
    // The extent includes the selection squares, which reach 5 beyond the outermost vertices on
    // each side.
    EXPECT_EQ(connection.GetExtent(), (NxRect{-5, -5, 105, 55}));

    NxFakeGraphicDocument doc;
    connection.MoveVertex(2, 150, 0, &doc);
    EXPECT_EQ(connection.GetVertexList().PointAt(1), (NxPoint{150, 0}));
    EXPECT_EQ(connection.GetSelectionHandles().GetAt(1)->GetRectBounding(), (NxRect{145, -5, 155, 5}));
    // MoveVertex updates the vertex and its square but leaves the bounds as they were, so x 150 is
    // missing here. The 52 is the third point's 50 plus the margin of 2.
    EXPECT_EQ(connection.GetRectBounding(), (NxRect{0, 0, 100, 52})) << "the caller recalculates";
    // There is no ninth vertex: the call is ignored and the repaint count stays at the one from
    // the valid move.
    connection.MoveVertex(9, 0, 0, &doc);
    EXPECT_EQ(doc.repaints.size(), 1u);
}

TEST(NxConnection, ArrowHeadAndLabelFollowTheSegments) {
    // Angles are in degrees and the results are cut towards zero: 12 * cos 155 is -10.9 and
    // becomes -10, 12 * sin 155 is 5.07 and becomes 5. Added to the end point (200,100), the two
    // offsets give the arrow corners (190,105) and (190,95) below.
    EXPECT_EQ(NxConnection::PolarOffset(155, 12), (NxPoint{-10, 5}));
    EXPECT_EQ(NxConnection::PolarOffset(205, 12), (NxPoint{-10, -5}));

    NxConnection flat = MakeConnection(1, 1, 1, 2, {{100, 100}, {200, 100}});
    NxRecordingPainter painter;
    flat.Draw(painter, 1.0f, 0, 0, 1);
    EXPECT_EQ(painter.Calls(),
              (std::vector<std::string>{"Polyline (100,100) (200,100) pen 2/0x000000 rop 13",
                                        "Polygon (200,100) (190,105) (190,95) pen 1/0x000000 "
                                        "brush 0x7f7f7f rop 13"}));

    // The arrow head appears from zoom 0.15 and the pen becomes 2 wide from zoom 0.5; both limits
    // belong to the larger side.
    struct Case {
        const char* name;
        float zoom;
        size_t arrows;
        int width;
    } cases[] = {
        {"tenth", 0.1f, 0, 1}, {"arrowFrom", 0.15f, 1, 1}, {"thin", 0.49f, 1, 1}, {"thick", 0.5f, 1, 2}};
    for (const Case& c : cases) {
        NxRecordingPainter zoomed;
        flat.Draw(zoomed, c.zoom, 0, 0, 1);
        EXPECT_EQ(zoomed.Matching("Polygon").size(), c.arrows) << c.name;
        // Both searches must stop at the same place, which means that the first pen in the call
        // has exactly this width.
        EXPECT_EQ(zoomed.Calls()[0].find(" pen " + std::to_string(c.width) + "/"),
                  zoomed.Calls()[0].find(" pen "))
            << c.name;
    }

    // A FALSE connection going straight down puts its "F" box left of the start, centred.
    NxConnection down = MakeConnection(2, 3, 1, 2, {{100, 148}, {100, 300}});
    down.SetColor(0x0000FF);
    NxRect box;
    EXPECT_EQ(down.GetLabelRect(box), DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(box, (NxRect{80, 148, 100, 168}));
    NxRecordingPainter labelled;
    down.Draw(labelled, 1.0f, 0, 0, 1);
    EXPECT_EQ(labelled.Calls().back(),
              "DrawText \"F\" (80,148,100,168) 0x21 font -13/700/Arial color 0x0000ff bk 1");
    EXPECT_EQ(labelled.m_bkMode, OPAQUE) << "the background mode is restored";
}

// A connection with more bends than the drawing keeps on the stack draws every vertex, in order,
// at the zoom and origin.
TEST(NxConnection, EveryBendOfALongConnectionIsDrawn) {
    for (const int count : {3, 16, 17, 30}) {
        NxConnection connection = MakeConnection(1, 1, 1, 2, {});
        std::string expected = "Polyline";
        for (int i = 0; i < count; ++i) {
            // The offsets from the origin (50,60) are all even, so halving them is exact and no
            // rounding enters the expected text. Vertex 1 at (120,140), for example, is drawn at
            // (35,40).
            const NxPoint vertex{100 + 20 * i, i % 2 ? 140 : 100};
            connection.AddVertex(vertex.x, vertex.y);
            expected +=
                " (" + std::to_string((vertex.x - 50) / 2) + "," + std::to_string((vertex.y - 60) / 2) + ")";
        }
        connection.RecalcBounds();
        NxRecordingPainter painter;
        connection.Draw(painter, 0.5f, 50, 60, 1);
        ASSERT_FALSE(painter.Calls().empty()) << count;
        EXPECT_EQ(painter.Calls()[0], expected + " pen 2/0x000000 rop 13") << count << " vertices";
    }
}

// The 20 by 20 box touches the start point (100,100) on a side that the first segment does not
// enter, and the flags align the text towards that point. A rise of 1 over a run of 100 still
// counts as left, and the exact diagonal down to the right counts as right.
TEST(NxConnection, LabelBoxStaysAwayFromTheFirstSegment) {
    struct Case {
        const char* name;
        NxPoint second;
        NxRect box;
        uint32_t flags;
    } cases[] = {
        {"right", {200, 100}, {100, 80, 120, 100}, DT_SINGLELINE | DT_VCENTER},
        {"up", {100, 0}, {80, 80, 100, 100}, DT_SINGLELINE | DT_CENTER | DT_BOTTOM},
        {"left", {0, 100}, {80, 80, 100, 100}, DT_SINGLELINE | DT_RIGHT | DT_VCENTER},
        {"leftSlightlyUp", {0, 99}, {80, 80, 100, 100}, DT_SINGLELINE | DT_RIGHT | DT_VCENTER},
        {"down", {100, 200}, {80, 100, 100, 120}, DT_SINGLELINE | DT_CENTER},
        {"diagonalDownRight", {200, 200}, {100, 80, 120, 100}, DT_SINGLELINE | DT_VCENTER},
    };
    for (const Case& c : cases) {
        const NxConnection connection = MakeConnection(1, 2, 1, 2, {{100, 100}, c.second});
        NxRect box;
        EXPECT_EQ(connection.GetLabelRect(box), c.flags) << c.name;
        EXPECT_EQ(box, c.box) << c.name;
    }
}

TEST(NxConnection, UpdateRegionHoldsTheSegmentsArrowAndLabel) {
    NxRegion region;
    MakeConnection(1, 1, 1, 2, {{50, 50}}).GetUpdateRegion(region);
    EXPECT_TRUE(region.IsEmpty()) << "one vertex: the empty rectangle at it";

    NxConnection connection = MakeConnection(1, 2, 1, 2, {{100, 100}, {200, 100}, {200, 200}});
    connection.GetUpdateRegion(region);
    // Each segment's rectangle is grown by 2 on all sides, the arrow takes 25 around the end point
    // (200,200), and the label box comes last.
    EXPECT_EQ(region.GetRects(),
              (std::vector<NxRect>{
                  {98, 98, 202, 102}, {198, 98, 202, 202}, {175, 175, 225, 225}, {100, 80, 120, 100}}));
    connection.Select(1, nullptr);
    // The region is refilled rather than extended, so index 0 is the first segment again. Its
    // margin is now 6, which covers the selection squares that reach 5 out from a vertex.
    connection.GetUpdateRegion(region);
    EXPECT_EQ(region.GetRects()[0], (NxRect{94, 94, 206, 106}));
    connection.SetSourceKind(1);
    connection.GetUpdateRegion(region);
    EXPECT_EQ(region.GetRects().size(), 3u) << "no label for an action exit";
}

// Index -1 stretches a line from the last vertex to the cursor at (50,50). An end vertex gives one
// line to its only neighbour, and a bend gives two, one to each neighbour.
TEST(NxConnection, RubberBandDrawsWithTheInvertingPenAndRestoresIt) {
    NxConnection connection = MakeConnection(1, 1, 1, 2, {{0, 0}, {100, 0}, {100, 100}});
    connection.SetColor(0x0000FF);
    struct Case {
        const char* name;
        int index;
        std::vector<std::string> lines;
    } cases[] = {
        {"drawingNew", -1, {"Line (100,100)-(50,50)"}},
        {"first", 1, {"Line (50,50)-(100,0)"}},
        {"last", 3, {"Line (100,0)-(50,50)"}},
        {"bend", 2, {"Line (0,0)-(50,50)", "Line (50,50)-(100,100)"}},
    };
    for (const Case& c : cases) {
        NxRecordingPainter painter;
        connection.DrawRubberBand(c.index, 50, 50, 0xFFFFFF, painter, 1.0f, 0, 0);
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back(line + " pen 2/0x0000ff rop 10");
        EXPECT_EQ(painter.Calls(), expected) << c.name;
        EXPECT_EQ(painter.m_rop2, R2_COPYPEN) << c.name;
    }
}

TEST(NxConnection, ColourComesFromTheDefaultsOfItsSourceKind) {
    NxLumenDefaults defaults;
    defaults.m_crefActionConnection = 0x000001;
    defaults.m_crefTrueConnection = 0x000002;
    defaults.m_crefFalseConnection = 0x000003;
    defaults.m_crefScriptConnection = 0x000004;
    // Indexed by source kind. Kind 5 shares the action colour with kind 1, while kinds 0 and 6
    // have no default and keep the colour already set.
    const NxColorRef expected[] = {0x777777, 1, 2, 3, 4, 1, 0x777777};
    for (int kind = 0; kind <= 6; ++kind) {
        NxConnection connection = MakeConnection(1, kind, 1, 2, {{0, 0}, {1, 1}});
        connection.SetColor(0x777777);
        connection.SetPropertiesFromDefaults(defaults, nullptr);
        EXPECT_EQ(connection.GetColor(), expected[kind]) << "source kind " << kind;
    }
    NxLumenDefaults saved;
    NxConnection falseExit = MakeConnection(1, 3, 1, 2, {{0, 0}, {1, 1}});
    falseExit.SetColor(0xABCDEF);
    falseExit.SaveAsDefaults(saved);
    // Only the default that belongs to source kind 3 is written; the one for TRUE exits keeps its
    // initial 0.
    EXPECT_EQ(saved.m_crefFalseConnection, 0xABCDEFu);
    EXPECT_EQ(saved.m_crefTrueConnection, 0u);
}

namespace {

// Connection 5 from block 1 (condition TRUE exit) to block 2 (a condition) through three
// points, colour 0xFF.
NxConnection GoldenConnection() {
    NxConnection connection = MakeConnection(5, 2, 1, 2, {{10, 20}, {10, 60}, {90, 60}});
    connection.SetDestinationKind(2);
    connection.SetColor(0xFF);
    return connection;
}

// Classes and objects are numbered from one common counter, which is why the vertex class is 3 and
// the later vertices refer back to it. A connection's own fields come before those of its base
// classes. The buffer is static, so the reference handed out stays valid for the readers that work
// on it directly.
const NxGoldenBytes& ConnectionBytes() {
    static const NxGoldenBytes bytes = NxGoldenBytes()
                                           .NewClass(2, "NxConnection") // class 1, object 2
                                           .I32(2)
                                           .I32(2)
                                           .I32(1)
                                           .I32(2)
                                           .I32(2) // nVersion of the vertex list
                                           .U16(3)
                                           .NewClass(2, "NxConnectionVertex") // class 3, object 4
                                           .I32(10)
                                           .I32(20)
                                           .ClassRef(3) // object 5
                                           .I32(10)
                                           .I32(60)
                                           .ClassRef(3) // object 6
                                           .I32(90)
                                           .I32(60)
                                           .NewClass(2, "NxLumenGraphic")
                                           .NewClass(2, "NxLumenBaseGraphic")
                                           .I32(10) // the bounds, grown by the third point
                                           .I32(20)
                                           .I32(92)
                                           .I32(60)
                                           .U32(0xFF)
                                           .NewClass(2, "NxLumenObject")
                                           .Str("")
                                           .I32(5)
                                           .I32(0);
    return bytes;
}

} // namespace

TEST(NxConnection, ArchiveHasItsGoldenBytesAndACutArchiveFails) {
    NxConnection connection = GoldenConnection();
    // Selected on purpose: the bytes must still match, which shows that neither the selection nor
    // its squares are archived.
    connection.Select(1, nullptr);
    NxArchive out;
    out.WriteObject(&connection);
    EXPECT_EQ(out.GetBuffer(), ConnectionBytes().Get());

    NxArchive in(ConnectionBytes().Get());
    std::unique_ptr<NxConnection> loaded(in.ReadObjectAs<NxConnection>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded->GetSourceKind(), 2);
    EXPECT_EQ(loaded->GetDestinationKind(), 2);
    EXPECT_EQ(loaded->GetSourceBlockId(), 1);
    EXPECT_EQ(loaded->GetDestinationBlockId(), 2);
    ASSERT_EQ(loaded->GetVertexList().GetCount(), 3u);
    EXPECT_EQ(loaded->GetVertexList().PointAt(2), (NxPoint{90, 60}));
    EXPECT_FALSE(loaded->IsSelected());
    EXPECT_EQ(loaded->GetSelectionHandles().GetCount(), 0u);

    const std::vector<uint8_t>& bytes = ConnectionBytes().Get();
    // Every shorter length has to end in an exception, from the empty archive to one that lacks
    // only the last byte. The delete frees the object should a read return after all.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        NxArchive part(bytes.data(), cut);
        EXPECT_THROW(delete part.ReadObjectAs<NxConnection>(), NxArchiveException) << "cut at " << cut;
    }
}

TEST(NxConnection, DiagnosticDumpNestsTheVertexList) {
    NxConnection connection = GoldenConnection();
    std::ostringstream dump;
    {
        // Writing an object while this scope lives fills the dump stream; the inner braces end the
        // scope before the text is read.
        NxXmlDumpScope scope(dump);
        NxArchive out;
        out.WriteObject(&connection);
    }
    const std::string text = dump.str();
    // rfind with position 0 can match only at the very start, so this checks the prefix.
    EXPECT_EQ(text.rfind("<NxConnection>\n", 0), 0u) << text;
    const size_t list = text.find("<NxVertexList>");
    const size_t vertex = text.find("<NxConnectionVertex>");
    const size_t listEnd = text.find("</NxVertexList>");
    const size_t graphic = text.find("<NxLumenBaseGraphic>");
    ASSERT_NE(list, std::string::npos);
    EXPECT_LT(list, vertex);
    EXPECT_LT(vertex, listEnd);
    EXPECT_LT(listEnd, graphic);
    EXPECT_NE(text.find("<m_SourceKind>2</m_SourceKind>"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - std::string("</NxConnection>\n").size()), "</NxConnection>\n");
}
