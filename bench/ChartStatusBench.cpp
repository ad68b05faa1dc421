// The chart status window of a strategy with 1,000 charts, open against the fake control
// engine run in process, served record after record as the debugger engine serves it. Two
// figures:
//   - the charts asked for, counted from the engine's recorded requests: only the rows in sight
//     (the partly visible last one included) may be asked, and every one of them is;
//   - the handling of one status record (the status and paused-at cells change, the others stay),
//     timed against setting the same cells of a bare QStandardItemModel shown in a QTreeView, in
//     the same run; goal:
//     at most twice the baseline. Times are the median of 9 passes of 5,000 records each, in the
//     processor time of the thread.
// Exits non-zero when a goal is missed.
//
//   ChartStatusBench

#include "BenchFigures.h"
#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeControlEngine.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/settings/NxControllerNames.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/inspect/NxDlgChartStatus.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr int kCharts = 1000;
constexpr int kRecords = 5000;
constexpr int kPasses = 9;
constexpr double kGoalRatio = 2.0;

class BenchApp : public NxLumenApp {
public:
    BenchApp() { SetMode(modeDebug); }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Strategy; }
    mutable CStrategyDoc m_Strategy;
};

std::string ChartName(int id) {
    return NxFormat("Chart%04d", id);
}

int Fail(const char* what) {
    std::fprintf(stderr, "ChartStatusBench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    QTemporaryDir folder;
    FakeControlEngine engine;
    if (!folder.isValid() || !engine.Start())
        return Fail("cannot start the fake engine");
    for (int id = 0; id < kCharts; ++id)
        engine.AddRule(FakeControlEngine::Match::exact, "&" + ChartName(id) + " ?BITSTAT .",
                       {{0, std::to_string(id % 3 == 0 ? 0x01 : 0x03) + " "}});
    engine.AddRule(FakeControlEngine::Match::prefix, "", {{0, "0_3 1"}});

    BenchApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& link = app.SetLinkwire(std::make_unique<LinkwireTcp>());
    link.SetControllerNamesFolder(folder.path());
    if (!NxControllerNames(folder.path()).WriteAddress("Plant", engine.Address()))
        return Fail("cannot write the engine's address");
    auto dude = std::make_unique<NxDebugDude>();
    dude->GetTapline().SetFolder(folder.path());
    NxDebugDude& debugger = *dude;
    app.m_Strategy.SetDebugDude(std::move(dude));
    const NxVintraController controller("Plant", engine.Address());
    int connected = 0;
    g_bDebuggerPolling = 1;
    if (debugger.ConnectController(&controller, 0, &connected) != 1 || debugger.PickConnection() != 1)
        return Fail("cannot connect to the fake engine");
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    for (int id = 0; id < kCharts; ++id) {
        NxChart chart;
        chart.SetName(ChartName(id));
        chart.SetId(id);
        if (db.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0) != 1)
            return Fail("cannot store a chart");
    }

    NxDlgChartStatus* window = NxDlgChartStatus::Open();
    if (!window)
        return Fail("the window did not open");
    window->resize(700, 420);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->RefreshPollNames();
    const int inSight = window->RowsPerPage() + 1;

    // The asked charts: three rounds of the rows in sight.
    engine.ClearRequests();
    for (int turn = 0; turn < 3 * inSight; ++turn) {
        debugger.PollInspectDialog(window, 1);
        QCoreApplication::sendPostedEvents();
    }
    std::set<std::string> asked;
    for (const std::string& command : engine.Commands())
        if (command.ends_with(" ?BITSTAT ."))
            asked.insert(command.substr(1, command.size() - 12));
    std::set<std::string> expected;
    for (int row = window->TopRow(); row < window->TopRow() + inSight; ++row)
        expected.insert(ChartName(row));
    const bool onlyInSight = asked == expected;

    // One record: the status and the paused-at text change, mode and breakpoints stay.
    const int row = window->TopRow() + 5;
    const NxLumenString pausedAt = "0_3 1";
    std::vector<double> windowTimes, bareTimes;
    // The baseline shows its model in a view too, as the window does.
    QStandardItemModel bare(kCharts, 5);
    QTreeView bareView;
    bareView.setModel(&bare);
    bareView.resize(700, 420);
    bareView.show();
    QCoreApplication::processEvents();
    for (int pass = 0; pass < kPasses; ++pass) {
        double start = ThreadSeconds();
        for (int record = 0; record < kRecords; ++record)
            window->ShowChartState(row, record % 2 ? 0x03 : 0x01, pausedAt);
        windowTimes.push_back((ThreadSeconds() - start) * 1000.0);
        start = ThreadSeconds();
        for (int record = 0; record < kRecords; ++record) {
            const bool suspended = record % 2;
            QStandardItem* status = bare.item(row, 1);
            if (!status)
                bare.setItem(row, 1, status = new QStandardItem);
            status->setText(suspended ? QStringLiteral("Suspended") : QStringLiteral("Running"));
            status->setForeground(suspended ? QColor(255, 0, 255) : QColor(0, 128, 0));
            QStandardItem* paused = bare.item(row, 4);
            if (!paused)
                bare.setItem(row, 4, paused = new QStandardItem);
            paused->setText(suspended ? QStringLiteral("Block Id: 3") : QStringLiteral(" "));
        }
        bareTimes.push_back((ThreadSeconds() - start) * 1000.0);
    }
    const double windowMs = Median(windowTimes);
    const double bareMs = Median(bareTimes);
    const double ratio = bareMs > 0 ? PairedRatio(windowTimes, bareTimes) : 0;
    std::printf(
        "ChartStatusBench: %d charts, %d rows in sight, %zu charts asked (%s)\n"
        "ChartStatusBench: %d records %.1f ms, bare QStandardItemModel %.1f ms, ratio %.2f (goal <= %.1f)\n",
        kCharts, inSight, asked.size(), onlyInSight ? "exactly the rows in sight" : "NOT the rows in sight",
        kRecords, windowMs, bareMs, ratio, kGoalRatio);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    debugger.CloseConnections();
    app.m_Strategy.SetDebugDude(nullptr);
    g_bDebuggerPolling = 0;
    if (!onlyInSight || ratio > kGoalRatio) {
        std::printf("ChartStatusBench: goal not met\n");
        return 1;
    }
    return 0;
}
