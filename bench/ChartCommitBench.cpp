// A chart commit as the strategy grows. For each size (2,000, 20,000 and 200,000 items: integer
// variables beside the Powerup chart) a strategy is made and saved once. Then, 15 times, the
// chart names 8 more variables (each copy takes a reference of the chart and is written back,
// as a block's instruction does) and CStrategyDoc::CommitChartChanges commits the chart's items
// with its file stamp. Baseline, in turn with each commit: bare sqlite3 on a copy of the same
// database file writes the same 8 records into their rows, the stamp, the save time and the
// version in one commit. Prints the medians and their ratio for each size.
//
// Goals (exit code 1 when one is missed): the ratio grows less than 2x from the smallest size
// to the largest (the commit does not grow with the strategy), and at 20,000 items the commit
// takes less than 10 ms beyond the bare commit. (The bare commit itself waits for the disk to
// sync its journal and file; on a disk that syncs slowly it alone can take longer than 10 ms.)
//
//   ChartCommitBench [item count ...]

#include "BareSqlite.h"
#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "database/NxItemKindTable.h"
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
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCommits = 15;
constexpr int kNamedPerCommit = 8;
constexpr int kChartId = 0; // the Powerup chart
constexpr int kNumericVariablesKind = 5;
constexpr double kGrowthGoal = 2.0;
constexpr double kMillisecondsGoal = 10.0;
constexpr int kGoalSize = 20000;

const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const char kStamp[] = "5f2c4e0d9a1b7c36e8f40a2d5b9c1e7f3a6d8b0c2e4f6a8b0c1d3e5f7a9b1c3d";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "ChartCommitBench: %s failed\n", what);
    std::exit(1);
}

struct Figures {
    int items = 0;
    double commit = 0;   // median ms
    double baseline = 0; // median ms
    double Ratio() const { return commit / baseline; }
};

std::string VariableName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Var%06d", index);
    return name;
}

// The baseline's commit: the records into their rows, the stamp, the save time and the
// version, as the commit writes them.
class BareCommit {
public:
    explicit BareCommit(const std::string& path)
        : m_db(path), m_record(m_db, "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)"
                                     " ON CONFLICT(kind, place) DO UPDATE SET data = excluded.data"),
          m_meta(m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)") {}

    qint64 Commit(const std::vector<std::pair<int, std::vector<uint8_t>>>& records) {
        ProcessorTimer timer;
        timer.start();
        m_db.Execute("BEGIN");
        for (const auto& [place, record] : records)
            m_record.Bind(1, kNumericVariablesKind)
                .Bind(2, place)
                .Bind(3, record.data(), record.size())
                .Run();
        m_meta.Bind(1, "file_stamp:chart 0").Bind(2, kStamp).Run();
        const char* const timeKeys[] = {"save_month", "save_day",    "save_year",
                                        "save_hour",  "save_minute", "save_second"};
        for (const char* key : timeKeys)
            m_meta.Bind(1, key).Bind(2, int64_t{12}).Run();
        m_meta.Bind(1, "version").Bind(2, "R10.5b").Run();
        m_db.Execute("COMMIT");
        return timer.nsecsElapsed();
    }

private:
    bare_sqlite::Database m_db;
    bare_sqlite::Statement m_record;
    bare_sqlite::Statement m_meta;
};

Figures Measure(NxLumenApp& app, ScriptedFileDialogService& dialogs, int items) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("Bench.idb").toStdString();
    dialogs.QueueOpenAnswer({path});
    auto* strategy =
        dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
    if (!strategy)
        Fail("creating the strategy");
    NxDataDude& database = app.GetDataDude();
    for (int v = 0; v < items - 1; ++v) {
        NxIntegerVariable variable;
        variable.SetName(VariableName(v));
        int id = 0;
        database.AllocateItemId(id, kIntegers, NxScopeStrategy, -1);
        variable.SetId(id);
        database.AddItem(variable, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    if (!strategy->SaveStrategy())
        Fail("the first save");
    const std::string copy = QDir(folder.path()).filePath("Baseline.idb").toStdString();
    if (!QFile::copy(QString::fromStdString(path), QString::fromStdString(copy)))
        Fail("copying the database file");
    BareCommit bare(copy);

    std::vector<double> commits;
    std::vector<double> baselines;
    int next = 0;
    for (int run = 0; run < kCommits; ++run) {
        // The chart's edit: the next variables gain a reference of the chart.
        std::vector<std::pair<int, std::vector<uint8_t>>> records;
        for (int n = 0; n < kNamedPerCommit; ++n, next = (next + 7919) % (items - 1)) {
            std::unique_ptr<NxLumenItem> variable;
            database.FindItemById(variable, next, kIntegers, NxScopeStrategy, -1);
            if (!variable)
                Fail("finding a variable");
            variable->AddReference(kChartId);
            database.UpdateItem(*variable, nullptr, 0, NxScopeStrategy, -1, 0, 0);
            variable->AddDocumentRefCount(kChartId);
            records.emplace_back(
                next, std::vector<uint8_t>(NxItemKindTable::Kinds()[kNumericVariablesKind].recordSize));
            variable->ToRecord(records.back().second);
        }
        strategy->AddChangedChart(kChartId);
        ProcessorTimer timer;
        timer.start();
        if (!strategy->CommitChartChanges(kChartId, kStamp))
            Fail("the chart commit");
        commits.push_back(Milliseconds(timer.nsecsElapsed()));
        baselines.push_back(Milliseconds(bare.Commit(records)));
    }
    app.GetChartTemplate()->CloseAllDocuments(false);
    strategy->OnCloseDocument();
    return Figures{items, Median(commits), Median(baselines)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a)
        sizes.push_back(std::atoi(argv[a]));
    if (sizes.empty())
        sizes = {2000, 20000, 200000};

    NxLumenApp app;
    app.SetMessageService(std::make_unique<ScriptedMessageService>());
    auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    std::vector<Figures> figures;
    std::printf("%-9s %12s %14s %7s   (medians of %d commits of %d changed items)\n", "items", "commit ms",
                "bare sqlite3", "ratio", kCommits, kNamedPerCommit);
    for (int items : sizes) {
        figures.push_back(Measure(app, dialogs, items));
        const Figures& f = figures.back();
        std::printf("%-9d %12.2f %14.2f %7.2f\n", f.items, f.commit, f.baseline, f.Ratio());
        std::fflush(stdout);
    }

    bool met = true;
    const double growth = figures.back().Ratio() / figures.front().Ratio();
    std::printf("growth of the ratio from %d to %d items: %.2fx (goal below %.1fx)\n", figures.front().items,
                figures.back().items, growth, kGrowthGoal);
    met = met && growth < kGrowthGoal;
    for (const Figures& f : figures) {
        if (f.items != kGoalSize)
            continue;
        const double beyond = f.commit - f.baseline;
        std::printf("commit at %d items: %.2f ms, %.2f ms beyond bare sqlite3 (goal below %.0f ms beyond)\n",
                    f.items, f.commit, beyond, kMillisecondsGoal);
        met = met && beyond < kMillisecondsGoal;
    }
    std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
    return met ? 0 : 1;
}
