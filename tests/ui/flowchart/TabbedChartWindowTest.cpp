// The tabbed window of charts and subroutines: the flowchart tab, block editor and subroutine
// tabs with their labels, leaving the editor tab, removing tabs and the Close command while
// the debugger holds the chart.

#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxScriptBlock.h"
#include "core/uihooks/NxBlockEditor.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxView.h"
#include "ui/controls/NxDialogBarEditControl.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The document's handle of an open block editor; counts how often it was closed.
class RecordingEditor : public NxBlockEditor {
public:
    void SetLine(int) override {}
    // Only counts; the object belongs to the fixture, so it can be given to the document again
    // after each close.
    void Close() override { ++closed; }
    bool IsScript() const override { return false; }
    size_t closed = 0;
};

// A widget, so it can be a tab's page, and at the same time the interface from which the window
// learns what the tab edits. It carries only the id and kind; the name in a label has to come from
// the database.
class FakeEditor : public QWidget, public NxBlockEditorWindow {
public:
    FakeEditor(EditorKind editor, int blockId, int blockKind)
        : m_editor(editor), m_blockId(blockId), m_blockKind(blockKind) {}
    EditorKind GetEditorKind() const override { return m_editor; }
    int GetEditedBlockId() const override { return m_blockId; }
    int GetEditedBlockKind() const override { return m_blockKind; }

private:
    EditorKind m_editor;
    int m_blockId;
    int m_blockKind;
};

// Stores into scope 5, the id the fixture's chart is built with. Block is a template parameter
// because the blocks are told apart by their class.
template <class Block> void AddBlock(NxDataDude& database, int id, const char* name) {
    Block block;
    block.SetId(id);
    block.SetName(name);
    database.AddGraphic(block, NxScopeChart, 5);
}

class TabbedChartWindowTest : public DialogTest {
protected:
    // The scope and its blocks are stored before the window is built on the chart. The line break
    // in \"Fill\\r\\nTank\" is there for the label test, which expects a single space in its
    // place.
    void SetUp() override {
        DialogTest::SetUp();
        NxDataDude& database = m_app.GetDataDude();
        database.AddScope("Main", NxScopeChart, 5, nullptr);
        AddBlock<NxActionBlock>(database, 4, "Fill\r\nTank");
        AddBlock<NxConditionBlock>(database, 6, "Full?");
        AddBlock<NxScriptBlock>(database, 9, "Calc");
        area.resize(800, 500);
        area.show();
        window = new CMDITabbedWnd(area, chart);
        window->SubWindow()->resize(700, 400);
        window->ShowWindow(NxFrame::SW_SHOWNORMAL);
    }
    QTabWidget& tabs() { return window->GetTabs(); }
    std::vector<QString> Labels() {
        std::vector<QString> labels;
        for (int i = 0; i < tabs().count(); ++i)
            labels.push_back(tabs().tabText(i));
        return labels;
    }
    // Finds the entry by its text, since the menu belongs to the sub-window. The '&' that marks
    // the shortcut letter is removed from a copy of the text, so the menu is unchanged. Gives null
    // if there is no such entry, which callers check before use.
    QAction* CloseAction() {
        for (QAction* action : window->SubWindow()->systemMenu()->actions())
            if (action->text().remove('&') == "Close")
                return action;
        return nullptr;
    }

    // Declared before the area, so the area and the windows in it are destroyed while the chart
    // still exists.
    CChartDoc chart{5};
    QMdiArea area;
    CMDITabbedWnd* window = nullptr; // owned by its sub-window
    RecordingEditor editorToken;
};

// A maximised window's placement keeps the size it had before, so a chart saved maximised
// comes back to that size when the user restores it.
TEST_F(TabbedChartWindowTest, AMaximisedWindowsPlacementKeepsItsNormalRectangle) {
    // Set before maximising, because this is the rectangle the placement has to remember. Right
    // and bottom are left plus width and top plus height: 10 + 300 = 310 and 20 + 200 = 220.
    window->SubWindow()->setGeometry(10, 20, 300, 200);
    window->ShowWindow(NxFrame::SW_SHOWMAXIMIZED);
    const NxWindowPlacement placement = window->GetWindowPlacement();
    EXPECT_EQ(placement.showCmd, NxFrame::SW_SHOWMAXIMIZED);
    const NxRect& r = placement.rcNormalPosition;
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{10, 20, 310, 220}));
}

TEST_F(TabbedChartWindowTest, FirstTabHoldsTheFlowchartNamedByTheDocumentKind) {
    EXPECT_EQ(Labels(), std::vector<QString>{"Chart"});
    EXPECT_EQ(FindControl(window, CMDITabbedWnd::kTabWindowId), &tabs());
    EXPECT_EQ(FindControl(window, CMDITabbedWnd::kFlowchartWindowId), &window->GetFlowchartWnd());
    // ASSERT, not EXPECT, because the next line goes through this pointer.
    ASSERT_EQ(chart.GetFirstView(), window->GetActiveView());
    EXPECT_EQ(chart.GetFirstView()->GetParentFrame(), window);
    EXPECT_EQ(chart.GetFrame(), window);

    CSubroutineDoc subroutine(-3);
    auto* subroutineWindow = new CMDITabbedWnd(area, subroutine);
    EXPECT_EQ(subroutineWindow->GetTabs().tabText(0), "Subroutine");
    // Deleting the sub-window deletes the tabbed window it owns. That has to happen inside the
    // test: the document is a local, while the area would keep the window until after the test
    // body.
    delete subroutineWindow->SubWindow();
    EXPECT_EQ(subroutine.GetFirstView(), nullptr) << "the view left with its window";
}

TEST_F(TabbedChartWindowTest, EditorTabsAreLabelledFromTheirBlocks) {
    struct Case {
        NxBlockEditorWindow::EditorKind editor;
        int blockId;
        int blockKind;
        QString label;
    };
    // The label joins the editor's kind, the name and the id. For id 99 no block is stored, so
    // only the kind remains, taken from what the editor itself reports. The script row also passes
    // block kind 0 and still is no \"Action Block\": the editor kind is looked at first.
    const Case cases[] = {
        {NxBlockEditorWindow::blockDetails, 4, 0, "Action Block - \"Fill Tank\" - Id #4"},
        {NxBlockEditorWindow::blockDetails, 6, 1, "Condition Block - \"Full?\" - Id #6"},
        {NxBlockEditorWindow::blockDetails, 99, 0, "Action Block"}, // deleted meanwhile
        {NxBlockEditorWindow::blockDetails, 99, 1, "Condition Block"},
        {NxBlockEditorWindow::script, 9, 0, "VelkScript Block - \"Calc\" - Id #9"},
    };
    for (const Case& c : cases) {
        // Tabs pile up over the rows, so the newest is both the last and the current one.
        window->AddBlockEditorTab(new FakeEditor(c.editor, c.blockId, c.blockKind));
        EXPECT_EQ(tabs().tabText(tabs().currentIndex()), c.label);
        EXPECT_EQ(tabs().currentIndex(), tabs().count() - 1) << "a new tab is shown";
    }
    window->AddBlockEditorTab(new QWidget);
    EXPECT_EQ(tabs().tabText(tabs().count() - 1), "") << "no block editor, no label";
    EXPECT_EQ(CMDITabbedWnd::SubroutineLabel("Pump"), "Subroutine \"Pump\"");
}

TEST_F(TabbedChartWindowTest, OnlyLeavingTheEditorTabClosesTheEditor) {
    window->AddBlockEditorTab(new FakeEditor(NxBlockEditorWindow::blockDetails, 4, 0));
    window->AddBlockEditorTab(new FakeEditor(NxBlockEditorWindow::blockDetails, 6, 1));
    // Set only after both tabs are there: adding the second already leaves the first, and that
    // change must not count as a close.
    chart.SetBlockEditor(&editorToken);
    struct Step {
        int tab;
        size_t closedAfter;
    };
    // Tab 1 is the editor tab, and the walk starts on tab 2, shown when it was added. 2 to 1
    // closes nothing, 1 to 2 closes once, 2 to 0 and 0 to 1 close nothing, and 1 to 0 closes the
    // second time.
    const Step steps[] = {{1, 0}, {2, 1}, {0, 1}, {1, 1}, {0, 2}};
    for (const Step& step : steps) {
        // Given again before every step, because a close makes the document forget the editor and
        // a later leaving would then have nothing to close.
        chart.SetBlockEditor(&editorToken);
        tabs().setCurrentIndex(step.tab);
        EXPECT_EQ(editorToken.closed, step.closedAfter) << "to tab " << step.tab;
        EXPECT_EQ(window->GetActiveTab(), step.tab);
    }
    EXPECT_EQ(chart.GetBlockEditor(), nullptr) << "the document forgets the closed editor";
}

TEST_F(TabbedChartWindowTest, RemovingTabsShowsTheRemainingOnes) {
    auto* editor = new FakeEditor(NxBlockEditorWindow::blockDetails, 4, 0);
    window->AddBlockEditorTab(editor);
    QWidget stranger;
    window->RemoveTab(&stranger);
    EXPECT_EQ(tabs().count(), 2) << "a window without a tab changes nothing";
    chart.SetBlockEditor(&editorToken);
    // Removing the shown editor tab also changes the current tab, which looks like leaving it. The
    // count checked below must stay 0 all the same, because the editor is already on its way out.
    window->RemoveTab(editor);
    EXPECT_EQ(Labels(), std::vector<QString>{"Chart"});
    EXPECT_EQ(tabs().currentIndex(), 0) << "the flowchart tab is shown";
    EXPECT_EQ(window->GetActiveTab(), 0);
    EXPECT_EQ(editorToken.closed, 0u) << "the editor going away is not closed a second time";
    // RemoveTab takes the page out without deleting it, so whoever removes an editor still has to
    // free it.
    delete editor;

    window->AddBlockEditorTab(new FakeEditor(NxBlockEditorWindow::blockDetails, 4, 0));
    CSubroutineDoc pump(-4);
    // The tab is named after the file without folder and extension, and RemoveSubroutineTab later
    // finds it by that same name, \"Pump\".
    pump.SetPathName("/plant/Pump.isb");
    NxView* pumpView = window->AddSubroutineTab(pump);
    ASSERT_NE(pumpView, nullptr);
    EXPECT_EQ(pump.GetFirstView(), pumpView);
    EXPECT_EQ(tabs().tabText(2), "Subroutine \"Pump\"");
    EXPECT_EQ(tabs().currentIndex(), 2);
    EXPECT_EQ(window->GetActiveView(), pumpView);
    EXPECT_EQ(FindControl(window, CMDITabbedWnd::kSubroutineWindowId), tabs().widget(2));

    window->RemoveSubroutineTab("Tank");
    EXPECT_EQ(tabs().count(), 3) << "an unknown subroutine changes nothing";
    EXPECT_EQ(tabs().currentIndex(), 2);
    // Unlike an editor page, the subroutine's view goes with its tab: the document has no view
    // afterwards, which it needs before it ends with the test. The tab shown next is 1, the
    // neighbour before it, not the flowchart at 0.
    window->RemoveSubroutineTab("Pump");
    EXPECT_EQ(tabs().count(), 2);
    EXPECT_EQ(tabs().currentIndex(), 1) << "the tab before the removed one";
    EXPECT_EQ(pump.GetFirstView(), nullptr);
}

TEST_F(TabbedChartWindowTest, CloseIsGreyedAndRefusedOnTheEditorTabWhileTheDebuggerHoldsTheChart) {
    window->AddBlockEditorTab(new FakeEditor(NxBlockEditorWindow::blockDetails, 4, 0));
    ASSERT_NE(CloseAction(), nullptr);
    struct Case {
        int tab;
        uint32_t status;
        bool enabled;
    };
    // Either of the bits 0x4 and 0x8 is enough to block closing, but only on tab 1; 0x3 has
    // neither, and on tab 0 even 0xC leaves Close enabled. The last row blocks again on purpose,
    // because the close attempt after the loop relies on that state.
    const Case cases[] = {{1, 0x4, false}, {1, 0x8, false}, {1, 0x3, true}, {0, 0xC, true}, {1, 0xC, false}};
    for (const Case& c : cases) {
        tabs().setCurrentIndex(c.tab);
        chart.SetChartStatus(c.status);
        window->UpdateCloseCommand();
        EXPECT_EQ(window->IsCloseEnabled(), c.enabled) << c.tab << " " << c.status;
        EXPECT_EQ(CloseAction()->isEnabled(), c.enabled) << c.tab << " " << c.status;
    }
    // The greyed menu entry is not the only guard: a close asked for directly must be refused as
    // well, and close() then returns false.
    EXPECT_FALSE(window->SubWindow()->close()) << "refused";
    EXPECT_TRUE(window->SubWindow()->isVisible());
}

// The bar's status fields follow the chart's debugging whichever tab was shown last: shown in
// Debug mode, hidden while the chart steps inside a subroutine call and outside Debug mode.
TEST_F(TabbedChartWindowTest, TheBarsStatusFieldsFollowDebuggingNotTheTab) {
    window->AddBlockEditorTab(new FakeEditor(NxBlockEditorWindow::blockDetails, 4, 0));
    QWidget* runState = FindControl(&window->GetFlowchartWnd().GetDialogBar(), CLumDialogBar::kRunStateField);
    ASSERT_NE(runState, nullptr);
    const struct {
        const char* name;
        int mode;
        int stepping;
        bool shown;
    } rows[] = {
        {"Configure mode", NxFlowchartDocument::modeConfigure, 0, false},
        {"Debug mode", NxFlowchartDocument::modeDebug, 0, true},
        {"stepping inside a call", NxFlowchartDocument::modeDebug, 1, false},
        {"Debug mode ended", NxFlowchartDocument::modeConfigure, 0, false},
    };
    // Starts on the editor's tab so that the first move to tab 0 is a real change; a tab widget
    // reports nothing when the index stays the same.
    tabs().setCurrentIndex(1);
    for (const auto& row : rows) {
        chart.SetMode(row.mode);
        chart.GetDebugState().stepping = row.stepping;
        // The last row left the editor's tab shown: both changes reach the window.
        for (int tab : {0, 1}) {
            tabs().setCurrentIndex(tab);
            // isHidden tells whether the field itself was hidden. isVisible would also be false
            // whenever the flowchart's tab is not the one shown, and could not tell the two cases
            // apart.
            EXPECT_EQ(!runState->isHidden(), row.shown) << row.name << ", tab " << tab;
        }
        // Cleared before the next row changes the mode, so that no mode change happens with the
        // stepping mark of the row before.
        chart.GetDebugState().stepping = 0;
    }

    chart.SetMode(NxFlowchartDocument::modeDebug);
    tabs().setCurrentIndex(0);
    chart.SetAutoStep(0);
    // Fills the bar with a status and a time so that the snapshot shows the fields in use. The
    // mode is set back afterwards, so the chart does not go into the teardown still debugging.
    window->GetFlowchartWnd().GetDialogBar().SetChartStatus("", 0x01 | 0x04 | 0x08, &chart);
    window->GetFlowchartWnd().GetDialogBar().SetElapsedTime(0.125f);
    EXPECT_FALSE(runState->isHidden());
    WriteSnapshot(window->SubWindow(), "TabbedChartWindow_Debugging");
    chart.SetMode(NxFlowchartDocument::modeConfigure);
}

} // namespace
