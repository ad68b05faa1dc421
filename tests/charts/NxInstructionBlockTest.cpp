// The instruction block: its archive form, the owner taken from a subroutine document, the
// debugger's pulse, connection points, names, breakpoint and continue counts, the reference
// walk, and the instruction-list tab.

#include "charts/CChartDoc.h"
#include "charts/ChartsTestSupport.h"
#include "core/NxGoldenBytes.h"
#include "fakes/ChartProcessState.h"
#include "fakes/NxFakeArchiveDocument.h"
#include "fakes/NxRecordingPainter.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxGdiArchive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds one action block and, by hand, the bytes of its archive, and the first tests hold the two
// against each other in both directions: writing the block must give the bytes, and reading the
// bytes must give the block. The later tests drive single blocks and compare return values or the
// texts collected by a recording painter, the UI hooks and the usage list. Blocks find their chart
// through the application by owner id, so tests that need a chart register it there first. Storing
// and loading also touch process-wide state, the block default font, which is why those tests open
// a state scope before anything else.
NxLogFont Courier() {
    NxLogFont font = NxLumenDefaults::FactoryFont();
    font.lfHeight = -11;
    std::strcpy(font.lfFaceName, "Courier");
    return font;
}

// Action block 7 "Fill" at (8, 16, 104, 64), colour 0xFFC080, name font Courier -11 in blue,
// centred, exit used, two continue blocks pointing at it, owned by chart 5; two actions
// without operands (ids 101 "a" and -4 "call").
std::unique_ptr<NxActionBlock> GoldenBlock() {
    // The name font, its colour and the justification land in the instruction-block part of the
    // archive, while the rectangle and the last argument, the block colour, land in the graphic
    // part near its end.
    auto block = std::make_unique<NxActionBlock>(NxRect{8, 16, 104, 64}, Courier(), 0xFF0000, 1, 0xFFC080);
    block->SetId(7);
    block->SetName("Fill");
    block->SetOwnerId(5);
    block->SetExit(1);
    block->AddContinueBlockRef();
    block->AddContinueBlockRef();
    // Two actions are needed, not one: the first makes the archive write the class names, the
    // second makes it refer back to them.
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(101, "a"));
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(-4, "call"));
    return block;
}

// Returns the same object it was given, so a call can stand inside a chain. The font goes in as
// its plain bytes with no length in front.
NxGoldenBytes& AppendFont(NxGoldenBytes& bytes, const NxLogFont& font) {
    const NxLogFontBytes raw = NxLogFontToBytes(font);
    return bytes.Raw(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

// Classes and objects share one running number, counted from 1 in the order they first appear. A
// class is written by name once and by number afterwards, so the second action refers to 4 and 6.
// Adding a class or object ahead of the first action shifts both numbers. Fields of a derived
// class come before the part of its base class.
NxGoldenBytes GoldenBytes(const NxLogFont& blockDefaultFont) {
    NxGoldenBytes bytes;
    bytes
        .NewClass(2, "NxActionBlock")       // class 1, object 2
        .I32(1)                             // exit used
        .NewClass(2, "NxInstructionBlock"); // class 3
    // The block's own name font comes first, then the process-wide block default font, which is a
    // parameter because the tests store and load different ones.
    AppendFont(bytes, Courier());
    AppendFont(bytes, blockDefaultFont);
    // Each list is a version followed by a 16-bit count: 2 for the instruction list, 0 for the
    // operands of either action.
    bytes
        .U32(0xFF0000) // font colour
        .I32(1)        // centred
        .U16(0)        // breakpoint words, never kept
        .U16(0)
        .U16(2) // continue blocks
        .I32(5) // owner
        .I32(1) // a chart
        .I32(2) // nVersion of the instruction list
        .U16(2)
        .NewClass(2, "NxAction")      // class 4, object 5
        .NewClass(2, "NxInstruction") // class 6
        .I32(101)
        .Str("a")
        .I32(2) // nVersion of the operand list
        .U16(0)
        .ClassRef(4) // object 7
        .ClassRef(6)
        .I32(-4)
        .Str("call")
        .I32(2)
        .U16(0)
        .NewClass(2, "NxLumenGraphic")     // class 8
        .NewClass(2, "NxLumenBaseGraphic") // class 9
        .I32(8)
        .I32(16)
        .I32(104)
        .I32(64)
        .U32(0xFFC080)
        .NewClass(2, "NxLumenObject") // class 10
        .Str("Fill")
        .I32(7)
        .I32(0);
    return bytes;
}

} // namespace

TEST(NxInstructionBlock, ArchiveHasItsGoldenBytesAndNeverKeepsBreakpoints) {
    // Declared before the first change to the block default font, which this test overwrites by
    // assignment and again by loading.
    const ChartProcessStateScope processState;
    // Differs from the block's Courier in its face name, so writing the two fonts in the wrong
    // order would change the bytes.
    NxLogFont defaultFont = NxLumenDefaults::FactoryFont();
    std::strcpy(defaultFont.lfFaceName, "Verdana");
    NxInstructionBlock::BlockDefaultFont() = defaultFont;

    std::unique_ptr<NxActionBlock> block = GoldenBlock();
    // Breakpoints are set before storing so that the zero words in the archive show they were
    // dropped. Both bits together give indicator 3, and the instruction bit is counted on each of
    // the two calls, giving 2.
    block->SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint |
                              NxInstructionBlock::kInstructionBreakpoint);
    block->SetBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
    ASSERT_EQ(block->GetBreakpointIndicator(), 3);
    ASSERT_EQ(block->GetInstructionBreakpointCount(), 2);
    NxArchive out;
    // Storing changes the block itself: its indicator and count are 0 afterwards, so their earlier
    // values have to be checked before this call. The block stays owned by the unique_ptr.
    out.WriteObject(block.get());
    EXPECT_EQ(out.GetBuffer(), GoldenBytes(defaultFont).Get());
    EXPECT_EQ(block->GetBreakpointIndicator(), 0) << "a stored block loses its marks";
    EXPECT_EQ(block->GetInstructionBreakpointCount(), 0);

    // Loading takes the block default font along: the last block loaded wins.
    NxLogFont other = defaultFont;
    std::strcpy(other.lfFaceName, "Tahoma");
    // Puts the default back to its initial value, so that "Tahoma" can only have come out of the
    // archive.
    NxInstructionBlock::BlockDefaultFont() = NxInstructionBlock::InitialBlockDefaultFont();
    NxArchive in(GoldenBytes(other).Get());
    // The caller owns the object that is read. Reaching the end of the archive shows that the
    // loader consumed as many bytes as the image holds.
    std::unique_ptr<NxActionBlock> loaded(in.ReadObjectAs<NxActionBlock>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_STREQ(NxInstructionBlock::BlockDefaultFont().lfFaceName, "Tahoma");
    EXPECT_EQ(loaded->GetName(), "Fill");
    EXPECT_EQ(loaded->GetRectBounding(), (NxRect{8, 16, 104, 64}));
    EXPECT_EQ(loaded->IsExitUsed(), 1);
    EXPECT_EQ(loaded->GetContinueBlockRefCount(), 2);
    EXPECT_STREQ(loaded->GetDescriptionFont().lfFaceName, "Courier");
    EXPECT_EQ(loaded->GetDescriptionFontColor(), 0xFF0000u);
    EXPECT_EQ(loaded->GetOwnerId(), 5);
    ASSERT_EQ(loaded->GetInstructionList().GetCount(), 2u);
    // Index 1 is the second action, the one whose classes are stored as back references.
    EXPECT_EQ(loaded->GetInstructionList().GetAt(1)->GetIdOfDefinition(), -4);
    EXPECT_FALSE(loaded->IsSelected());

    // The initial font is still the same after the load has replaced the current default: it sets
    // two precision fields and leaves height 0 and an empty face name.
    const NxLogFont initial = NxInstructionBlock::InitialBlockDefaultFont();
    EXPECT_EQ(initial.lfOutPrecision, 2);
    EXPECT_EQ(initial.lfClipPrecision, 1);
    EXPECT_EQ(initial.lfHeight, 0);
    EXPECT_EQ(initial.lfFaceName[0], '\0');
}

// Only the start of the archive is compared byte for byte; the parts after it are covered by
// loading the block and storing it again.
TEST(NxInstructionBlock, ConditionBlockWritesItsThreeFieldsBeforeTheBlockPart) {
    std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(2, {0, 0, 96, 64});
    // Exit 2 is the FALSE exit, so the TRUE field is 0 and the FALSE field 1; operatorOr is stored
    // as 1. That gives the 0, 1, 1 in the expected head.
    block->SetExit(2);
    block->SetOperatorType(NxConditionBlock::operatorOr);
    NxArchive out;
    out.WriteObject(block.get());
    NxGoldenBytes head;
    head.NewClass(3, "NxConditionBlock").I32(0).I32(1).I32(1).NewClass(2, "NxInstructionBlock");
    const std::vector<uint8_t>& bytes = out.GetBuffer();
    // Must stop the test on failure, because the comparison below moves an iterator forward by the
    // size of the head.
    ASSERT_GT(bytes.size(), head.Get().size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(head.Get().size())),
              head.Get());

    NxArchive in(bytes);
    std::unique_ptr<NxConditionBlock> loaded(in.ReadObjectAs<NxConditionBlock>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded->IsTrueExitUsed(), 0);
    EXPECT_EQ(loaded->IsFalseExitUsed(), 1);
    EXPECT_EQ(loaded->GetOperatorType(), 1);
    EXPECT_EQ(loaded->GetRectBounding(), (NxRect{0, 0, 96, 64}));
    NxArchive again;
    again.WriteObject(loaded.get());
    EXPECT_EQ(again.GetBuffer(), bytes);
}

// The image names chart 5 as the owner. The fake document has id -7 in all three cases, yet only
// the subroutine kind replaces the stored owner with it.
TEST(NxInstructionBlock, ASubroutineDocumentGivesItsIdAsTheOwnerOnLoad) {
    // Loading these blocks makes the factory font the process-wide block default font.
    const ChartProcessStateScope processState;
    const NxGoldenBytes bytes = GoldenBytes(NxLumenDefaults::FactoryFont());
    struct Case {
        const char* name;
        NxArchiveDocument::Kind kind;
        int expectedOwner;
    } cases[] = {
        {"subroutine", NxArchiveDocument::Kind::Subroutine, -7},
        {"chart", NxArchiveDocument::Kind::Chart, 5},
        {"other", NxArchiveDocument::Kind::Other, 5},
    };
    for (const Case& c : cases) {
        NxFakeArchiveDocument document(c.kind, -7);
        NxArchive in(bytes.Get());
        // The document has to be set before the read, since the owner is settled while the block
        // is being loaded.
        in.SetDocument(&document);
        std::unique_ptr<NxActionBlock> loaded(in.ReadObjectAs<NxActionBlock>());
        EXPECT_EQ(loaded->GetOwnerId(), c.expectedOwner) << c.name;
    }
    // Half an image ends in the middle of the block, and the load must throw instead of returning
    // a partly filled one.
    std::vector<uint8_t> cut = bytes.Get();
    cut.resize(cut.size() / 2);
    NxArchive in(cut);
    // The delete matters only if the read does not throw; it then frees the block while the
    // expectation fails.
    EXPECT_THROW(delete in.ReadObjectAs<NxActionBlock>(), NxArchiveException);
}

TEST(NxInstructionBlock, DebuggerHighlightPulsesOnlyWhileTheChartRunsInStepMode) {
    ChartsApp app;
    CChartDoc chart(3);
    // The block belongs to chart 3 and looks it up on each colour request, so registering or
    // removing the chart here takes effect at once.
    app.charts[3] = &chart;
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});

    EXPECT_EQ(block->GetCurrentBlockColor(), 0x80FFu) << "not running";
    chart.SetChartStatus(0x1 | 0x4 | 0x10); // paused at a block
    EXPECT_EQ(block->GetCurrentBlockColor(), 0x80FFu);
    chart.SetChartStatus(0x1 | 0x4);
    // Each request moves the pulse one step of 16: from 128 up to 240 in seven calls, back to 128
    // in seven more. Sixteen calls cover that cycle of 14 and the first two steps of the next. The
    // series starts at 144, so the two requests made before it did not advance the pulse.
    std::vector<int> greens;
    for (int i = 0; i < 16; ++i)
        greens.push_back(static_cast<int>(block->GetCurrentBlockColor() >> 8));
    EXPECT_EQ(greens, (std::vector<int>{144, 160, 176, 192, 208, 224, 240, 224, 208, 192, 176, 160, 144, 128,
                                        144, 160}));
    EXPECT_EQ(block->GetCurrentBlockColor() & 0xFF00FFu, 0u) << "red and blue stay 0";
    // With the chart gone from the application the colour falls back to the fixed 0x80FF, whatever
    // step the pulse had reached.
    app.charts.clear();
    EXPECT_EQ(block->GetCurrentBlockColor(), 0x80FFu) << "document not open";
}

// The candidates are the midpoints of the four sides: (0, 24), (48, 0), (96, 24) and (48, 48). The
// point (24, 12) lies 24 across and 12 down or up from both the left and the top one, and the left
// one wins.
TEST(NxInstructionBlock, NearestConnectionPointKeepsTheEarlierSideOnATie) {
    NxInstructionBlock block({0, 0, 96, 48}, {}, 0, 1, 0);
    struct Case {
        const char* name;
        NxPoint point;
        NxPoint midpoint;
    } cases[] = {
        {"leftOfBlock", {-50, 20}, {0, 24}},      {"aboveBlock", {50, -30}, {48, 0}},
        {"rightOfBlock", {200, 30}, {96, 24}},    {"belowBlock", {40, 90}, {48, 48}},
        {"betweenLeftAndTop", {24, 12}, {0, 24}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(block.GetNearestConnectionPoint(c.point.x, c.point.y), c.midpoint) << c.name;
}

TEST(NxInstructionBlock, NamesFromTheStringTableAndTheNameDialog) {
    ChartsApp app;
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(12, {0, 0, 96, 48});
    block->SetDefaultName();
    EXPECT_EQ(block->GetName(), "Block 12");

    // A dialog that is cancelled returns 0 and leaves the name alone.
    EXPECT_EQ(block->EditName(nullptr), 0);
    EXPECT_EQ(block->GetName(), "Block 12");
    app.hooks->nameAnswer = 1;
    // An accepted empty entry is stored as a single space, so the block does not end up with an
    // empty name.
    app.hooks->enteredName = "";
    EXPECT_EQ(block->EditName(nullptr), 1);
    EXPECT_EQ(block->GetName(), " ");
    block->SetDescriptionJustification(2);
    block->EditName(nullptr);
    // 7 is no valid justification, and the dialog is given 1 in its place, while 2 before it is
    // passed on unchanged.
    block->SetDescriptionJustification(7);
    block->EditName(nullptr);
    // The hook records the name from before the edit, so the first two entries both show "Block
    // 12". The three spaces in the last two are the one-space name between its separators.
    EXPECT_EQ(app.hooks->calls,
              (std::vector<std::string>{"name Block 12 justification 1", "name Block 12 justification 1",
                                        "name   justification 2", "name   justification 1"}));
}

TEST(NxInstructionBlock, BreakpointBitOneCountsAndContinueCountStopsAtZero) {
    NxInstructionBlock block;
    // Two sets and one clear leave a count of 1 with the bit still on; the bit goes off only when
    // the second clear brings the count to 0.
    block.SetBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
    block.SetBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
    block.ClearBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
    EXPECT_EQ(block.HasInstructionBreakpoint(), 1);
    EXPECT_EQ(block.GetInstructionBreakpointCount(), 1);
    block.ClearBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
    EXPECT_EQ(block.HasInstructionBreakpoint(), 0);
    block.SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
    EXPECT_EQ(block.HasAnyBreakpoint(), 1);
    block.ClearBreakpoints();
    EXPECT_EQ(block.HasAnyBreakpoint(), 0);

    // Removing from zero must leave zero: the archive keeps this count in 16 bits, where -1 would
    // be stored as 65535.
    block.RemoveContinueBlockRef();
    EXPECT_EQ(block.GetContinueBlockRefCount(), 0);
}

TEST(NxInstructionBlock, NameAndBreakpointFramesFollowTheZoom) {
    NxActionBlock block({0, 0, 96, 48}, {}, 0, 1, 0);
    block.SetName("Fill");
    block.SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
    NxRecordingPainter painter;
    // The limit itself draws: 0.19 leaves the painter empty, 0.2 draws the name once.
    block.DrawContents(painter, 0.19f, 0, 0);
    EXPECT_TRUE(painter.Calls().empty()) << "nothing below zoom 0.2";
    block.DrawContents(painter, 0.2f, 0, 0);
    EXPECT_EQ(painter.Matching("DrawText").size(), 1u);

    struct Case {
        float zoom;
        size_t frames;
    } cases[] = {{0.29f, 1}, {0.3f, 2}, {0.5f, 2}, {0.9f, 3}};
    // The painter collects calls until it is cleared, so each zoom needs a clear before its frames
    // are counted.
    for (const Case& c : cases) {
        painter.Clear();
        block.DrawBreakpoint(painter, c.zoom, 0, 0);
        EXPECT_EQ(painter.Matching("FrameRect").size(), c.frames) << "zoom " << c.zoom;
    }
    painter.Clear();
    block.DrawBreakpoint(painter, 1.0f, 0, 0);
    // FrameRect leaves out the right and bottom edge, so 100 and 52 put the line at 99 and 51,
    // three beyond 96 and 48, just as -3 is on the other sides. Each further frame lies one pixel
    // outside the last.
    EXPECT_EQ(painter.Calls(), (std::vector<std::string>{"FrameRect (-3,-3,100,52) 0x0000ff",
                                                         "FrameRect (-4,-4,101,53) 0x0000ff",
                                                         "FrameRect (-5,-5,102,54) 0x0000ff"}));
}

// Of the four ids, 42 is an ordinary action and -1 is passed over although it is negative; -2 and
// -9 count as calls. Argument 1 adds the calls and 0 removes them, in list order both times.
TEST(NxInstructionBlock, SubroutineCallsAreRecordedInTheUsageListsWithTheirReferences) {
    ChartsApp app;
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(42));
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(-2));
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(-1));
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(-9));
    block->UpdateReferenceCounts(1);
    block->UpdateReferenceCounts(0);
    EXPECT_EQ(app.usage, (std::vector<std::string>{"add 1/3 call -2 flag 1", "add 1/3 call -9 flag 1",
                                                   "remove 1/3 call -2", "remove 1/3 call -9"}));
}

TEST(NxInstructionBlock, InstructionTabOpensOnceFollowsTheLineAndCloses) {
    ChartsApp app;
    ChartsStrategyDoc strategy;
    strategy.SetMode(1);
    app.strategy = &strategy;
    CChartDoc chart(3);
    app.charts[3] = &chart;
    // The editor writes into the same call list as the hooks, so opening, line changes and closing
    // are checked in one sequence.
    NxFakeChartUiHooks::Editor editor(app.hooks->calls);
    app.hooks->tabEditor = &editor;
    std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(1, {0, 0, 96, 64});

    EXPECT_EQ(block->ShowCurrentLine(0), 0) << "no tab open";
    EXPECT_EQ(block->ShowCurrentLine(2), 1);
    EXPECT_EQ(chart.GetBlockEditor(), &editor);
    EXPECT_EQ(block->ShowCurrentLine(3), 0);
    EXPECT_EQ(block->ShowCurrentLine(-1), 1);
    EXPECT_EQ(chart.GetBlockEditor(), nullptr);
    EXPECT_EQ(app.hooks->calls,
              (std::vector<std::string>{"open tab mode 1", "line 2", "line 3", "close tab"}));

    // Cleared so that the list shows Edit alone: it goes to the details dialog, hands over the 9
    // and opens no tab.
    app.hooks->calls.clear();
    block->Edit(nullptr, 9);
    EXPECT_EQ(app.hooks->calls, (std::vector<std::string>{"details mode 1 argument 9"}));
}
