// The table inspection window on a table of 1,000,000 integers served by the fake control engine
// over loopback. First the window is scrolled from page to page: every read the fake engine records
// must lie inside the 50 rows in sight, so a large table costs no more than a small one. Then the
// refresh of a page is timed: a record of 50 changed values is handed to the window (decoded,
// formatted, compared, written into its list model with a view attached), against the baseline of
// formatting the same 50 values and setting the same cells of a bare QStandardItemModel, in the
// same run. Each nine times, in turn, in the processor time of the thread; prints the median times
// per record and the median of their paired ratios and fails when the window takes more than twice
// the baseline.
//
//   QT_QPA_PLATFORM=offscreen InspectBench

#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "engine/FakeControlEngine.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxIntegerTable.h"
#include "platform/settings/Settings.h"
#include "platform/text/NxScan.h"
#include "strategy/CStrategyDoc.h"
#include "ui/inspect/NxDlgTableInspect.h"
#include "ui/inspect/NxTableInspectModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 1000000;
constexpr int kRowsInSight = 50;
constexpr int kRecordsPerRun = 400;
constexpr int kRuns = 9;
constexpr double kGoalRatio = 2.0;

void Fail(const char* what) {
    std::fprintf(stderr, "InspectBench: %s\n", what);
    std::exit(1);
}

class BenchApp : public NxLumenApp {
public:
    BenchApp() {
        SetMode(modeDebug);
        SetSettings(std::make_unique<Settings>());
        SetMessageService(std::make_unique<ScriptedMessageService>());
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Strategy; }
    mutable CStrategyDoc m_Strategy;
};

// The window with a fixed number of rows in sight, whatever the offscreen screen gives it.
class BenchTableWindow : public NxDlgTableInspect {
public:
    explicit BenchTableWindow(const NxLumenTable& table) : NxDlgTableInspect(table) { UpdatePolledRange(); }
    int RowsInSight() const override { return kRowsInSight; }
    // A record as the engine posts it, handled at once.
    void Deliver(std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
        NxDebugEvent event(WM_DEBUG_INSPECT_VALUES, std::move(record), lParam);
        QCoreApplication::sendEvent(this, &event);
    }
};

// The first and last index of every range the fake engine was asked for.
std::vector<std::pair<int, int>> RangesRead(const FakeControlEngine& engine) {
    std::vector<std::pair<int, int>> ranges;
    for (const std::string& command : engine.Commands()) {
        int last = 0, first = 0;
        if (command.find("TRange.") != std::string::npos &&
            NxScan(command.c_str(), "%d %d", &last, &first) == 2)
            ranges.emplace_back(first, last);
    }
    return ranges;
}

// Scrolls to each page and lets the engine serve the window a few turns: every read must lie in
// sight. Returns the number of reads.
int ScrollThroughPages(BenchTableWindow& window, NxDebugDude& dude, FakeControlEngine& engine) {
    int reads = 0;
    for (int top : {0, 1000, 250000, 500000, kElements - kRowsInSight}) {
        window.List()->verticalScrollBar()->setValue(top);
        engine.ClearRequests();
        for (int turn = 0; turn < 3; ++turn) {
            dude.PollInspectDialog(&window, 1);
            QCoreApplication::sendPostedEvents();
        }
        const std::vector<std::pair<int, int>> ranges = RangesRead(engine);
        if (ranges.size() != 3)
            Fail("the engine did not read the page on each turn");
        for (const auto& [first, last] : ranges)
            if (first < top || last > top + kRowsInSight - 1)
                Fail("a read reached rows out of sight");
        if (window.Model()->Text(top) != "7" || window.Model()->Text(top + kRowsInSight - 1) != "7")
            Fail("the page in sight does not show the engine's values");
        reads += static_cast<int>(ranges.size());
    }
    return reads;
}

std::unique_ptr<NxRange4PollRecord> PageRecord(int turn) {
    auto record = std::make_unique<NxRange4PollRecord>();
    for (int i = 0; i < kRangeValueCount; ++i)
        record->m_value.values[i] = static_cast<uint32_t>(turn * 1000 + i);
    record->m_value.tableSize = kElements;
    record->m_value.chartId = -1;
    record->m_value.isStrategyItem = 1;
    return record;
}

// Seconds per record for the window's refresh of its first page.
double WindowRun(BenchTableWindow& window, int& turn) {
    const int64_t lParam = int64_t{kRangeValueCount} << 24;
    const double start = ThreadSeconds();
    for (int i = 0; i < kRecordsPerRun; ++i)
        window.Deliver(PageRecord(++turn), lParam);
    return (ThreadSeconds() - start) / kRecordsPerRun;
}

// Seconds per record for the same 50 values formatted and set into a bare model.
double BaselineRun(QStandardItemModel& model, int& turn) {
    const double start = ThreadSeconds();
    for (int i = 0; i < kRecordsPerRun; ++i) {
        const std::unique_ptr<NxRange4PollRecord> record = PageRecord(++turn);
        for (int row = 0; row < kRangeValueCount; ++row)
            model.item(row, 1)->setText(QString::number(static_cast<int32_t>(record->m_value.values[row])));
    }
    return (ThreadSeconds() - start) / kRecordsPerRun;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    BenchApp app;

    FakeControlEngine engine;
    if (!engine.Start())
        Fail("the fake control engine did not start");
    engine.LoadProgram(std::to_string(kElements) + " 0 ITABLE }Levels\n");
    std::string values;
    for (int index : {0, 49, 1000, 1049, 250000, 250049, 500000, 500049, kElements - 50, kElements - 1})
        values += "7 " + std::to_string(index) + " }Levels ITABLE!\n";
    engine.LoadProgram(values);

    auto dude = std::make_unique<NxDebugDude>();
    NxDebugDude& debugger = *dude;
    app.m_Strategy.SetDebugDude(std::move(dude));
    const NxVintraController controller("Bench", engine.Address());
    int connected = 0;
    if (!debugger.ConnectController(&controller, 0, &connected) || debugger.PickConnection() != 1)
        Fail("no connection to the fake control engine");
    g_bDebuggerPolling = 1;

    NxIntegerTable table;
    table.SetName("Levels");
    table.SetId(21);
    table.SetNumberOfElements(kElements);
    auto* window = new BenchTableWindow(table);
    window->show();

    const int reads = ScrollThroughPages(*window, debugger, engine);
    std::printf("InspectBench: %d pages of a %d-element table scrolled: %d reads at the fake engine, each "
                "within the %d rows in sight\n",
                5, kElements, reads, kRowsInSight);

    window->List()->verticalScrollBar()->setValue(0);
    // The page in sight is laid out and painted before the timing.
    QApplication::processEvents();
    QStandardItemModel bare(kRangeValueCount, 2);
    for (int row = 0; row < kRangeValueCount; ++row) {
        bare.setItem(row, 0, new QStandardItem(QString::number(row)));
        bare.setItem(row, 1, new QStandardItem());
    }
    int windowTurn = 0, bareTurn = 0;
    WindowRun(*window, windowTurn);
    BaselineRun(bare, bareTurn);
    std::vector<double> windowTimes, bareTimes;
    for (int run = 0; run < kRuns; ++run) {
        windowTimes.push_back(WindowRun(*window, windowTurn));
        bareTimes.push_back(BaselineRun(bare, bareTurn));
    }
    if (window->Model()->Text(49) != QString::number(windowTurn * 1000 + 49).toStdString())
        Fail("the window does not show the last record");
    const double windowMedian = Median(windowTimes) * 1e6;
    const double bareMedian = Median(bareTimes) * 1e6;
    const double ratio = PairedRatio(windowTimes, bareTimes);
    std::printf("InspectBench: refresh of a 50-row page per record: window %.1f us, bare QStandardItemModel "
                "%.1f us, ratio %.2f (goal <= %.1f)\n",
                windowMedian, bareMedian, ratio, kGoalRatio);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    debugger.CloseConnections();
    app.m_Strategy.SetDebugDude(nullptr);
    g_bDebuggerPolling = 0;
    return ratio <= kGoalRatio ? 0 : 2;
}
