// The Debug pane: the block instructions list as a tab of the chart window while the debugger
// stops inside the block.

#include "core/UiHooks.h"
#include "ui/blocks/InstructionListTestSupport.h"
#include "ui/blocks/NxInstructionPane.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QMdiArea>
#include <QTabWidget>

namespace block_test {
namespace {

// Calls ShowCurrentLine on a stored instruction block, as a stopping debugger would, and reads the
// effect from the tabs of a chart window. SetUp stores a block of three instructions under kPump
// and puts the chart's tabbed window into an MDI area. Pane() and MarkedRow() then look at the
// second tab. The chart document keeps a pointer to the open pane, GetBlockEditor, which has to
// appear and vanish together with that tab. The modal Edit dialog is covered as well, after a
// switch to Configure mode.
constexpr int kPump = 7;

class InstructionPaneTest : public InstructionListTest {
protected:
    void SetUp() override {
        InstructionListTest::SetUp();
        m_app.GetUiHooks().SetCharts(std::make_unique<QtChartUiHooks>());
        m_app.m_Document.SetMode(NxDlgDetails::debugMode);
        std::vector<std::unique_ptr<NxInstruction>> instructions;
        instructions.push_back(
            MakeInstruction(kMoveId, {{kStrLit, m_nGreeting, 0}, {kInt, m_nCount, 1}}, "First"));
        instructions.push_back(Plain("Second"));
        instructions.push_back(
            MakeInstruction(kAddId, {{kInt, m_nCount, 1}, {kInt, m_nTotal, 1}, {kInt, m_nCount, 1}}));
        StoreActions(kPump, std::move(instructions));
        m_area.resize(800, 500);
        m_area.show();
        m_pWindow = new CMDITabbedWnd(m_area, *Chart());
        m_pWindow->ShowWindow(NxFrame::SW_SHOWNORMAL);
    }
    void TearDown() override {
        // Closes a pane that a test has left open while the chart can still be reached, before the
        // base class takes its own set-up down.
        Chart()->CloseBlockEditor();
        InstructionListTest::TearDown();
    }
    // The pane is expected at index 1, behind the window's first tab. A lone tab, or a widget of
    // another class there, answers null, and MarkedRow() dereferences the answer without a check.
    NxInstructionPane* Pane() {
        return m_pWindow->GetTabs().count() > 1
                   ? dynamic_cast<NxInstructionPane*>(m_pWindow->GetTabs().widget(1))
                   : nullptr;
    }
    int MarkedRow() {
        const QModelIndexList rows = Pane()->GetList().selectionModel()->selectedIndexes();
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    QMdiArea m_area;
    CMDITabbedWnd* m_pWindow = nullptr;
};

TEST_F(InstructionPaneTest, ThePaneFollowsTheDebuggerAndGoesWithLineZero) {
    std::unique_ptr<NxInstructionBlock> block = Stored(kPump);
    EXPECT_EQ(block->ShowCurrentLine(2), 1);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Chart()->GetBlockEditor(), static_cast<NxBlockEditor*>(Pane()));
    EXPECT_FALSE(Chart()->GetBlockEditor()->IsScript());
    EXPECT_EQ(m_pWindow->GetTabs().tabText(1), "Action Block - \"Pump\" - Id #7");
    EXPECT_EQ(MarkedRow(), 1);
    // Only the list shows.
    for (int id : {NxDlgDetails::kNextBlockId, NxDlgDetails::kPreviousBlockId, NxLumenDialog::kHelpId, 1})
        EXPECT_FALSE(Control<QWidget>(*Pane(), id)->isVisible()) << id;
    // One pane per document: a later line moves it.
    EXPECT_EQ(block->ShowCurrentLine(3), 0);
    EXPECT_EQ(m_pWindow->GetTabs().count(), 2);
    EXPECT_EQ(MarkedRow(), 2);
    WriteSnapshot(m_pWindow->SubWindow(), "NxDlgDetails-pane");
    EXPECT_EQ(block->ShowCurrentLine(0), 1);
    EXPECT_EQ(m_pWindow->GetTabs().count(), 1);
    EXPECT_EQ(Chart()->GetBlockEditor(), nullptr);
    EXPECT_EQ(block->ShowCurrentLine(-1), 0);
}

// The block's own Edit (a double click or Detail in the chart) opens the modal dialog through the
// installed chart hooks, one at a time.
TEST_F(InstructionPaneTest, EditOpensTheDialogOnce) {
    m_app.m_Document.SetMode(NxDlgDetails::configureMode);
    std::unique_ptr<NxInstructionBlock> block = Stored(kPump);
    std::string title;
    int nested = -1;
    // Registered before Edit is called, because Edit returns only after the dialog has closed.
    WhenModal([&](QWidget* modal) {
        title = modal->windowTitle().toStdString();
        // Asks for the same block again while its dialog is up. The answer 2 has to come back at
        // once; a second dialog would wait here for a click of its own.
        nested = Stored(kPump)->Edit(nullptr, 0);
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    EXPECT_EQ(block->Edit(nullptr, 0), 1);
    EXPECT_EQ(title, "Instructions - Main - Pump - Block 7");
    EXPECT_EQ(nested, 2);
}

TEST_F(InstructionPaneTest, APaneThatGoesWithItsWindowIsForgotten) {
    Stored(kPump)->ShowCurrentLine(1);
    ASSERT_NE(Chart()->GetBlockEditor(), nullptr);
    // Deletes the pane directly, past CloseBlockEditor, as a dying parent window would. The chart
    // must drop its pointer by itself, or TearDown would close a pane that no longer exists.
    delete Pane();
    EXPECT_EQ(Chart()->GetBlockEditor(), nullptr);
}

} // namespace
} // namespace block_test
