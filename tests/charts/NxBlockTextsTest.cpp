// What action and condition blocks say and how they are connected: code previews, report
// entries, exits and the block behind an exit, and the defaults record.

#include "charts/ChartsTestSupport.h"
#include "fakes/NxFakeGraphicDocument.h"
#include "fakes/NxRecordingReport.h"

#include <gtest/gtest.h>

namespace {

// Checks blocks through the strings, return values and document notifications they produce.
// Expected previews and listings are put together from the instructions' own output, so the tests
// pin down the framing a block adds and not the wording of an instruction. An exit involves two
// things: a flag on the block says that it is used, and a connection in the chart's store says
// where it leads; GetExitBlock and WriteReportEntry need both. ExitTest stores the connections up
// front and leaves the flags to each test.
constexpr int kChart = 1;
constexpr int kChartId = 3;

// Rebuilds the expected tip body from the first count instructions. An action ends with a newline
// and ignores the separator; conditions have the separator between them, so three give p0 S p1 S
// p2 with none at either end. Whatever is not an NxAction is cast to NxCondition unchecked, so the
// list may hold just these two kinds.
NxLumenString Previews(const NxInstructionBlock& block, int count, const char* separator) {
    NxLumenString body;
    for (int i = 0; i < count; ++i) {
        const NxInstruction* instruction = block.GetInstructionList().GetAt(static_cast<size_t>(i));
        if (const auto* action = dynamic_cast<const NxAction*>(instruction)) {
            body += action->GetCodePreview(kChart, kChartId) + "\n";
        } else {
            if (i > 0)
                body += separator;
            body += static_cast<const NxCondition*>(instruction)->GetCodePreview(kChart, kChartId);
        }
    }
    return body;
}

} // namespace

TEST(BlockTexts, ActionPreviewShowsFiveInstructionsAndCountsTheRest) {
    ChartsApp app;
    std::unique_ptr<NxActionBlock> block = MakeBlock<NxActionBlock>(12, {0, 0, 96, 48});
    block->SetName("Fill\ntank");
    for (int i = 0; i < 5; ++i)
        block->GetInstructionList().AddTail(MakeInstruction<NxAction>(i, i % 2 ? "step" : ""));
    NxLumenString title;
    NxLumenString body;
    block->GetTipText(title, body);
    // The line break in the name has to come out as a space, which keeps the title on one line.
    EXPECT_EQ(title, "Code Preview for Block #12 - \"Fill tank\"");
    EXPECT_EQ(body, Previews(*block, 5, ""));
    EXPECT_EQ(body.find("additional"), std::string::npos);

    // With seven instructions the first five are still shown and the trailer counts 7 - 5 = 2;
    // exactly five, as above, bring no trailer.
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(5));
    block->GetInstructionList().AddTail(MakeInstruction<NxAction>(6));
    NxLumenString seven;
    block->GetTipText(title, seven);
    EXPECT_EQ(seven, Previews(*block, 5, "") + ".\n.\n.\n[ 2 additional instructions ]");
}

TEST(BlockTexts, ConditionPreviewJoinsInstructionsByItsOperator) {
    ChartsApp app;
    std::unique_ptr<NxConditionBlock> block = MakeBlock<NxConditionBlock>(2, {0, 0, 96, 64});
    for (int i = 0; i < 3; ++i)
        block->GetInstructionList().AddTail(MakeInstruction<NxCondition>(i, "test"));
    struct Case {
        const char* name;
        int op;
        const char* separator;
    } cases[] = {{"and", 0, "AND\n\n"}, {"or", 1, "OR\n\n"}, {"unknown", 7, ""}};
    // One block serves all cases, so the operator is set before each tip is fetched. Operator 7
    // matches neither known value, and the previews then follow each other directly.
    for (const Case& c : cases) {
        block->SetOperatorType(c.op);
        NxLumenString title;
        NxLumenString body;
        block->GetTipText(title, body);
        EXPECT_EQ(body, Previews(*block, 3, c.separator)) << c.name;
    }
}

TEST(BlockTexts, ExitsAreMarkedOnlyWhenTheyChange) {
    std::unique_ptr<NxActionBlock> action = MakeBlock<NxActionBlock>(1, {});
    EXPECT_EQ(action->HasFreeExit(), 1);
    EXPECT_EQ(action->SetExit(2), 0);
    EXPECT_EQ(action->SetExit(1), 1);
    EXPECT_EQ(action->SetExit(1), 0);
    EXPECT_EQ(action->HasFreeExit(), 0);
    EXPECT_EQ(action->ClearExit(2), 0);
    EXPECT_EQ(action->ClearExit(1), 1);
    EXPECT_EQ(action->ClearExit(1), 0);

    std::unique_ptr<NxConditionBlock> condition = MakeBlock<NxConditionBlock>(2, {});
    // The result is a bit mask: 1 for exit 1 and 2 for exit 2. Both free give 3, using exit 2
    // leaves 1, and clearing it again while exit 1 is in use gives 2.
    EXPECT_EQ(condition->HasFreeExit(), 3);
    EXPECT_EQ(condition->SetExit(2), 1);
    EXPECT_EQ(condition->HasFreeExit(), 1);
    EXPECT_EQ(condition->SetExit(1), 1);
    EXPECT_EQ(condition->HasFreeExit(), 0);
    EXPECT_EQ(condition->ClearExit(2), 1);
    EXPECT_EQ(condition->HasFreeExit(), 2);
    // 3 is a mask value but no exit number, so both calls report no change.
    EXPECT_EQ(condition->SetExit(3), 0);
    EXPECT_EQ(condition->ClearExit(3), 0);
}

namespace {

// Chart 3: action 1 -> condition 2; condition 2 FALSE -> action 4, TRUE -> action 5.
class ExitTest : public ::testing::Test {
protected:
    // Blocks 4 and 5 and the connections go into the store; action and condition stay outside, so
    // that a test decides which exits are flagged and when condition can be found.
    ExitTest() {
        db().AddScope("Main", kChart, kChartId, nullptr);
        action = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
        action->SetName("Start\r\nhere");
        condition = MakeBlock<NxConditionBlock>(2, {0, 100, 96, 164});
        condition->SetName("Full?");
        condition->SetOperatorType(1);
        for (int id : {4, 5}) {
            std::unique_ptr<NxActionBlock> block =
                MakeBlock<NxActionBlock>(id, {200, 100 * id, 296, 100 * id + 48});
            block->SetName(id == 4 ? "Drain" : "Stop");
            db().AddGraphic(*block, kChart, kChartId);
        }
        db().AddGraphic(MakeConnection(10, 1, 1, 2, {{48, 48}, {48, 100}}), kChart, kChartId);
        // The FALSE connection is stored ahead of the TRUE one, so a lookup that took the first
        // connection leaving block 2 would give the wrong block for exit 1.
        db().AddGraphic(MakeConnection(11, 3, 2, 4, {{96, 132}, {200, 424}}), kChart, kChartId);
        db().AddGraphic(MakeConnection(12, 2, 2, 5, {{48, 164}, {200, 524}}), kChart, kChartId);
    }
    NxDataDude& db() { return app.GetDataDude(); }
    static std::string NameOf(const std::unique_ptr<NxLumenGraphic>& graphic) {
        return graphic ? graphic->GetName() : "none";
    }

    // Declared first, so the application is built before the blocks and outlives them.
    ChartsApp app;
    std::unique_ptr<NxActionBlock> action;
    std::unique_ptr<NxConditionBlock> condition;
};

} // namespace

TEST_F(ExitTest, TheBlockBehindAnExitFollowsTheConnectionOfThatExit) {
    EXPECT_EQ(NameOf(action->GetExitBlock()), "none") << "an unused exit is not followed";
    action->SetExit(1);
    db().AddGraphic(*condition, kChart, kChartId);
    EXPECT_EQ(NameOf(action->GetExitBlock()), "Full?");

    EXPECT_EQ(NameOf(condition->GetExitBlock(1)), "none");
    condition->SetExit(1);
    condition->SetExit(2);
    EXPECT_EQ(NameOf(condition->GetExitBlock(1)), "Stop")
        << "the FALSE connection comes first but is skipped";
    EXPECT_EQ(NameOf(condition->GetExitBlock(2)), "Drain");

    NxDataDude::GraphicCopy removed;
    // Exit 1 is still flagged on condition, so the result now depends on finding block 5 and not
    // on the flag.
    db().RemoveGraphic(removed, 5, kChart, kChartId);
    EXPECT_EQ(NameOf(condition->GetExitBlock(1)), "none") << "a missing destination";
}

TEST_F(ExitTest, ReportEntriesNameTheBlocksBehindTheExits) {
    action->SetExit(1);
    db().AddGraphic(*condition, kChart, kChartId);
    action->GetInstructionList().AddTail(MakeInstruction<NxAction>(7, "Open valve"));
    NxRecordingReport report;
    action->WriteReportEntry(report);
    NxRecordingReport listing;
    action->GetInstructionList().GetAt(0)->WriteListing(listing, kChart, kChartId);
    EXPECT_EQ(report.Text(), "\r\n        Action Block: Start here (Id: 1)\r\n"
                             "        Exit to: Full? (Id: 2)\r\n\r\n" +
                                 listing.Text());
    EXPECT_EQ(report.Runs()[2], (NxRecordingReport::Run{"Action Block:", NxRichTextDocument::bold |
                                                                             NxRichTextDocument::underline}));
    EXPECT_EQ(report.Runs()[5], (NxRecordingReport::Run{"Exit to: ", NxRichTextDocument::bold}));

    NxRecordingReport conditionReport;
    // Exit 1 stays unflagged, so the report denies a TRUE exit although connection 12 leads from
    // it to block 5.
    condition->SetExit(2);
    condition->WriteReportEntry(conditionReport);
    EXPECT_EQ(conditionReport.Text(),
              "\r\n        Condition Block: Full? (Id: 2)\r\n"
              "        Operator Type: OR\r\n"
              "        This condition block has no TRUE exit.\r\n"
              "        FALSE Exit to: Drain (Id: 4)\r\n"
              "\r\n            There are no instructions in this condition block.\r\n");

    std::unique_ptr<NxActionBlock> lonely = MakeBlock<NxActionBlock>(9, {});
    lonely->SetName("Idle");
    NxRecordingReport lonelyReport;
    lonely->WriteReportEntry(lonelyReport);
    EXPECT_EQ(lonelyReport.Text(), "\r\n        Action Block: Idle (Id: 9)\r\n"
                                   "        This action block has no exit.\r\n"
                                   "\r\n            There are no instructions in this action block.\r\n");
}

TEST(BlockDefaults, BlocksStoreTheirLookAndTakeItBackFromTheirCorner) {
    NxLumenDefaults defaults;
    std::unique_ptr<NxActionBlock> action = MakeBlock<NxActionBlock>(1, {16, 32, 116, 82}, 0x123456);
    action->SetDescriptionFontColor(0x0000FF);
    action->SetDescriptionJustification(2);
    action->SaveAsDefaults(defaults);
    EXPECT_EQ(defaults.m_szActionBlock, (NxSize{100, 50}));
    EXPECT_EQ(defaults.m_crefActionBlock, 0x123456u);
    EXPECT_EQ(defaults.m_crefActionBlockFont, 0x0000FFu);
    EXPECT_EQ(defaults.m_ActionBlockJustification, 2);
    EXPECT_EQ(defaults.m_szConditionBlock, (NxSize{96, 64})) << "only the kind's group";

    defaults.m_szConditionBlock = {128, 80};
    defaults.m_crefConditionBlock = 0x00FF00;
    defaults.m_fontConditionBlock.lfItalic = 1;
    NxFakeGraphicDocument doc;
    std::unique_ptr<NxConditionBlock> master = MakeBlock<NxConditionBlock>(2, {40, 8, 136, 72});
    master->SetPropertiesFromDefaults(defaults, &doc);
    // The top left corner (40, 8) stays and the size is replaced: 40 + 128 = 168 and 8 + 80 = 88.
    EXPECT_EQ(master->GetRectBounding(), (NxRect{40, 8, 168, 88}));
    EXPECT_EQ(master->GetColor(), 0x00FF00u);
    EXPECT_EQ(master->GetDescriptionFont().lfItalic, 1);
    EXPECT_TRUE(doc.reroutes.empty());
    EXPECT_EQ(doc.repaints.size(), 2u);

    master->Select(1, &doc);
    // Selecting has put a working copy into the document's selection. Resizing this copy reports a
    // reroute, while resizing the master above reported none.
    NxLumenGraphic* workingCopy = doc.selection->GetHead();
    defaults.m_szConditionBlock = {64, 48};
    workingCopy->SetPropertiesFromDefaults(defaults, &doc);
    // ASSERT guards the indexing below. The new rectangle again starts from the kept corner: 40 +
    // 64 = 104 and 8 + 48 = 56.
    ASSERT_EQ(doc.reroutes.size(), 1u);
    EXPECT_EQ(doc.reroutes[0].oldRect, (NxRect{40, 8, 168, 88}));
    EXPECT_EQ(doc.reroutes[0].newRect, (NxRect{40, 8, 104, 56}));
}
