// A watch window's rows at size: a strategy of 1,000 float variables and 100 float tables of 10
// elements; a docked watch window gets one row for each (filled), the tables' rows are expanded
// to their elements 0 to 8 (2,000 rows in all), then the rows are sorted by name. Baseline in
// the same run: the same texts filled into a bare QStandardItemModel shown in a QTreeView, the
// elements appended under their tables' rows, then sorted by the first column. Times are the
// medians of 5 passes of each, in turn, in the processor time of the thread; the ratios the
// medians of the paired ratios. Goal: at most three times the baseline. Then both at 4 and 16
// times the size (8,000 and 32,000 rows), 3 passes each: goal, the window's time grows at most
// 1.25 times as much as the bare model's from 2,000 to 32,000 rows (its ratio to the bare model
// at 32,000 rows at most 1.25 times its ratio at 2,000: the bare model's own growth is more than
// linear, the sort's). Prints every figure, then exits non-zero when a goal is missed.
//
//   WatchViewBench

#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/watch/NxWatchDoc.h"
#include "ui/watch/NxWatchListModel.h"
#include "ui/watch/NxWatchMultiDocTemplate.h"
#include "ui/watch/NxWatchView.h"

#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 1100;    // every 11th a table
constexpr int kLastElement = 8; // a table's row shows elements 0 to 8
constexpr int kRows = 2000;
constexpr int kPasses = 5;
constexpr double kGoalRatio = 3.0;
// The larger windows: this many times the items and rows.
constexpr int kScales[] = {4, 16};
constexpr int kLargestScale = 16;
constexpr int kScalePasses = 3;
// At most this many times the bare model's growth from 2,000 to 32,000 rows.
constexpr double kGrowthGoal = 1.25;

class BenchApp : public NxLumenApp {
public:
    BenchApp() { SetMode(modeDebug); }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Strategy; }
    mutable CStrategyDoc m_Strategy;
};

bool IsTable(int id) {
    return id % 11 == 10;
}

// Names in another order than the rows': the sort has work to do.
std::string ItemName(int id) {
    return NxFormat("Tag%05d", (id * 7919) % (kItems * kLargestScale));
}

// The row a drop of the item makes (items are numbered from 0, their ids from 1).
std::unique_ptr<NxWatchItem> RowOf(int id) {
    auto row = std::make_unique<NxWatchItem>();
    row->m_Id = id + 1;
    row->m_bIsLumenItem = 1;
    row->m_nTreeLevel = 0;
    row->m_bLastAtThisLevel = 1;
    row->m_uWatchMask = 1;
    if (IsTable(id)) {
        row->m_TypeMask = NxTypeMask(0, 0, 0, 0x200, 0);
        row->m_nExpansionState = 1;
        row->m_arrTreeGlyphs = {NxWatchGlyph::kCollapsedTop};
        row->m_nTableFirstIndex = row->m_nTableIndex = 0;
        row->m_nTableLastIndex = kLastElement;
    } else {
        row->m_TypeMask = NxTypeMask(0, 0, 0, 0x10, 0);
        row->m_bHasValueToScan = 1;
    }
    return row;
}

int Fail(const char* what) {
    std::fprintf(stderr, "WatchViewBench: %s\n", what);
    return 1;
}

// The texts of one row of the baseline and the place it goes.
struct BareRow {
    QStringList cells;
    bool child = false;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail("no temporary folder");
    BenchApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& files = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    for (int id = 0; id < kItems * kLargestScale; ++id) {
        NxFloatTable table;
        table.SetNumberOfElements(10);
        NxFloatVariable variable;
        NxLumenItem& item = IsTable(id) ? static_cast<NxLumenItem&>(table) : variable;
        item.SetName(ItemName(id));
        item.SetId(id + 1);
        if (db.AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0) != 1)
            return Fail("cannot store an item");
    }
    QMainWindow main;
    main.resize(900, 700);
    main.setCentralWidget(new QWidget);
    main.show();
    app.SetWatchTemplate(std::make_unique<NxWatchMultiDocTemplate>([&main] { return &main; }));
    auto& watches = static_cast<NxWatchMultiDocTemplate&>(*app.GetWatchTemplate());

    // The rows of the window at each size, as the bare model is given them.
    std::map<int, std::vector<BareRow>> bareRowsBySize;
    bool sorted = true;
    int windows = 0;
    // One window of the first items filled, expanded and sorted; the thread's processor time in
    // ms, or -1 when the window did not open or hold its rows.
    auto fillWindow = [&](int items) -> double {
        files.QueueSaveAnswer(folder.filePath(QStringLiteral("Window%1.wth").arg(windows++)).toStdString());
        auto* window = dynamic_cast<NxWatchDoc*>(watches.OpenDocumentFile(std::string()));
        if (!window || !window->GetWatchView())
            return -1;
        NxWatchView& view = *window->GetWatchView();
        QCoreApplication::processEvents();

        const double start = ThreadSeconds();
        for (int id = 0; id < items; ++id)
            window->AddWatchItem(RowOf(id));
        for (int row = 0; row < static_cast<int>(window->Items().size()); ++row)
            if (window->Items()[static_cast<size_t>(row)]->m_nExpansionState == 1)
                view.ToggleExpansion(row);
        const NxWatchListModel& model = view.Model();
        std::vector<BareRow>& bareRows = bareRowsBySize[items];
        if (bareRows.empty())
            for (int row = 0; row < model.rowCount(); ++row)
                bareRows.push_back(
                    {{model.Text(row, 0), model.Text(row, 1), model.Text(row, 2), model.Text(row, 3)},
                     window->Items()[static_cast<size_t>(row)]->m_nTreeLevel > 0});
        view.SortByColumn(0);
        const double ms = (ThreadSeconds() - start) * 1000.0;
        const bool full = model.rowCount() == items / kItems * kRows;
        QStringList tops;
        for (int row = 0; row < model.rowCount(); ++row)
            if (window->Items()[static_cast<size_t>(row)]->m_nTreeLevel == 0)
                tops << model.Text(row, 0);
        sorted = sorted && std::is_sorted(tops.begin(), tops.end());
        window->SetModifiedFlag(0);
        window->OnCloseDocument();
        QCoreApplication::processEvents();
        return full ? ms : -1;
    };
    // The same rows in a bare QStandardItemModel shown in a QTreeView, sorted; ms.
    auto fillBare = [&](int items) -> double {
        const std::vector<BareRow>& bareRows = bareRowsBySize[items];
        QStandardItemModel bare(0, 4);
        QTreeView bareView;
        bareView.setModel(&bare);
        bareView.resize(900, 300);
        bareView.show();
        QCoreApplication::processEvents();
        const double start = ThreadSeconds();
        for (const BareRow& row : bareRows)
            if (!row.child) {
                QList<QStandardItem*> cells;
                for (const QString& text : row.cells)
                    cells.append(new QStandardItem(text));
                bare.appendRow(cells);
            }
        // The tables' elements go under their rows, as the expansion puts them.
        QStandardItem* parent = nullptr;
        int top = -1;
        for (const BareRow& row : bareRows) {
            if (!row.child) {
                parent = bare.item(++top, 0);
                continue;
            }
            QList<QStandardItem*> cells;
            for (const QString& text : row.cells)
                cells.append(new QStandardItem(text));
            parent->appendRow(cells);
        }
        bare.sort(0);
        return (ThreadSeconds() - start) * 1000.0;
    };
    // Passes of the window and the bare model in turn at the scale (items and rows times it).
    auto measure = [&](int scale, int passes, PairedRuns& runs) {
        for (int pass = 0; pass < passes; ++pass) {
            const double windowMs = fillWindow(kItems * scale);
            if (windowMs < 0)
                return false;
            runs.Add(windowMs, fillBare(kItems * scale));
        }
        return true;
    };

    PairedRuns base;
    if (!measure(1, kPasses, base))
        return Fail("the window did not open or does not hold 2,000 rows");
    std::printf(
        "WatchViewBench: %d rows filled, expanded and sorted %.1f ms, bare QStandardItemModel %.1f ms%s\n",
        kRows, base.Ours(), base.Baseline(), sorted ? "" : ", NOT sorted");
    BenchVerdict verdict;
    verdict.Holds("the window's rows sorted", sorted);
    verdict.AtMost("2,000 rows / bare model (median of the paired ratios)", base.Ratio(), kGoalRatio);
    for (int scale : kScales) {
        PairedRuns scaled;
        if (!measure(scale, kScalePasses, scaled))
            return Fail("a larger window did not open or does not hold its rows");
        const double growth = scaled.Ours() / base.Ours();
        const double bareGrowth = scaled.Baseline() / base.Baseline();
        std::printf(
            "WatchViewBench: %d rows %.1f ms, %.1f times the time of %d rows; the bare model %.1f ms, "
            "%.1f times\n",
            kRows * scale, scaled.Ours(), growth, kRows, scaled.Baseline(), bareGrowth);
        if (scale == kLargestScale)
            verdict.AtMost("growth to 32,000 rows / the bare model's growth", scaled.Ratio() / base.Ratio(),
                           kGrowthGoal);
    }
    app.SetWatchTemplate(nullptr);
    return verdict.ExitCode();
}
