// The chart and subroutine views: which one a document gets, and what the main window's status
// bar shows when one becomes active.

#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "fakes/NxTestDocumentFrame.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

// Wires a view by hand to a frame, a host window and a document, activates it, and reads the
// status bar of the main window around the host. The class adds nothing to DialogTest, which
// supplies m_app and the strategy template.
class ChartAndSubroutineViewsTest : public DialogTest {};

TEST_F(ChartAndSubroutineViewsTest, AnActiveViewShowsItsPathInTheStatusBar) {
    auto* strategy = new CStrategyDoc;
    // The template takes over the strategy document; the raw pointer stays behind just to set the
    // path.
    m_app.GetStrategyTemplate().AddDocument(std::unique_ptr<NxDocument>(strategy));
    strategy->SetPathName("/plant/Plant.idb");
    CChartDoc chart(3);
    // The chart's own path differs from the strategy's, so the text expected in the first row
    // shows which of the two was used.
    chart.SetPathName("/plant/Main.cht");
    CSubroutineDoc subroutine(-5);
    subroutine.SetPathName("/plant/Fill.isb");

    struct Row {
        const char* what;
        NxFlowchartDocument* document;
        bool subroutineView;
        const char* path;
    };
    const Row rows[] = {{"a chart shows its strategy", &chart, false, "/plant/Plant.idb"},
                        {"a subroutine shows its own", &subroutine, true, "/plant/Fill.isb"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NxTestDocumentFrame frame;
        QMainWindow main;
        auto* host = new NxFlowchartWnd;
        main.setCentralWidget(host);
        NxFlowchartView* view = NxMakeFlowchartView(frame, *row.document);
        EXPECT_EQ(dynamic_cast<CLumenSubroutineView*>(view) != nullptr, row.subroutineView);
        host->SetView(view);
        row.document->AddView(view);
        host->SetReady();
        main.show();
        view->OnInitialUpdate();
        view->OnActivateView(1);
        EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), row.path);
        // The documents outlive the loop, while main deletes its central widget at the end of each
        // pass, so the view leaves its document's list first.
        row.document->RemoveView(view);
    }
}

} // namespace
