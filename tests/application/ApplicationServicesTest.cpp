// The application's services: flowchart document lookup, the Find and Replace windows, New
// Chart on a real strategy, and the drawing tools.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "core/uihooks/ChartUiHooks.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using lifecycle_test::LifecycleFixture;

// Plays a user who fills in the chart dialog and accepts it: the reference arguments carry the
// texts out, and the result 1 lets OnNewChart go on. "Mixing" comes back below as the file name
// Mixing.cht and as the item's name.
class NamingHooks : public ChartUiHooks {
public:
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = "Mixing";
        description = "Mixes the batch";
        return 1;
    }
};

class ApplicationServicesTest : public LifecycleFixture {};

TEST_F(ApplicationServicesTest, NewChartSavesItsFileAtOnceAndTheStrategyNeedsCompiling) {
    CStrategyDoc* strategy = CreateStrategy("Tank");
    ASSERT_NE(strategy, nullptr);
    // Both flags are cleared first, so the 1s checked after the second OnNewChart come from making
    // the chart, not from creating the strategy.
    strategy->SetNeedsCompile(0);
    strategy->SetModifiedFlag(0);
    const size_t charts = app.GetChartTemplate()->GetDocuments().size();
    app.OnNewChart(); // the default dialog answers Cancel
    EXPECT_EQ(app.GetChartTemplate()->GetDocuments().size(), charts);

    app.GetUiHooks().SetCharts(std::make_unique<NamingHooks>());
    app.OnNewChart();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("Mixing.cht"))));
    EXPECT_EQ(strategy->GetNeedsCompile(), 1);
    EXPECT_EQ(strategy->IsModified(), 1);
    ASSERT_EQ(app.GetChartTemplate()->GetDocuments().size(), charts + 1);
    // The new chart is expected at the end of the document list. The cast yields null for another
    // document type, and the assertion then stops the test before GetId is called.
    auto* chart = dynamic_cast<CChartDoc*>(app.GetChartTemplate()->GetDocuments().back());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(app.FindFlowchartDoc(chart->GetId()), chart);
    EXPECT_EQ(app.FindFlowchartDoc(-1), nullptr) << "-1 is no flowchart, whatever is open";
    EXPECT_EQ(app.GetRecentFileList(), std::vector<std::string>{Path("Tank.idb")})
        << "a chart file never enters the recent list";
    std::unique_ptr<NxLumenItem> item;
    app.GetDataDude().FindItemById(item, chart->GetId(), lifecycle_test::kCharts, NxScopeStrategy, -1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "Mixing");
    EXPECT_EQ(item->GetDescription(), "Mixes the batch");
    strategy->SetModifiedFlag(0);
    strategy->OnCloseDocument();
}

class RecordingWindow : public NxFindWindowSeam {
public:
    // The log is held by reference, so it must outlive the window. Construction logs nothing, so
    // merely opening a window leaves no entry.
    explicit RecordingWindow(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    void BringToTop() override { m_log.push_back(m_name + " on top"); }
    void DestroyWindow() override { m_log.push_back(m_name + " destroyed"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST_F(ApplicationServicesTest, FindAndReplaceAreSingleAndExcludeEachOther) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingWindow>> windows;
    // The vector owns the windows and the application gets a bare pointer. DestroyWindow just
    // logs, so the objects stay valid until the test returns. The lambda captures locals by
    // reference and must not run after that.
    app.SetFindWindowFactory([&](NxFindWindowSeam::Kind kind, int, int, int) {
        windows.push_back(
            std::make_unique<RecordingWindow>(log, kind == NxFindWindowSeam::find ? "find" : "replace"));
        return windows.back().get();
    });
    app.OpenFindDialog(0, 0, 0);
    EXPECT_TRUE(log.empty()) << "nothing to search without a strategy or subroutine";

    ASSERT_NE(CreateStrategy("Tank"), nullptr);
    app.OpenFindDialog(0, 0, 0);
    app.OpenFindDialog(0, 0, 0);
    app.OpenReplaceDialog(0, 0, 0);
    // The first request creates the find window silently. The two after it add a single entry
    // between them, and none for "replace".
    EXPECT_EQ(log, (std::vector<std::string>{"find on top"}));
    // RecordingWindow does not report its own closing, so the test does it here, which makes room
    // for the replace window.
    app.OnFindWindowClosed(app.GetFindWindow());
    app.OpenReplaceDialog(0, 0, 0);
    app.OpenFindDialog(0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"find on top", "replace on top"}));
    EXPECT_EQ(app.GetFindWindow(), nullptr);
    app.ExitInstance();
    EXPECT_EQ(log.back(), "replace destroyed");
    EXPECT_EQ(app.GetReplaceWindow(), nullptr);
    app.GetStrategyDoc()->OnCloseDocument();
}

class ToolApp : public lifecycle_test::LifecycleApp {
public:
    void EndConnectionDrawing() override { ++m_ended; }
    int m_ended = 0;
};

TEST(ApplicationTools, ToolCommandsEndAConnectionFirstButTheBreakpointToolDoesNot) {
    ToolApp app;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each receives the application as its argument.
        void (*command)(ToolApp&);
        int tool;
        int ended;
    };
    const Case cases[] = {
        {"action", [](ToolApp& a) { a.OnToolActionBlock(); }, NxLumenApp::toolAction, 1},
        {"script", [](ToolApp& a) { a.OnToolScriptBlock(); }, NxLumenApp::toolScript, 1},
        {"sync", [](ToolApp& a) { a.OnToolSyncBlock(); }, NxLumenApp::toolSync, 1},
        {"condition", [](ToolApp& a) { a.OnToolConditionBlock(); }, NxLumenApp::toolCondition, 1},
        {"breakpoint", [](ToolApp& a) { a.SelectTool(NxLumenApp::toolBreakpoint); },
         NxLumenApp::toolBreakpoint, 0},
    };
    for (const Case& c : cases) {
        // One application serves all the rows. Without this reset the "script" row would count 2
        // instead of 1.
        app.m_ended = 0;
        c.command(app);
        EXPECT_EQ(app.GetCurrentTool(), c.tool) << c.name;
        EXPECT_EQ(app.m_ended, c.ended) << c.name;
    }
    app.OnToggleLoadLastMode();
    EXPECT_EQ(app.GetLoadLastMode(), 1);
    app.OnToggleLoadLastMode();
    EXPECT_EQ(app.GetLoadLastMode(), 0);
}

} // namespace
