// The chart import's matching at scale: 2,000 imported numeric variables matched against a
// strategy of 20,000, through the import engine (an index by kind and name that keeps the
// strategy's list order), against the baseline of the plain way: a hash map from the lower-case
// names of the strategy's variables to the variables, built from the stored list, and every
// imported item tested against the variables of its name. The imported items name variables
// spread over the whole list, in other letter case. Both run five times, in turn, timed in the
// processor time of the thread (the machine may be busy with other work). Prints the medians
// and the median of the paired ratios and fails when the engine takes more than three times
// the plain hash map or more than a second.
//
// Then a whole import: a chart export file of 2,000 integer variables imported as a new chart
// into an empty strategy (reading, matching, adding with report lines, the chart, the recount,
// the chart's save that writes the items to the database file), against the plain way, nothing
// of ours in between: the export file read with read(), a record per variable (name, id, value)
// in a hash map by its lower-case name, and the records written with bare sqlite3 into a new
// database file in one commit. The strategies and the bare file are new for every run in a
// temporary folder, made before the clock starts; each side runs seven times in the processor
// time of the thread (short runs on a shared machine vary a lot), and the median of the paired
// ratios decides. The file is our own archive: the plain way takes the names, ids and values
// from the variables the file was written from, and reads the file's bytes besides. Fails when
// the import takes more than twice the plain way (reading the archive, the report and the
// chart the import makes at most as much again).
//
//   ChartImportBench

#include "BareSqlite.h"
#include "BenchFigures.h"
#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "charts/NxActionBlock.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxIntegerVariable.h"
#include "platform/archive/NxArchive.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxPasteMapping.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "tools/chartxfer/NxChartImportEngine.h"
#include "tools/chartxfer/NxChartImportReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStrategyItems = 20000;
constexpr int kImportedItems = 2000;
constexpr int kEngineRuns = 5;
constexpr double kGoal = 3.0;
constexpr double kLimitSeconds = 1.0;
constexpr int kFileItems = 2000;
constexpr int kImportRuns = 7;
constexpr double kImportGoal = 2.0;
const NxTypeMask kIntegers(0, 0, 0, 0x8, 0);
const NxTypeMask kNumericVariables(0, 0, 0, 0x6038, 0);

void Fail(const char* what) {
    std::fprintf(stderr, "ChartImportBench: %s failed\n", what);
    std::exit(1);
}

std::unique_ptr<NxIntegerVariable> Variable(const std::string& name, int id, int value) {
    auto variable = std::make_unique<NxIntegerVariable>(value);
    variable->SetName(name);
    variable->SetId(id);
    return variable;
}

// The lower-case spelling, the plain way.
std::string FoldCase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The baseline, the plain way: a hash map from the lower-case names of the strategy's variables
// to the variables in list order, built from the stored list, then every imported item tested
// against the variables of its name until the first passes; the matched ids.
std::vector<int> PlainHashMatch(const NxItemListsManager::ItemList& strategy,
                                const NxItemListsManager::ItemList& imported) {
    std::unordered_map<std::string, std::vector<const NxLumenItem*>> byName;
    byName.reserve(strategy.GetCount());
    for (size_t i = 0; i < strategy.GetCount(); ++i)
        byName[FoldCase(strategy.GetAt(i)->GetName())].push_back(strategy.GetAt(i));
    std::vector<int> matched;
    matched.reserve(imported.GetCount());
    for (size_t i = 0; i < imported.GetCount(); ++i) {
        const NxLumenItem& item = *imported.GetAt(i);
        int found = -1;
        auto namesakes = byName.find(FoldCase(item.GetName()));
        if (namesakes != byName.end())
            for (const NxLumenItem* candidate : namesakes->second)
                if (NumericVariableMatches(item, *candidate)) {
                    found = candidate->GetId();
                    break;
                }
        matched.push_back(found);
    }
    return matched;
}

// An application with a new, empty strategy "<name>/<name>.idb" in the folder; its strategy is
// null when none could be made.
struct StrategyApp {
    StrategyApp(const QTemporaryDir& folder, const char* name) {
        app.SetMessageService(std::make_unique<ScriptedMessageService>());
        auto& dialogs = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        // Each strategy has a folder of its own.
        QDir(folder.path()).mkdir(name);
        dialogs.QueueOpenAnswer(
            {QDir(folder.path()).filePath(QString(name) + "/" + name + ".idb").toStdString()});
        strategy =
            dynamic_cast<CStrategyDoc*>(app.GetStrategyTemplate().OpenDocumentFile(std::string(), false));
        if (strategy)
            strategy->OnFileSaveStrategy();
    }
    int Count() {
        int count = 0;
        app.GetDataDude().CountItems(count, kIntegers, NxScopeStrategy, -1, 0, 1);
        return count;
    }
    NxLumenApp app;
    CStrategyDoc* strategy = nullptr;
};

// The file: the variables Imported0 ... and one block naming the first.
std::string WriteImportFile(const QTemporaryDir& folder, NxChartExportContent& content) {
    NxItemListsManager::ItemList& items = *content.m_pItems->FindListForType(kIntegers);
    for (int i = 0; i < kFileItems; ++i)
        items.Add(Variable("Imported" + std::to_string(i), 500 + i, i));
    auto block = std::make_unique<NxActionBlock>();
    block->SetId(0);
    block->SetName("Start");
    content.m_pGraphics->Add(std::move(block));
    NxArchive ar;
    content.Write(ar);
    const std::string path = QDir(folder.path()).filePath("Import.cxf").toStdString();
    ar.SaveToFile(QString::fromStdString(path));
    return path;
}

// The plain way's record of a variable: the bytes of a numeric variable's row, the name, id and
// value copied in.
struct PlainRecord {
    static constexpr size_t kSize = 266;
    uint8_t bytes[kSize] = {};
};

// The plain way of the import into a new file "<name>.db" in the folder: the export file read
// with read(), a record per variable in a hash map by its lower-case name, and every record
// written with bare sqlite3 in one commit; the thread's processor time of that (the empty
// database file is made before).
double ImportPlainly(const QTemporaryDir& folder, const std::string& name, const std::string& path,
                     const NxItemListsManager::ItemList& items) {
    const std::string file = QDir(folder.path()).filePath(QString::fromStdString(name + ".db")).toStdString();
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db,
                         "CREATE TABLE records(kind INTEGER, place INTEGER, data BLOB NOT NULL,"
                         " PRIMARY KEY(kind, place))",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("making the plain way's database file");
        sqlite3_close(db);
    }
    const double start = ThreadSeconds();
    std::vector<char> bytes;
    const int in = open(path.c_str(), O_RDONLY);
    if (in < 0)
        Fail("opening the export file plainly");
    char block[64 * 1024];
    for (ssize_t got; (got = read(in, block, sizeof block)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    close(in);
    std::unordered_map<std::string, PlainRecord> byName;
    byName.reserve(items.GetCount());
    for (size_t i = 0; i < items.GetCount(); ++i) {
        const auto& variable = static_cast<const NxIntegerVariable&>(*items.GetAt(i));
        PlainRecord record;
        const std::string& itemName = variable.GetName();
        std::memcpy(record.bytes + 4, itemName.data(), std::min<size_t>(itemName.size(), 50));
        const int32_t id = variable.GetId();
        std::memcpy(record.bytes, &id, sizeof id);
        const int32_t value = static_cast<int32_t>(i);
        std::memcpy(record.bytes + 200, &value, sizeof value);
        byName.emplace(FoldCase(itemName), record);
    }
    {
        bare_sqlite::Database db(file);
        bare_sqlite::Statement insert(db, "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)");
        db.Execute("BEGIN");
        int64_t place = 0;
        for (const auto& [key, record] : byName)
            insert.Bind(1, int64_t{5}).Bind(2, place++).Bind(3, record.bytes, PlainRecord::kSize).Run();
        db.Execute("COMMIT");
    }
    const double seconds = ThreadSeconds() - start;
    if (byName.size() != static_cast<size_t>(kFileItems) || bytes.empty())
        Fail("the plain way");
    return seconds;
}

// Imports the file as a new chart into a new strategy; the thread's processor time of that.
double ImportFile(const QTemporaryDir& folder, const std::string& name, const std::string& path) {
    StrategyApp target(folder, name.c_str());
    if (!target.strategy)
        Fail("making the strategy of the import");
    NxChartImportRequest request;
    request.m_strPath = path;
    request.m_strTargetName = "Pump";
    const double start = ThreadSeconds();
    const int result = NxChartImportReader().ReadExportFile(request);
    const double seconds = ThreadSeconds() - start;
    if (result != 1 || target.Count() != kFileItems)
        Fail("the import");
    return seconds;
}

// The whole import against the plain way; 0 when within the goal.
int ImportIntoEmptyStrategy() {
    QTemporaryDir folder;
    NxChartExportContent content;
    const std::string path = WriteImportFile(folder, content);
    const NxItemListsManager::ItemList& items = *content.m_pItems->FindListForType(kIntegers);

    PairedRuns runs;
    for (int run = 0; run < kImportRuns; ++run) {
        const double plain = ImportPlainly(folder, "Plain" + std::to_string(run), path, items);
        runs.Add(ImportFile(folder, "Imported" + std::to_string(run), path), plain);
    }
    std::printf("%d items into an empty strategy, medians of %d runs\n", kFileItems, kImportRuns);
    std::printf("plain way        %9.1f ms\nwhole import     %9.1f ms\n", runs.Baseline() * 1e3,
                runs.Ours() * 1e3);
    BenchVerdict verdict;
    verdict.AtMost("whole import / the plain way (median of the paired ratios)", runs.Ratio(), kImportGoal);
    return verdict.Missed() ? 1 : 0;
}

// The matching at scale; 0 when within the goal.
int MatchAgainstLargeStrategy() {
    NxLumenApp app;
    NxDataDude& database = app.GetDataDude();
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    for (int i = 0; i < kStrategyItems; ++i)
        if (database.AddItem(*Variable("Value" + std::to_string(i), i + 1, i), nullptr, 0, NxScopeStrategy,
                             -1, 0) != 1)
            Fail("adding the strategy's variables");

    NxItemListsManager transfer(2);
    NxItemListsManager::ItemList& imported = *transfer.FindListForType(kIntegers);
    for (int i = 0; i < kImportedItems; ++i) {
        const int namesake = (i * 7919) % kStrategyItems;
        imported.Add(Variable("VALUE" + std::to_string(namesake), 100000 + i, namesake));
    }

    const NxItemListsManager::ItemList& stored =
        *database.GetScopeItemLists(NxScopeStrategy, -1)->FindListForType(kIntegers);
    // Every item matches, so nothing is added and each run meets the same strategy.
    PairedRuns runs;
    for (int run = 0; run < kEngineRuns; ++run) {
        double start = ThreadSeconds();
        const std::vector<int> expected = PlainHashMatch(stored, imported);
        const double plain = ThreadSeconds() - start;
        NxChartImportEngine import(transfer, 1, "Main");
        start = ThreadSeconds();
        import.MatchImportedItems();
        runs.Add(ThreadSeconds() - start, plain);
        for (size_t i = 0; i < imported.GetCount(); ++i)
            if (expected[i] == -1 ||
                import.GetNewIdOfImportedItem(1, kIntegers, imported.GetAt(i)->GetId()) != expected[i])
                Fail("the engine's match");
    }
    std::printf("%d strategy items, %d imported items, medians of %d, processor time\n", kStrategyItems,
                kImportedItems, kEngineRuns);
    std::printf("plain hash map   %9.2f ms\nengine           %9.2f ms\n", runs.Baseline() * 1e3,
                runs.Ours() * 1e3);
    BenchVerdict verdict;
    verdict.AtMost("engine / plain hash map of the names (median of the paired ratios)", runs.Ratio(), kGoal);
    verdict.AtMost("engine, s", runs.Ours(), kLimitSeconds);
    return verdict.Missed() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int matching = MatchAgainstLargeStrategy();
    const int importing = ImportIntoEmptyStrategy();
    std::printf("%s\n", matching || importing ? "GOAL MISSED" : "goals met");
    return matching || importing ? 1 : 0;
}
