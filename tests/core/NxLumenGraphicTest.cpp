// The chart graphic base: rectangle and grab squares, extent and hit test, the selection
// protocol with working copies, grid alignment and dots, the colour dialog, and the archive
// form of the two base classes.

#include "core/NxLumenGraphic.h"
#include "application/NxLumenApp.h"
#include "core/NxGoldenBytes.h"
#include "core/NxGrid.h"
#include "core/NxSelectionHandle.h"
#include "fakes/NxFakeChartUiHooks.h"
#include "fakes/NxFakeGraphicDocument.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/archive/NxArchive.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<NxLumenGraphic> Graphic(int id, NxRect rect) {
    auto graphic = std::make_unique<NxLumenGraphic>(rect);
    graphic->SetId(id);
    return graphic;
}

// Copies ids and rectangles out in list order, so comparisons also check the order, and a result
// stays valid after the graphic rebuilds or drops its squares.
std::vector<std::pair<int, NxRect>> Handles(const NxLumenGraphic& graphic) {
    std::vector<std::pair<int, NxRect>> handles;
    const NxLumenGraphic::HandleList& list = graphic.GetSelectionHandles();
    for (size_t i = 0; i < list.GetCount(); ++i)
        handles.emplace_back(list.GetAt(i)->GetId(), list.GetAt(i)->GetRectBounding());
    return handles;
}

} // namespace

TEST(NxLumenGraphic, SetRectNormalisesAndSelectionBuildsEightCentredSquares) {
    NxLumenGraphic graphic;
    // Left and right as well as top and bottom are given the wrong way round, and each pair is
    // swapped on its own.
    graphic.SetRect(100, 50, 20, 10);
    EXPECT_EQ(graphic.GetRectBounding(), (NxRect{20, 10, 100, 50}));

    graphic.SetRect(0, 0, 97, 49);
    // Without a document, selecting just builds the squares; there is no working copy and no
    // repaint. Corners are numbered 1 to 4 clockwise from the top left, edge middles 5 to 8 from
    // the top. The list runs clockwise with the two kinds alternating, so its order is not that of
    // the numbers. Each square reaches 5 units either way from its centre: 48 gives 43 to 53.
    graphic.Select(1, nullptr);
    // Odd sizes: the middle squares sit at left + 48 and top + 24.
    const std::vector<std::pair<int, NxRect>> expected = {
        {1, {-5, -5, 5, 5}},    {5, {43, -5, 53, 5}},  {2, {92, -5, 102, 5}}, {6, {92, 19, 102, 29}},
        {3, {92, 44, 102, 54}}, {7, {43, 44, 53, 54}}, {4, {-5, 44, 5, 54}},  {8, {-5, 19, 5, 29}},
    };
    EXPECT_EQ(Handles(graphic), expected);

    graphic.SetRect(0, 0, 10, 10); // a selected graphic rebuilds its squares
    // Index 2 is the top right corner. With the edge now at 10, its square runs from 5 to 15.
    EXPECT_EQ(Handles(graphic)[2].second, (NxRect{5, -5, 15, 5}));
    graphic.Offset(10, 20);
    EXPECT_EQ(graphic.GetRectBounding(), (NxRect{10, 20, 20, 30}));
    EXPECT_EQ(Handles(graphic)[0].second, (NxRect{5, 15, 15, 25}));
}

// Each graphic has to own its squares. If a copy shared them, moving or deselecting it would
// disturb the original, so the original's squares are compared again after both copies have
// changed.
TEST(NxLumenGraphic, CopiesAndAssignmentsHoldGrabSquaresOfTheirOwn) {
    NxLumenGraphic graphic({0, 0, 96, 48});
    graphic.Select(1, nullptr);
    const std::vector<std::pair<int, NxRect>> squares = Handles(graphic);
    NxLumenGraphic copy(graphic);
    NxLumenGraphic assigned;
    assigned = graphic;
    EXPECT_EQ(Handles(copy), squares);
    EXPECT_EQ(Handles(assigned), squares);

    copy.Offset(10, 20);
    assigned.SetRect(0, 0, 10, 10);
    EXPECT_EQ(Handles(copy)[0].second, (NxRect{5, 15, 15, 25}));
    EXPECT_EQ(Handles(assigned)[2].second, (NxRect{5, -5, 15, 5}));
    // Dropping the squares of the assigned graphic must leave those of its source in place.
    assigned.Select(0, nullptr);
    EXPECT_TRUE(Handles(assigned).empty());
    EXPECT_EQ(Handles(graphic), squares);
    EXPECT_EQ(graphic.GetExtent(), (NxRect{-5, -5, 101, 53}));
}

TEST(NxLumenGraphic, SelectedExtentReachesOverTheCornerSquaresAndHitTestsUseIt) {
    NxLumenGraphic graphic({0, 0, 96, 48});
    EXPECT_EQ(graphic.GetExtent(), (NxRect{0, 0, 96, 48}));
    // The right and bottom edges lie outside the rectangle, as in GDI, while the left and top
    // edges are inside.
    EXPECT_FALSE(graphic.HitTest({96, 10}));
    EXPECT_FALSE(graphic.HitTest({10, 48}));
    EXPECT_TRUE(graphic.HitTest({0, 0}));
    graphic.Select(1, nullptr);
    // The corner squares add 5 units on each side, so 96 by 48 grows to run from -5 to 101 and 53.
    // Point (100, 52) is now a hit, and x = 101 is the first miss.
    EXPECT_EQ(graphic.GetExtent(), (NxRect{-5, -5, 101, 53}));
    EXPECT_TRUE(graphic.HitTest({100, 52}));
    EXPECT_FALSE(graphic.HitTest({101, 10}));
}

TEST(NxLumenGraphic, SelectAddsAWorkingCopyAndDeselectRemovesIt) {
    NxFakeGraphicDocument doc;
    std::unique_ptr<NxLumenGraphic> master = Graphic(4, {0, 0, 96, 48});
    // Selecting through a document marks the master as selected and also puts a separate copy with
    // the same id into the document's selection. The copy comes with its own eight squares.
    master->Select(1, &doc);
    ASSERT_EQ(doc.selection->GetCount(), 1u);
    NxLumenGraphic* copy = doc.selection->GetHead();
    EXPECT_NE(copy, master.get());
    EXPECT_EQ(copy->GetId(), 4);
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetSelectionHandles().GetCount(), 8u);
    ASSERT_EQ(doc.repaints.size(), 1u);
    // The selected extent (-5, -5, 101, 53) widened by 16 on each side.
    EXPECT_EQ(doc.repaints[0], (std::vector<NxRect>{{-21, -21, 117, 69}}));

    master->Select(1, &doc); // already selected: nothing
    EXPECT_EQ(doc.selection->GetCount(), 1u);
    EXPECT_EQ(doc.repaints.size(), 1u);

    // The area to repaint has to be taken while the squares still exist. Afterwards the extent
    // shrinks to the bare rectangle, and remains of the squares would stay on screen.
    master->Select(0, &doc);
    EXPECT_TRUE(doc.selection->IsEmpty());
    EXPECT_FALSE(master->IsSelected());
    EXPECT_EQ(master->GetSelectionHandles().GetCount(), 0u);
    // The repaint covers the area the squares covered.
    EXPECT_EQ(doc.repaints.back(), (std::vector<NxRect>{{-21, -21, 117, 69}}));
    master->Select(0, &doc); // already deselected: nothing
    EXPECT_EQ(doc.repaints.size(), 2u);
}

TEST(NxLumenGraphic, DeselectingTheWorkingCopyItselfLeavesItAliveForItsCaller) {
    NxFakeGraphicDocument doc;
    // The master is a temporary that is gone after this statement. The working copy belongs to the
    // document's selection and does not need it.
    Graphic(7, {0, 0, 10, 10})->Select(1, &doc);
    NxLumenGraphic* workingCopy = doc.selection->GetHead();
    // The object takes itself out of the list here. Were the list to delete it, the rest of its
    // own Select call would run on freed memory, so removal hands ownership to the caller.
    workingCopy->Select(0, &doc);
    EXPECT_TRUE(doc.selection->IsEmpty());
    std::unique_ptr<NxLumenGraphic> owned(workingCopy); // still alive: the caller deletes it
    EXPECT_EQ(owned->GetId(), 7);
    EXPECT_FALSE(owned->IsSelected());
}

TEST(NxLumenGraphic, BandSelectionNeedsBothCornersInsideTheBand) {
    // The band follows the same edge rule as a hit test. The graphic's right edge is at 100, so a
    // band ending at 100 misses that corner and one ending at 101 holds it. The top edge may
    // coincide with the band's, since 0 counts as inside.
    struct Case {
        const char* name;
        NxRect band;
        bool selected;
    } cases[] = {
        {"holdsBoth", {0, 0, 101, 51}, true},
        {"rightEdgeOnBandEdge", {0, 0, 100, 60}, false},
        {"bottomEdgeOnBandEdge", {0, 0, 120, 50}, false},
        {"topLeftOutside", {11, 0, 120, 60}, false},
    };
    for (const Case& c : cases) {
        NxLumenGraphic graphic({10, 0, 100, 50});
        graphic.SelectIfInside(c.band, nullptr);
        EXPECT_EQ(graphic.IsSelected() != 0, c.selected) << c.name;
    }
}

TEST(NxLumenGraphic, AlignToGridMovesTheCornerAndReroutesOnlyTheDocumentsOwnWorkingCopy) {
    NxFakeGraphicDocument doc;
    std::unique_ptr<NxLumenGraphic> master = Graphic(3, {13, -13, 109, 35});
    master->AlignToGrid(&doc);
    // The corner moves toward zero to a multiple of 8, from (13, -13) to (8, -8). The whole
    // rectangle shifts by (-5, 5), so its size of 96 by 48 is kept.
    EXPECT_EQ(master->GetRectBounding(), (NxRect{8, -8, 104, 40}));
    EXPECT_EQ(doc.repaints.size(), 2u);
    EXPECT_TRUE(doc.reroutes.empty()); // not the document's working copy

    doc.repaints.clear();
    master->AlignToGrid(&doc); // already on the grid: no repaint
    EXPECT_TRUE(doc.repaints.empty());

    // Set before selecting, so the working copy starts from this unaligned rectangle and has
    // something to move.
    master->SetRect(17, 3, 41, 19);
    master->Select(1, &doc);
    NxLumenGraphic* workingCopy = doc.selection->GetHead();
    // The document is asked to reroute only for the object that sits in its own selection. The
    // master carries the same id 3, yet caused no reroute above, so the id alone does not decide.
    workingCopy->AlignToGrid(&doc);
    ASSERT_EQ(doc.reroutes.size(), 1u);
    EXPECT_EQ(doc.reroutes[0].blockId, 3);
    // The document gets both the place left and the place taken. The corner (17, 3) goes to (16,
    // 0), so the rectangle shifts by (-1, -3).
    EXPECT_EQ(doc.reroutes[0].oldRect, (NxRect{17, 3, 41, 19}));
    EXPECT_EQ(doc.reroutes[0].newRect, (NxRect{16, 0, 40, 16}));
    EXPECT_EQ(workingCopy->GetRectBounding(), (NxRect{16, 0, 40, 16}));
}

TEST(NxGrid, DotsEverySixteenUnitsFromTheClipBoxMovedTowardZero) {
    NxGrid grid;
    grid.SetColor(0x808080);
    NxRecordingPainter painter;
    // The device clip box (0, 0, 40, 40) seen from the origin (-20, -20): logical -20 to 20.
    painter.m_clipBox = {0, 0, 40, 40};
    // A new grid starts out invisible, so this first call must leave the painter untouched.
    grid.Draw(painter, 1.0f, -20, -20, 0);
    EXPECT_TRUE(painter.Calls().empty()) << "an invisible grid draws nothing";

    grid.SetVisible(1);
    grid.Draw(painter, 1.0f, -20, -20, 0);
    // Logical -16, 0 and 16 (right and bottom edges included) on the device.
    std::vector<std::string> expected;
    // Device position is logical position minus the origin: -16 + 20 = 4, 0 + 20 = 20 and 16 + 20
    // = 36. The first dot is at -16 because -20 is cut toward zero to a multiple of 16. Dots are
    // expected row by row.
    for (int y : {4, 20, 36})
        for (int x : {4, 20, 36})
            expected.push_back("SetPixel (" + std::to_string(x) + "," + std::to_string(y) + ") 0x808080");
    EXPECT_EQ(painter.Calls(), expected);

    // Negative values go toward zero as well: -13 becomes -8, where rounding down would give -16.
    EXPECT_EQ(NxGrid::AlignTo8(NxPoint{13, -13}), (NxPoint{8, -8}));
    // Sizes use steps of 16, not the 8 used for points: 100 becomes 96, and 15 becomes 0.
    EXPECT_EQ(NxGrid::AlignSize({100, 15}), (NxSize{96, 0}));
}

TEST(NxLumenGraphic, SelectionDrawsAFrameInTheHighlightColourAndTheSquares) {
    NxLumenGraphic graphic({0, 0, 20, 10});
    graphic.Select(1, nullptr);
    NxRecordingPainter painter;
    graphic.DrawSelection(painter, 1.0f, 0, 0, 1);
    const std::string highlight = NxRecordingPainter::Hex(NxGetSysColor(COLOR_HIGHLIGHT));
    // One frame, then a fill and an outline for each of the eight squares. The pairs take up calls
    // 1 to 16, so the last square drawn is at 15 and 16.
    ASSERT_EQ(painter.Calls().size(), 1u + 2 * 8);
    // GDI's Rectangle leaves out its right and bottom edges, so 21 and 11 are passed to put the
    // frame on x = 20 and y = 10.
    EXPECT_EQ(painter.Calls()[0], "Rectangle (0,0,21,11) pen 1/" + highlight + " brush null rop 13");
    // The last square drawn is the head of the list (handle 1), drawn from the tail; its
    // logical (-5, -5, 5, 5) maps to the device as (-4, -4, 5, 5).
    EXPECT_EQ(painter.Calls()[15], "FillRect (-4,-4,5,5) " + highlight);
    EXPECT_EQ(painter.Calls()[16], "FrameRect (-4,-4,5,5) " + NxRecordingPainter::Hex(0xFFFFFF));
    EXPECT_EQ(painter.m_pen, NxPen{}) << "the pen is restored";

    painter.Clear();
    painter.m_clipBox = {200, 200, 300, 300};
    graphic.DrawSelection(painter, 1.0f, 0, 0, 0);
    EXPECT_TRUE(painter.Calls().empty()) << "squares outside the clip box are skipped";
}

TEST(NxLumenBaseGraphic, ColourDialogStoresTheColourAndSavesTheCustomColours) {
    NxLumenApp app;
    // The fake answers 0 until told otherwise, which plays a user who cancels the dialog.
    auto& hooks = app.GetUiHooks().SetCharts(std::make_unique<NxFakeChartUiHooks>());
    NxFakeGraphicDocument doc;
    NxLumenGraphic graphic({0, 0, 10, 10});
    graphic.SetColor(0x123456);

    // A cancelled dialog must leave no trace: same colour, no repaint, and not even the settings
    // key created.
    EXPECT_EQ(graphic.ChooseColor(&doc), 0);
    EXPECT_EQ(graphic.GetColor(), 0x123456u);
    EXPECT_TRUE(doc.repaints.empty());
    EXPECT_FALSE(app.GetSettings().OpenKey("Software\\Velkor\\Zel Control\\Custom Colors"));

    hooks.colorAnswer = 1;
    hooks.chosenColor = 0x00FF00;
    hooks.chosenCustomColor0 = 0x0000AA;
    EXPECT_EQ(graphic.ChooseColor(&doc), 1);
    // 1193046 is 0x123456 in decimal, so the dialog was opened with the colour the graphic had
    // before the choice.
    EXPECT_EQ(hooks.calls.back(), "color 1193046");
    EXPECT_EQ(graphic.GetColor(), 0x00FF00u);
    EXPECT_EQ(app.GetCustomColors()[0], 0x0000AAu);
    // Reads the key back in lower case, so key names must be matched without regard to case.
    EXPECT_EQ(
        app.GetSettings().GetDword("software\\velkor\\zel control\\custom colors", "Custom Color 00", 0),
        0x0000AAu);
    // The dialog changed just the first custom colour, but entries up to the sixteenth are
    // written, untouched ones with their default white.
    EXPECT_EQ(
        app.GetSettings().GetDword("Software\\Velkor\\Zel Control\\Custom Colors", "Custom Color 15", 0),
        0xFFFFFFu);
    EXPECT_EQ(doc.repaints.size(), 1u);
}

TEST(NxLumenApp, CustomColoursLoadWhatExistsAndKeepTheRest) {
    NxLumenApp app;
    // Entries 3 and 5 exist and 4 does not, so a loader that stopped at the first missing value
    // would fail on entry 5.
    app.GetSettings().WriteDword("Software\\Velkor\\Zel Control\\Custom Colors", "Custom Color 03", 0x00FF00);
    app.GetSettings().WriteDword("Software\\Velkor\\Zel Control\\Custom Colors", "Custom Color 05", 0x0000FF);
    app.LoadCustomColors();
    EXPECT_EQ(app.GetCustomColors()[3], 0x00FF00u);
    EXPECT_EQ(app.GetCustomColors()[4], 0xFFFFFFu);
    EXPECT_EQ(app.GetCustomColors()[5], 0x0000FFu);
    // Saving writes all 16 colours, including those that had no stored value when they were
    // loaded.
    EXPECT_EQ(app.SaveCustomColors(), 1);
    EXPECT_EQ(app.GetSettings().EnumerateValues("Software\\Velkor\\Zel Control\\Custom Colors").size(), 16u);
}

namespace {

// A graphic named "Pump", id 6, rectangle (-3, 2, 40, 50), colour 0x80C0FF, with the class
// records of the object and its two bases.
const NxGoldenBytes& GraphicBytes() {
    // Class records are nested from the derived class to its base, each ahead of that class's own
    // fields. The record of NxLumenGraphic is followed directly by its base's, since it adds no
    // fields of its own. The array is built once, so the returned reference stays valid for the
    // whole run.
    static const NxGoldenBytes bytes = NxGoldenBytes()
                                           .NewClass(2, "NxLumenGraphic")
                                           .NewClass(2, "NxLumenBaseGraphic")
                                           .I32(-3)
                                           .I32(2)
                                           .I32(40)
                                           .I32(50)
                                           .U32(0x80C0FF)
                                           .NewClass(2, "NxLumenObject")
                                           .Str("Pump")
                                           .I32(6)
                                           .I32(0);
    return bytes;
}

} // namespace

TEST(NxLumenGraphic, ArchiveHasItsGoldenBytesAndLoadsUnselected) {
    std::unique_ptr<NxLumenGraphic> graphic = Graphic(6, {-3, 2, 40, 50});
    graphic->SetName("Pump");
    graphic->SetColor(0x80C0FF);
    // Selected on purpose before writing: the bytes must come out the same, which shows that
    // neither the selection nor the squares are stored.
    graphic->Select(1, nullptr);
    NxArchive out;
    out.WriteObject(graphic.get());
    EXPECT_EQ(out.GetBuffer(), GraphicBytes().Get());

    NxArchive in(GraphicBytes().Get());
    std::unique_ptr<NxLumenGraphic> loaded(in.ReadObjectAs<NxLumenGraphic>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded->GetName(), "Pump");
    EXPECT_EQ(loaded->GetId(), 6);
    EXPECT_EQ(loaded->GetRectBounding(), (NxRect{-3, 2, 40, 50}));
    EXPECT_EQ(loaded->GetColor(), 0x80C0FFu);
    EXPECT_FALSE(loaded->IsSelected());
    // With no squares the extent is the bare rectangle, so loading has not left any behind.
    EXPECT_EQ(loaded->GetExtent(), loaded->GetRectBounding());

    // A coordinate far outside any chart is damage, as a short archive is.
    NxGoldenBytes far;
    far.NewClass(2, "NxLumenGraphic").NewClass(2, "NxLumenBaseGraphic").I32(0).I32(0).I32(1 << 30).I32(10);
    NxArchive farIn(far.Get());
    // ReadObjectAs hands over an object that the caller must delete. The delete matters when the
    // expected exception does not come, so a failing test leaks nothing.
    EXPECT_THROW(delete farIn.ReadObjectAs<NxLumenGraphic>(), NxArchiveException);

    const std::vector<uint8_t>& bytes = GraphicBytes().Get();
    // Tries each shorter length from 0 to one byte less than the whole, so a cut inside a class
    // record, a string or a number has to throw too. The full length is left out because it loads.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        NxArchive short_(bytes.data(), cut);
        EXPECT_THROW(delete short_.ReadObjectAs<NxLumenGraphic>(), NxArchiveException) << "cut at " << cut;
    }
}
