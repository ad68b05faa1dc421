// How action and condition blocks draw: the calls on a recording painter for each look (normal,
// far out, debugger position, dragged, selected), the clipping of a condition's name, and
// pixels on an image through the QPainter painter.

#include "charts/CChartDoc.h"
#include "charts/ChartsTestSupport.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/gdi/NxQtPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Red sits in the low byte of a colour value, so this one appears as 0xffc080 in the recorded
// calls.
constexpr NxColorRef kBlue = NxRGB(128, 192, 255);
// The average with black halves each channel; outlines are expected in this darker shade.
const std::string kHalfBlue = NxRecordingPainter::Hex(AverageColor(kBlue, 0));

// Each call gets a new painter, so the result holds the calls of one drawing and nothing from an
// earlier look.
std::vector<std::string> Drawn(NxInstructionBlock& block, float zoom, int showBlockIds = 1) {
    NxRecordingPainter painter;
    block.Draw(painter, zoom, 0, 0, showBlockIds);
    return painter.Calls();
}

// Goes channel by channel because the byte orders differ: a QRgb has blue in the low byte, where
// NxColorRef has red.
QRgb Rgb(NxColorRef color) {
    return qRgb(NxRedOf(color), NxGreenOf(color), NxBlueOf(color));
}

} // namespace

// The rectangle is drawn first, since its fill would cover the texts. It reaches 97 and 49 because
// the right and bottom edges are exclusive, which puts the outline on 96 and 48.
TEST(BlockDrawing, ActionBlockDrawsItsRectangleNameAndNumber) {
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(7, {0, 0, 96, 48}, kBlue);
    block->SetName("Fill");
    EXPECT_EQ(Drawn(*block, 1.0f),
              (std::vector<std::string>{
                  "Rectangle (0,0,97,49) pen 1/" + kHalfBlue + " brush 0xffc080 rop 13",
                  "DrawText \"Fill\" (1,1,95,47) 0x825 font -12/700/Arial color 0x000000 bk 1",
                  "DrawText \"7\" (3,3,96,48) 0x20 font -8/700/Arial color 0x000000 bk 1",
              }));
    // Numbers from zoom 0.5 on, 4 pixels high there; none at 0.49 or when switched off.
    EXPECT_EQ(Drawn(*block, 0.5f).back(),
              "DrawText \"7\" (2,2,48,24) 0x20 font -4/700/Arial color 0x000000 bk 1");
    // The two remaining calls are the rectangle and the name.
    EXPECT_EQ(Drawn(*block, 0.49f).size(), 2u);
    EXPECT_EQ(Drawn(*block, 1.0f, 0).size(), 2u);
}

// At zoom 0.05 the 960 by 480 block shrinks to 48 by 24, drawn to 49 and 25, and its brush takes
// the pen's colour. At 0.1 it is 96 by 48 and has its own fill again, so the switch lies above
// 0.05 and no higher than 0.1.
TEST(BlockDrawing, FarOutTheActionBlockFillsWithItsHalfColour) {
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(7, {0, 0, 960, 480}, kBlue);
    EXPECT_EQ(Drawn(*block, 0.05f).front(),
              "Rectangle (0,0,49,25) pen 1/" + kHalfBlue + " brush " + kHalfBlue + " rop 13");
    EXPECT_EQ(Drawn(*block, 0.1f).front(),
              "Rectangle (0,0,97,49) pen 1/" + kHalfBlue + " brush 0xffc080 rop 13");
}

// Odd sizes have no exact middle, so opposite corners round in opposite directions. With width 97
// the top corner is at 48 and the bottom one at 49; with height 49 the right corner is at 24 and
// the left one at 25.
TEST(BlockDrawing, ConditionBlockIsTheDiamondThroughItsSideMidpoints) {
    struct Case {
        const char* name;
        NxRect rect;
        const char* polygon;
    } cases[] = {
        {"even", {0, 0, 96, 48}, "Polygon (48,0) (96,24) (48,48) (0,24)"},
        {"odd", {0, 0, 97, 49}, "Polygon (48,0) (97,24) (49,49) (0,25)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(2, c.rect, 0xC0FF80);
        block->SetName("");
        EXPECT_EQ(Drawn(*block, 1.0f, 0).front(), std::string(c.polygon) + " pen 1/" +
                                                      NxRecordingPainter::Hex(AverageColor(0xC0FF80, 0)) +
                                                      " brush 0xc0ff80 rop 13")
            << c.name;
    }
}

// The clip shape is the diamond drawn 2 units inside the block: for 96 by 64 the top corner moves
// from (48,0) to (48,2). The very large ClipRect at the end lifts the clipping again, or later
// drawing would stay cut to this diamond.
TEST(BlockDrawing, ConditionNameIsClippedToTheDiamondOnTheScreenOnly) {
    std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(2, {0, 0, 96, 64});
    block->SetName("Level");
    NxRecordingPainter screen;
    block->DrawContents(screen, 1.0f, 0, 0);
    EXPECT_EQ(screen.Calls(),
              (std::vector<std::string>{
                  "ClipPolygon (48,2) (94,32) (48,62) (2,32)",
                  "DrawText \"Level\" (2,2,94,62) 0x825 font -12/700/Arial color 0x000000 bk 1",
                  "ClipRect (-100000,-100000,100000,100000)"}));
    NxRecordingPainter printer;
    // The same block on a printing painter must issue neither the polygon clip nor the call that
    // lifts it.
    printer.m_bPrinting = true;
    block->DrawContents(printer, 1.0f, 0, 0);
    EXPECT_EQ(printer.Matching("Clip").size(), 0u);
}

TEST(BlockDrawing, LongNamesWrapAndCentreInTheTextBox) {
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
    block->SetName("Fill the tank\nslowly");
    NxRecordingPainter painter;
    // The widest line is 78 units, so it starts at 1 + (94 - 78) / 2 = 9 and ends at 87. The two
    // lines are 24 units high, which centres them between 12 and 36 in a block of height 48.
    block->DrawContents(painter, 1.0f, 0, 0);
    // Two lines of 12 units; the widest ("Fill the tank", 13 x 6) is centred in the 94 wide box.
    EXPECT_EQ(painter.Calls(),
              (std::vector<std::string>{"DrawText \"Fill the tank\nslowly\" (9,12,87,36) 0x811 "
                                        "font -12/700/Arial color 0x000000 bk 1"}));
}

TEST(BlockDrawing, DebuggerPositionIsAHatchedFrameInThePulsingColour) {
    ChartsApp app;
    CChartDoc chart(3);
    chart.SetChartStatus(0x5);
    // MakeBlock gives its blocks the owner chart 3, so the chart has to be registered under that
    // id for the block to find its status.
    app.charts[3] = &chart;
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(7, {0, 0, 96, 48}, kBlue);
    block->SetName("Fill");
    block->SetIsCurrentBlock(1);
    NxRecordingPainter painter;
    block->Draw(painter, 1.0f, 0, 0, 0);
    // The frame is drawn one unit further in than the usual rectangle, to make room for the pen of
    // width 3. The name is drawn with an opaque background, so the hatching does not run through
    // the letters.
    EXPECT_EQ(painter.Calls(),
              (std::vector<std::string>{
                  "Rectangle (1,1,96,48) pen 3/0x009000 brush hatch5/0x000000 rop 13",
                  "DrawText \"Fill\" (1,1,95,47) 0x825 font -12/700/Arial color 0x000000 bk 2"}));
    EXPECT_EQ(painter.m_bkColor, 0xFFFFFFu);
    EXPECT_EQ(painter.m_bkMode, OPAQUE);
}

TEST(BlockDrawing, DraggedOutlineAndSelectionFrame) {
    std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(2, {0, 0, 96, 48});
    NxRecordingPainter painter;
    block->DrawOutline(painter, 1.0f, 0, 0);
    EXPECT_EQ(painter.Calls(),
              (std::vector<std::string>{"Polygon (48,0) (96,24) (48,48) (0,24) pen 1/0x000000 "
                                        "brush 0xffffff rop 10"}));
    // Dragging draws with another raster mode; it must be put back to copying, or the next shapes
    // would be drawn with it too.
    EXPECT_EQ(painter.m_rop2, R2_COPYPEN);

    block->SetName("");
    block->Select(1, nullptr);
    const std::vector<std::string> calls = Drawn(*block, 1.0f, 0);
    // Shape, name (clipped), the frame, eight squares.
    ASSERT_EQ(calls.size(), 5u + 16);
    EXPECT_EQ(calls[4], "Rectangle (0,0,97,49) pen 1/" +
                            NxRecordingPainter::Hex(NxGetSysColor(COLOR_HIGHLIGHT)) + " brush null rop 13");
}

// The clip box starts at 500 and the block ends at 96, so shape, name and number are skipped. The
// breakpoint frames surround the drawn rectangle at distances of 3, 4 and 5: its right edge 97
// becomes 100, 101 and 102.
TEST(BlockDrawing, BlocksOutsideTheClipBoxDrawOnlyTheirBreakpoint) {
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(7, {0, 0, 96, 48});
    block->SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
    NxRecordingPainter painter;
    painter.m_clipBox = {500, 500, 600, 600};
    block->Draw(painter, 1.0f, 0, 0, 1);
    EXPECT_EQ(painter.Calls(), (std::vector<std::string>{"FrameRect (-3,-3,100,52) 0x0000ff",
                                                         "FrameRect (-4,-4,101,53) 0x0000ff",
                                                         "FrameRect (-5,-5,102,54) 0x0000ff"}));
}

TEST(BlockDrawing, PixelsOfBlocksOnAnImage) {
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is destroyed at the end of this inner scope, so drawing on the image has
        // ended before its pixels are read.
        QPainter qpainter(&image);
        NxQtPainter painter(qpainter);
        std::unique_ptr<NxActionBlock> action = MakeBlock<NxActionBlock>(1, {10, 10, 106, 58}, kBlue);
        action->SetName("");
        action->Draw(painter, 1.0f, 0, 0, 0);
        std::unique_ptr<NxConditionBlock> condition =
            MakeBlock<NxConditionBlock>(2, {120, 10, 216, 58}, 0xC0FF80);
        condition->SetName("");
        condition->Draw(painter, 1.0f, 0, 0, 0);
    }
    // The point (58,34) is the centre of the action block: half of 10 + 106 and half of 10 + 58.
    EXPECT_EQ(image.pixel(58, 34), Rgb(kBlue));
    EXPECT_EQ(image.pixel(10, 10), Rgb(AverageColor(kBlue, 0)));
    EXPECT_EQ(image.pixel(106, 34), Rgb(AverageColor(kBlue, 0))) << "the right edge is outlined";
    EXPECT_EQ(image.pixel(107, 34), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(168, 34), Rgb(0xC0FF80));
    // The point lies inside the condition block's rectangle, 3 units from its corner, so a fill of
    // the whole rectangle would colour it.
    EXPECT_EQ(image.pixel(123, 13), qRgb(255, 255, 255)) << "outside the diamond";
}
