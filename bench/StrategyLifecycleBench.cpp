// Opening and saving a strategy against the database layer alone. A strategy of 50,000
// variables (32-bit integers) and 200 charts is made once in a temporary folder. Then, best
// of five each: the whole lifecycle (close, open through the strategy template, save) and
// the tag database by itself (close it, open it, save it), in the processor time of the process.
// Prints both times and their ratio (database alone / lifecycle: the share of the lifecycle the
// database takes) and exits with 2 when the ratio is below the goal. The database against bare
// sqlite3 is TagDatabaseBench.
//
//   StrategyLifecycleBench

#include "BenchFigures.h"
#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxIntegerVariable.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kRuns = 5;
constexpr int kVariables = 50000;
constexpr int kCharts = 200;
constexpr double kGoal = 0.8;

const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const NxTypeMask kChartKind(0, NxChart::kChartKind, 0, 0, 0);

double Milliseconds(ProcessorTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    QTemporaryDir folder;
    NxLumenApp app;
    auto& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    const std::string path = QDir(folder.path()).filePath("Bench.idb").toStdString();
    dialogs.QueueOpenAnswer({path});
    auto* document =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    if (!document) {
        std::fprintf(stderr, "cannot create the strategy\n");
        return 1;
    }
    NxDataDude& database = app.GetDataDude();
    for (int v = 0; v < kVariables; ++v) {
        NxIntegerVariable variable;
        variable.SetName("Var" + std::to_string(v));
        int id = 0;
        database.AllocateItemId(id, kIntegers, NxScopeStrategy, -1);
        variable.SetId(id);
        database.AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    for (int c = 0; c < kCharts; ++c) {
        NxChart chart;
        chart.SetName("Chart" + std::to_string(c));
        int id = 0;
        database.AllocateItemId(id, kChartKind, NxScopeStrategy, -1);
        chart.SetId(id);
        database.AddItem(chart, nullptr, 0, NxScopeStrategy, -1, 0);
        QFile file(QDir(folder.path()).filePath(QString::fromStdString(chart.GetName() + ".cht")));
        file.open(QIODevice::WriteOnly);
    }
    document->OnFileSaveStrategy();
    // The Powerup chart is not reopened in each run.
    app.GetChartTemplate()->CloseAllDocuments(false);

    double lifecycle = 1e30;
    double databaseAlone = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        ProcessorTimer timer;
        timer.start();
        document->OnCloseDocument();
        document = dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(path, false));
        if (!document || !document->SaveStrategy()) {
            std::fprintf(stderr, "lifecycle run failed: %s\n",
                         messages.Count() ? messages.Last().text.c_str() : "");
            return 1;
        }
        lifecycle = std::min(lifecycle, Milliseconds(timer));
        app.GetChartTemplate()->CloseAllDocuments(false);

        timer.restart();
        int32_t word = 0;
        if (!database.CloseDatabase() || !database.OpenStrategyFile(path, &word, document) ||
            !database.SaveDatabase(0)) {
            std::fprintf(stderr, "database run failed\n");
            return 1;
        }
        databaseAlone = std::min(databaseAlone, Milliseconds(timer));
    }
    std::printf("%d variables, %d charts, best of %d\n", kVariables, kCharts, kRuns);
    std::printf("lifecycle (close, open, save): %.1f ms\n", lifecycle);
    std::printf("database alone (close, open, save): %.1f ms\n", databaseAlone);
    const double ratio = databaseAlone / lifecycle;
    std::printf("ratio database alone / lifecycle: %.2f (processor time; goal at least %.2f)\n", ratio,
                kGoal);
    return ratio >= kGoal ? 0 : 2;
}
