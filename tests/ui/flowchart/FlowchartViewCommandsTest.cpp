// The flowchart view's commands through the application's route: selecting by kind, following
// connections, centring, grid and block ids, the look from and to the defaults, the states in
// each mode, and the Center On Block and Choose Source Block dialogs.

#include "FlowchartViewFixture.h"

#include "charts/NxCheckpointBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxScriptBlock.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/flowchart/NxDlgCenterOnBlock.h"
#include "ui/flowchart/NxDlgChooseSourceBlock.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace viewfixture;
using namespace NxCommandId;

class FlowchartViewCommandsTest : public FlowchartViewFixture {
protected:
    // One graphic of each kind: action 1, script 2, condition 3, continue 4, sync 5, text 6, and
    // connections 7 (action exit 1 -> 3), 8 (true exit 3 -> 2), 9 (false exit 3 -> 5).
    void AddOneOfEach() {
        AddBlock<NxActionBlock>(1, {0, 0, 96, 48}, "Fill");
        AddBlock<NxScriptBlock>(2, {200, 0, 296, 48}, "Mix");
        AddBlock<NxConditionBlock>(3, {0, 200, 96, 264}, "Full");
        AddBlock<NxContinueBlock>(4, {400, 0, 496, 48}, "Again");
        AddBlock<NxCheckpointBlock>(5, {200, 400, 296, 448}, "Sync");
        AddText(6, {600, 600, 700, 640}, "Note");
        // The second argument is the kind of exit, 1 for action, 2 for true and 3 for false, and
        // it is what the three commands for selecting exits go by.
        AddConnection(7, 1, 1, 3, {{48, 48}, {48, 200}});
        AddConnection(8, 2, 3, 2, {{96, 232}, {248, 48}});
        AddConnection(9, 3, 3, 5, {{48, 264}, {248, 400}});
    }
    // The view's origin after centring on the block (what a Goto must reach).
    NxPoint OriginCentredOn(int id) {
        // Lets the view work out the origin for a centred block and then puts the old origin back.
        // The expected value thus fits any window size, and the command under test still has to do
        // the moving.
        const NxPoint kept = view->GetOrigin();
        view->CenterOnGraphic(*Graphic(id));
        const NxPoint origin = view->GetOrigin();
        view->SetOrigin(kept);
        return origin;
    }
    void MoveAway() {
        // A point well away from the test's blocks, so that reaching a block's centred origin
        // proves the command moved the view.
        const NxPoint far{20000, 20000};
        view->CenterOnPoint(&far);
    }
};

TEST_F(FlowchartViewCommandsTest, SelectCommandsSelectTheirKindAndDeselectTheRest) {
    AddOneOfEach();
    const struct {
        uint32_t id;
        std::set<int> selected;
    } cases[] = {
        {kSelectAll, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {kSelectActionBlocks, {1}},
        {kSelectScriptBlocks, {2}},
        {kSelectConditionBlocks, {3}},
        {kSelectContinueBlocks, {4}},
        {kSelectSyncBlocks, {5}},
        {kSelectText, {6}},
        {kSelectAllConnections, {7, 8, 9}},
        {kSelectActionExits, {7}},
        {kSelectTrueExits, {8}},
        {kSelectFalseExits, {9}},
    };
    for (const auto& c : cases) {
        // Selecting everything first makes each case check both sides: the wanted kind stays
        // selected and the other kinds lose their selection.
        ASSERT_TRUE(m_app.RouteCommand(kSelectAll));
        ASSERT_TRUE(m_app.RouteCommand(c.id));
        EXPECT_EQ(Selected(), c.selected) << c.id << " after All";
    }
}

// Connections 10 and 11 lead into block 3 and 12 leads out of it. Connection 13 joins blocks 4 and
// 2 without touching block 3, so it must stay out of the selection.
TEST_F(FlowchartViewCommandsTest, SelectConnectionsSelectsTheConnectionsInAndOutInsteadOfTheBlock) {
    AddBlock(1, {0, 0, 96, 48});
    AddBlock(2, {200, 0, 296, 48});
    AddBlock(3, {0, 200, 96, 248});
    AddBlock(4, {200, 200, 296, 248});
    AddConnection(10, 1, 1, 3, {{48, 48}, {48, 200}});
    AddConnection(11, 1, 2, 3, {{248, 48}, {96, 224}});
    AddConnection(12, 1, 3, 4, {{96, 230}, {200, 230}});
    AddConnection(13, 1, 4, 2, {{248, 200}, {248, 48}});
    SelectOnly({3});
    m_app.RouteCommand(kSelectConnections);
    EXPECT_EQ(Selected(), (std::set<int>{10, 11, 12}));
    // Graphic reads the stored chart, so this shows that the selection marks reached the database
    // and not just the document's selection list.
    EXPECT_TRUE(Graphic(10)->IsSelected()) << "written back";
    EXPECT_FALSE(Graphic(3)->IsSelected());
}

TEST_F(FlowchartViewCommandsTest, GotoCommandsCentreOnTheBlockAlongTheConnectionOrDoNothing) {
    AddOneOfEach();
    AddBlock(20, {3000, 3000, 3096, 3048}, "Lonely");
    struct Case {
        int selected;
        uint32_t command;
        int centredOn; // -1: the view stays
    };
    const Case cases[] = {
        {7, kGotoSource, 1},           // a connection needs no dialog
        {7, kGotoDestination, 3},      {1, kGotoDestination, 3},
        {20, kGotoDestination, -1},    // an action block without an exit
        {3, kGotoDestination, -1},     // a condition has True and False Destination instead
        {3, kGotoTrueDestination, 2},  {3, kGotoFalseDestination, 5},
        {1, kGotoTrueDestination, -1}, // not a condition block
        {2, kGotoSource, 3},           // one block leads in: no dialog shows
    };
    for (const Case& c : cases) {
        SelectOnly({c.selected});
        // The order is needed: move away first, then note the origin and work out the expected
        // one, then run the command. For a case with -1 the expected origin is the far one, so a
        // command that moves the view when it should not is noticed.
        MoveAway();
        const NxPoint before = view->GetOrigin();
        const NxPoint expected = c.centredOn < 0 ? before : OriginCentredOn(c.centredOn);
        m_app.RouteCommand(c.command);
        EXPECT_EQ(view->GetOrigin(), expected) << c.command << " on " << c.selected;
    }
    // A continue block's destination is its target.
    auto again = Graphic<NxContinueBlock>(4);
    // A continue block leads to its target without a connection, so the target is set on a fetched
    // block and written back before the command can follow it.
    again->SetTarget(5);
    database().UpdateGraphic(*again, NxScopeChart, kChartId);
    SelectOnly({4});
    MoveAway();
    const NxPoint expected = OriginCentredOn(5);
    m_app.RouteCommand(kGotoDestination);
    EXPECT_EQ(view->GetOrigin(), expected);
}

TEST_F(FlowchartViewCommandsTest, GridAndBlockIdsRepaintEveryViewWithoutMarkingTheChart) {
    // Cleared once at the start, so the check at the end covers the four commands together: these
    // settings change how the chart is shown, not its content.
    chart.SetModifiedFlag(0);
    m_app.RouteCommand(kHideGrid);
    EXPECT_EQ(chart.GetDefaults().m_bDisplayGrid, 0);
    EXPECT_EQ(chart.GetGrid().IsVisible(), 0);
    m_app.RouteCommand(kShowGrid);
    EXPECT_EQ(chart.GetGrid().IsVisible(), 1);
    m_app.RouteCommand(kShowBlockId);
    EXPECT_EQ(chart.GetDefaults().m_bDisplayBlockNumbers, 1);
    m_app.RouteCommand(kHideBlockId);
    EXPECT_EQ(chart.GetDefaults().m_bDisplayBlockNumbers, 0);
    EXPECT_FALSE(chart.IsModified());
}

TEST_F(FlowchartViewCommandsTest, StatesFollowTheModeTheSelectionAndTheRedundancyOption) {
    AddOneOfEach();
    EXPECT_FALSE(StateOf(kDelete).m_bEnabled) << "nothing selected";
    SelectOnly({1});
    EXPECT_TRUE(StateOf(kDelete).m_bEnabled);
    EXPECT_TRUE(StateOf(kGraphicColor).m_bEnabled);
    EXPECT_FALSE(StateOf(kSelectSyncBlocks).m_bEnabled) << "without the redundancy option";
    // The state is asked for again after each change and must follow at once: disabled without the
    // option, enabled with it, and disabled again when no strategy is open although the option is
    // still set.
    m_app.m_Strategy.AddFeatureFlags(0x40);
    EXPECT_TRUE(StateOf(kSelectSyncBlocks).m_bEnabled);
    m_app.m_bStrategyOpen = false;
    EXPECT_FALSE(StateOf(kSelectSyncBlocks).m_bEnabled) << "no strategy open";
    m_app.m_bStrategyOpen = true;
    chart.SetMode(NxFlowchartDocument::modeDebug);
    // Selects the block again after the change of mode, so that the disabled states come from
    // Debug mode and not from an empty selection.
    SelectOnly({1});
    for (uint32_t id : {kDelete, kGraphicColor, kSelectSyncBlocks})
        EXPECT_FALSE(StateOf(id).m_bEnabled) << id << " in Debug mode";
    chart.SetMode(NxFlowchartDocument::modeConfigure);
}

TEST_F(FlowchartViewCommandsTest, CommandsNeedingAFittingSelectionDoNothingWithoutOne) {
    AddOneOfEach();
    chart.SetModifiedFlag(0);
    chart.ClearSelection();
    const NxPoint before = view->GetOrigin();
    // With nothing selected, each of these must return without moving the view or changing the
    // chart. The modified flag is checked further down, after the commands on a connection.
    for (uint32_t id : {kCenterOnSelectedBlock, kJustifyRight, kEditText, kDetail, kBlockName, kGraphicFont})
        m_app.RouteCommand(id);
    EXPECT_EQ(view->GetOrigin(), before);
    SelectOnly({7}); // a connection: nothing to justify or edit as text
    m_app.RouteCommand(kJustifyCenter);
    m_app.RouteCommand(kEditText);
    EXPECT_FALSE(chart.IsModified());
    EXPECT_EQ(view->GetScrollOrigin(), before);

    // A text edits in place; a block takes the justification.
    SelectOnly({6});
    m_app.RouteCommand(kEditText);
    EXPECT_TRUE(Selected().empty()) << "the edited text leaves the selection";
    EXPECT_TRUE(Graphic<NxGraphicText>(6)->IsEditing());
    // Ends the edit before the block is selected, so that the justification command does not meet
    // a text still being edited.
    view->EndTextEdit();
    SelectOnly({1});
    m_app.RouteCommand(kJustifyRight);
    EXPECT_EQ(Graphic<NxInstructionBlock>(1)->GetDescriptionJustification(), 2);
    EXPECT_TRUE(chart.IsModified());
}

TEST_F(FlowchartViewCommandsTest, CopyFromDefaultAlignsEveryGraphicAndSetAsDefaultChangesOnlyTheChart) {
    // Neither position is on the grid: 3, 5 and 13 are no multiples of 8. The colours differ per
    // kind, so a block that took the text's default would be noticed.
    AddBlock(1, {3, 5, 99, 53});
    AddText(6, {13, 300, 113, 340}, "Note");
    chart.GetDefaults().m_crefActionBlock = NxRGB(10, 20, 30);
    chart.GetDefaults().m_crefText = NxRGB(40, 50, 60);
    SelectOnly({1, 6});
    chart.SetModifiedFlag(0);
    m_app.RouteCommand(kCopyFromDefault);
    const auto block = Graphic(1);
    const auto text = Graphic(6);
    EXPECT_EQ(block->GetColor(), NxRGB(10, 20, 30));
    EXPECT_EQ(block->GetRectBounding().left % 8, 0);
    EXPECT_EQ(block->GetRectBounding().top % 8, 0);
    EXPECT_EQ(text->GetColor(), NxRGB(40, 50, 60));
    EXPECT_EQ(text->GetRectBounding().Width(), 100) << "a text keeps its size";
    EXPECT_TRUE(chart.IsModified());

    // A copy by value taken before the command, so that a change to the strategy's defaults would
    // show in the comparison at the end.
    const NxLumenDefaults strategyDefaults = m_app.m_Strategy.GetDefaults();
    chart.ClearSelection();
    // The colour is changed in the database while nothing is selected. Selecting the block
    // afterwards gives the command the new colour to take as the default.
    auto recoloured = Graphic(1);
    recoloured->SetColor(NxRGB(1, 2, 3));
    database().UpdateGraphic(*recoloured, NxScopeChart, kChartId);
    SelectOnly({1});
    m_app.RouteCommand(kSetAsDefault);
    EXPECT_EQ(chart.GetDefaults().m_crefActionBlock, NxRGB(1, 2, 3));
    EXPECT_EQ(m_app.m_Strategy.GetDefaults().m_crefActionBlock, strategyDefaults.m_crefActionBlock);
}

// ---- The dialogs ----

TEST_F(FlowchartViewCommandsTest, CenterOnBlockListsBlocksByNameAndTakesTheTypedId) {
    AddOneOfEach();
    // The line break in the name checks how the list joins lines, and the distant position makes
    // centring on this block a visible move.
    AddBlock(12, {5000, 5000, 5096, 5048}, "Alpha\r\nline");
    NxDlgCenterOnBlock dialog(view, NxScopeChart, kChartId);
    dialog.show();
    auto& list = *Control<NxListViewControlBase>(dialog, NxDlgCenterOnBlock::kListId);
    auto* edit = Control<QLineEdit>(dialog, NxDlgCenterOnBlock::kEditId);
    // Blocks 1 to 5 and block 12 make six; the text and the three connections are left out.
    ASSERT_EQ(list.GetItemCount(), 6) << "blocks only";
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), "Again") << "by name without regard to case";
    EXPECT_EQ(list.model()->index(1, 1).data().toString(), "Alpha line") << "two lines joined by a blank";
    // The dialog opens with its first row selected and that row's id in the edit. Sorted by name,
    // the first is "Again", which is block 4.
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(edit->text(), "4");
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), "Block ID");
    WriteSnapshot(&dialog, "NxDlgCenterOnBlock");

    edit->clear();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "an empty edit keeps the dialog open";
    // Text without a leading number is accepted and read as 0, unlike an empty edit.
    edit->setText("Pump");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nBlockId, 0) << "letters only are block 0";

    // Through the command: "12" centres on block 12.
    MoveAway();
    const NxPoint expected = OriginCentredOn(12);
    // The handler is set up before the command, because the command does not return until its
    // dialog is closed. It types an id different from the preselected one, so the typed text has
    // to win over the list.
    WhenModal([](QWidget* modal) {
        auto* typed = Control<QLineEdit>(*modal, NxDlgCenterOnBlock::kEditId);
        typed->setText("12");
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    m_app.RouteCommand(kCenterOnBlockDialog);
    EXPECT_EQ(view->GetOrigin(), expected);
}

TEST_F(FlowchartViewCommandsTest, ChooseSourceListsEveryWayInAndClosesAtOnceForOne) {
    AddBlock(1, {0, 0, 96, 48}, "Fill");
    AddBlock<NxScriptBlock>(2, {200, 0, 296, 48}, "Mix");
    AddBlock(3, {0, 200, 96, 248}, "Target");
    AddConnection(10, 1, 2, 3, {{248, 48}, {48, 200}});
    AddBlock<NxContinueBlock>(4, {400, 0, 496, 48}, "Jump");
    auto continueBlock = Graphic<NxContinueBlock>(4);
    // Block 3 now has two ways in: connection 10 from the script block and the target of the
    // continue block, which has no connection. Both must be listed, each with its block's type in
    // the third column.
    continueBlock->SetTarget(3);
    database().UpdateGraphic(*continueBlock, NxScopeChart, kChartId);

    NxDlgChooseSourceBlock dialog(*Graphic(3), NxScopeChart, kChartId, view);
    dialog.show();
    auto& list = *Control<NxListViewControlBase>(dialog, NxDlgChooseSourceBlock::kListId);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.model()->index(0, 0).data().toString(), "2");
    EXPECT_EQ(list.model()->index(0, 2).data().toString(), "VelkScript");
    EXPECT_EQ(list.model()->index(1, 2).data().toString(), "Continue");
    WriteSnapshot(&dialog, "NxDlgChooseSourceBlock");
    // Row 1 is the continue block, so accepting must return id 4 and not the id of the row listed
    // first.
    list.SelectRow(1);
    dialog.accept();
    EXPECT_EQ(dialog.m_nBlockId, 4);

    // One way in: no dialog, the block at once.
    AddConnection(11, 1, 3, 1, {{48, 200}, {48, 48}});
    NxDlgChooseSourceBlock single(*Graphic(1), NxScopeChart, kChartId, view);
    // With a single source there is nothing to choose: DoModal returns at once with block 3 as the
    // answer. It needs no handler to close a dialog, and the test would wait here if one opened.
    EXPECT_EQ(single.DoModal(), QDialog::Accepted);
    EXPECT_FALSE(single.isVisible());
    EXPECT_EQ(single.m_nBlockId, 3);
    // Nothing leads to block 2, so the list of sources is empty.
    EXPECT_TRUE(NxDlgChooseSourceBlock::FindSources(*Graphic(2), NxScopeChart, kChartId).empty());
}

} // namespace
