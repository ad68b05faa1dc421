// Opening and saving a strategy against the plain way of doing the same to its files. A
// strategy of 50,000 variables (32-bit integers) and 200 charts is made once in a temporary
// folder. Then, five times each, in turn: the whole lifecycle (close, open through the strategy
// template, save), the tag database by itself (close it, open it, save it), and the baseline:
// bare sqlite3 reading every row of the database file into memory and writing the rows the save
// writes in one commit, and the other files the save writes (the settings file) copied with
// plain read() and write(). All in the processor time of the process. Prints the medians and the
// medians of the paired ratios; exits with 2 when the lifecycle takes more than 1.5 times the
// baseline (the database at most 1.2 times bare sqlite3, TagDatabaseBench's goal, and the rest
// of the lifecycle at most a quarter on top of the database).
//
//   StrategyLifecycleBench

#include "BareTagFile.h"
#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "PlainCopy.h"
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
constexpr double kGoal = 1.5;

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

    // The files the save writes besides the database file: the settings file.
    QStringList written;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        if (!name.endsWith(QStringLiteral(".idb"), Qt::CaseInsensitive) &&
            !name.endsWith(QStringLiteral(".cht"), Qt::CaseInsensitive))
            written << name;
    QDir(folder.path()).mkdir(QStringLiteral("copy"));
    const std::string databaseFile = path;
    std::vector<char> buffer;
    PairedRuns lifecycle, databaseAlone;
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
        const double whole = Milliseconds(timer);
        app.GetChartTemplate()->CloseAllDocuments(false);

        timer.restart();
        int32_t word = 0;
        if (!database.CloseDatabase() || !database.OpenStrategyFile(path, &word, document) ||
            !database.SaveDatabase(0)) {
            std::fprintf(stderr, "database run failed\n");
            return 1;
        }
        const double databaseMs = Milliseconds(timer);

        // The plain way: the database file's rows read and the save's rows written, the other
        // files copied.
        if (!database.CloseDatabase()) {
            std::fprintf(stderr, "database close failed\n");
            return 1;
        }
        timer.restart();
        bare_sqlite::Rows rows;
        bare_sqlite::BareRead(databaseFile, rows);
        bare_sqlite::BareWrite(databaseFile, rows, false);
        size_t bytes = 0;
        for (const QString& name : written)
            if (!PlainCopy(QDir(folder.path()).filePath(name).toStdString(),
                           QDir(folder.path()).filePath(QStringLiteral("copy/") + name).toStdString(), buffer,
                           bytes)) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
                return 1;
            }
        const double plain = Milliseconds(timer);
        lifecycle.Add(whole, plain);
        databaseAlone.Add(databaseMs, plain);
        if (!database.OpenStrategyFile(path, &word, document)) {
            std::fprintf(stderr, "database run failed\n");
            return 1;
        }
    }
    std::printf("%d variables, %d charts, medians of %d runs; the save also writes %s\n", kVariables, kCharts,
                kRuns, qPrintable(written.join(QStringLiteral(", "))));
    std::printf("lifecycle (close, open, save): %.1f ms\n", lifecycle.Ours());
    std::printf("database alone (close, open, save): %.1f ms, %.2f times the plain way\n",
                databaseAlone.Ours(), databaseAlone.Ratio());
    std::printf("plain way (bare sqlite3 read and write, plain copy of the other files): %.1f ms\n",
                lifecycle.Baseline());
    BenchVerdict verdict;
    verdict.AtMost("lifecycle / plain way (median of the paired ratios)", lifecycle.Ratio(), kGoal);
    return verdict.ExitCode(2);
}
