// The tag database at scale: a strategy of 20,000 items over the item kinds (200 I/O units,
// the rest spread evenly over the other kinds), one control engine and 100 public-access
// entries, saved with a time stamp into a new database file and opened again. Each step five
// times, in turn; prints the best and the median elapsed time of each, and the file size.
//
//   TagDatabaseBench [item count, default 20000]

#include "application/NxLumenApp.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "database/NxItemKindTable.h"
#include "io/NxIoUnit.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kUnits = 200;

// The kinds new items are made of (the I/O units apart).
const NxTypeMask kKinds[] = {
    NxTypeMask(0, 0x100, 0, 0, 0), NxTypeMask(0x40000000, 0, 0, 0, 0), NxTypeMask(0, 0x1, 0, 0, 0),
    NxTypeMask(0, 0, 0, 0x8, 0),   NxTypeMask(0, 0, 0, 0x4000, 0),     NxTypeMask(0, 0, 0, 0x10, 0),
    NxTypeMask(0, 0, 0, 0x20, 0),  NxTypeMask(0, 0, 0, 0x40, 0),       NxTypeMask(0, 0, 0, 0x40000, 0),
    NxTypeMask(0, 0, 0, 0x100, 0), NxTypeMask(0, 0, 0, 0x10000, 0),    NxTypeMask(0, 0, 0, 0x200, 0),
    NxTypeMask(0, 0, 0, 0x800, 0), NxTypeMask(0, 0x4, 0, 0, 0),        NxTypeMask(0, 0x8, 0, 0, 0),
    NxTypeMask(0, 0x80, 0, 0, 0),  NxTypeMask(0, 0, 0, 0x1000, 0)};
const NxTypeMask kUnitKinds[] = {NxTypeMask(0, 0, 0x1, 0, 0), NxTypeMask(0, 0, 0x8, 0, 0),
                                 NxTypeMask(0, 0, 0x10, 0, 0)};

class BenchApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy; }
    CStrategyDoc* m_strategy = nullptr;
};

void Fail(const char* what) {
    std::fprintf(stderr, "TagDatabaseBench: %s failed\n", what);
    std::exit(1);
}

void Add(NxDataDude& db, const NxTypeMask& kind, const std::string& name) {
    std::unique_ptr<NxLumenItem> item;
    if (!db.CreateItem(item, kind, name, NxScopeStrategy, -1))
        Fail("CreateItem");
    if (auto* unit = dynamic_cast<NxIoUnit*>(item.get()))
        unit->SetDefinitionId(kind.GetWord(2));
    if (!db.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0))
        Fail("AddItem");
}

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

void Report(const char* step, std::vector<qint64> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-6s best %8.1f ms   median %8.1f ms\n", step, Milliseconds(times.front()),
                Milliseconds(times[times.size() / 2]));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int itemCount = argc > 1 ? std::atoi(argv[1]) : 20000;
    BenchApp app;
    CStrategyDoc doc;
    doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    app.m_strategy = &doc;
    NxDataDude& db = app.GetDataDude();
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("bench.zstr").toStdString();
    doc.SetStrategyPath(NxFileName(path));
    if (!db.CreateDatabase(path, 0, &doc))
        Fail("CreateDatabase");

    for (int u = 0; u < kUnits && u < itemCount; ++u)
        Add(db, kUnitKinds[u % 3], "Unit" + std::to_string(u));
    for (int i = kUnits; i < itemCount; ++i)
        Add(db, kKinds[i % std::size(kKinds)], "Item" + std::to_string(i));
    doc.GetControllerList()->AddTail(std::make_unique<NxVintraController>("Engine", "10.0.0.1"));
    for (int e = 0; e < 100; ++e)
        doc.GetPublicAccessList()->AddTail(std::make_unique<NxPublicAccessRepresentation>());

    std::vector<qint64> saves;
    std::vector<qint64> opens;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!db.SaveDatabase(1))
            Fail("SaveDatabase");
        saves.push_back(timer.nsecsElapsed());
        if (!db.CloseDatabase())
            Fail("CloseDatabase");
        doc.GetControllerList()->DeleteAll();
        doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        timer.restart();
        if (!db.OpenStrategyFile(path, nullptr, &doc))
            Fail("OpenStrategyFile");
        opens.push_back(timer.nsecsElapsed());
    }
    int count = 0;
    int total = 0;
    for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
        db.CountItems(count, kind.mask, NxScopeStrategy, -1, 0, 1);
        total += count;
    }
    std::printf("items %d (read back %d), file %.1f MB, %d runs\n", itemCount, total,
                QFileInfo(QDir(dir.path()).filePath("bench.idb")).size() / 1e6, kRuns);
    Report("save", saves);
    Report("open", opens);
    return total == itemCount ? 0 : 1;
}
