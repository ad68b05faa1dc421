// The tag database at scale against bare sqlite3 on the same rows. A strategy of 50,000 items
// over the item kinds (200 I/O units, the rest spread evenly over the other kinds), one control
// engine and 100 public-access entries is saved once. Then seven times, ours and the baseline in
// turn so that both see the same load:
//   open:        NxDataDude::OpenStrategyFile, against bare sqlite3 reading every row of the
//                file (the records of every kind in place order, the engines and entries, the
//                words and the meta values) into memory;
//   save:        right after the open, NxDataDude::SaveDatabase with a save time (nothing
//                changed: the words, the table block, the engines and entries and the time are
//                written), against bare sqlite3 writing the same rows and values in one commit;
//   save of every record: after every item was changed (untimed), the same against bare
//                sqlite3 writing every record besides them.
// Prints the medians and the ratios.
//
// Goals (exit code 1 when one is missed, or when the open does not read back every item):
// the open at most 2x bare sqlite3; the open and the save after it together at most 1.5x.
//
//   TagDatabaseBench [item count, default 50000]

#include "BareSqlite.h"
#include "BenchFigures.h"

#include "application/NxLumenApp.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "database/NxItemKindTable.h"
#include "io/NxIoUnit.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kUnits = 200;
constexpr double kOpenGoal = 2.0;
constexpr double kOpenAndSaveGoal = 1.5;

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

[[noreturn]] void Fail(const char* what) {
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

// Every stored item gets a new description, through a copy written back.
void ChangeEveryItem(NxDataDude& db, int run) {
    for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
        std::vector<int> ids;
        db.VisitItems(kind.mask, NxScopeStrategy, -1, [&ids](NxLumenItem& item) {
            ids.push_back(item.GetId());
            return true;
        });
        for (int id : ids) {
            std::unique_ptr<NxLumenItem> copy;
            db.FindItemById(copy, id, kind.mask, NxScopeStrategy, -1);
            if (!copy)
                Fail("FindItemById");
            copy->SetDescription("run " + std::to_string(run));
            db.UpdateItem(*copy, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        }
    }
}

// What the baseline read: every row's bytes, kept for its write.
struct Rows {
    struct Row {
        int kind;
        int place;
        std::vector<uint8_t> data;
    };
    std::vector<Row> records;
    std::vector<std::pair<int64_t, int64_t>> words;
    std::vector<std::pair<std::string, std::string>> meta;
    std::vector<uint8_t> block;
};

// The open the plain way: every row of the file into memory (the engines and entries are rows
// of the records table too).
qint64 BareRead(const std::string& path, Rows& rows) {
    ProcessorTimer timer;
    timer.start();
    rows = Rows();
    bare_sqlite::Database db(path);
    bare_sqlite::Statement meta(db, "SELECT key, value FROM meta");
    while (meta.Step()) {
        size_t keySize = 0;
        size_t valueSize = 0;
        const auto* key = static_cast<const char*>(meta.Blob(0, &keySize));
        const auto* value = static_cast<const char*>(meta.Blob(1, &valueSize));
        rows.meta.emplace_back(std::string(key, keySize), std::string(value ? value : "", valueSize));
    }
    bare_sqlite::Statement words(db, "SELECT idx, value FROM words ORDER BY idx");
    while (words.Step())
        rows.words.emplace_back(words.Int(0), words.Int(1));
    bare_sqlite::Statement block(db, "SELECT data FROM block WHERE id = 1");
    while (block.Step()) {
        size_t size = 0;
        const auto* data = static_cast<const uint8_t*>(block.Blob(0, &size));
        rows.block.assign(data, data + size);
    }
    bare_sqlite::Statement records(db, "SELECT kind, place, data FROM records ORDER BY kind, place");
    while (records.Step()) {
        size_t size = 0;
        const auto* data = static_cast<const uint8_t*>(records.Blob(2, &size));
        rows.records.push_back({static_cast<int>(records.Int(0)), static_cast<int>(records.Int(1)),
                                std::vector<uint8_t>(data, data + size)});
    }
    return timer.nsecsElapsed();
}

// The save the plain way: the words, the table block, the engines and entries, the save time
// and, with everything, every item record, in one commit.
qint64 BareWrite(const std::string& path, const Rows& rows, bool everything) {
    ProcessorTimer timer;
    timer.start();
    bare_sqlite::Database bare(path);
    bare_sqlite::Statement record(bare, "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)"
                                        " ON CONFLICT(kind, place) DO UPDATE SET data = excluded.data");
    bare_sqlite::Statement word(bare, "INSERT OR REPLACE INTO words(idx, value) VALUES(?1, ?2)");
    bare_sqlite::Statement block(bare, "INSERT OR REPLACE INTO block(id, count, data) VALUES(1, 33, ?1)");
    bare_sqlite::Statement meta(bare, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
    bare.Execute("BEGIN");
    block.Bind(1, rows.block.data(), rows.block.size()).Run();
    for (const auto& [index, value] : rows.words)
        word.Bind(1, index).Bind(2, value).Run();
    for (const Rows::Row& row : rows.records)
        if (everything || row.kind >= 100) // 100 and 101: the engines and the entries
            record.Bind(1, row.kind).Bind(2, row.place).Bind(3, row.data.data(), row.data.size()).Run();
    for (const char* key : {"save_month", "save_day", "save_year", "save_hour", "save_minute", "save_second"})
        meta.Bind(1, key).Bind(2, int64_t{1}).Run();
    meta.Bind(1, "version").Bind(2, "R10.5b").Run();
    bare.Execute("COMMIT");
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const int itemCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    BenchApp app;
    CStrategyDoc doc;
    doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    app.m_strategy = &doc;
    NxDataDude& db = app.GetDataDude();
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("bench.zstr").toStdString();
    const std::string file = QDir(dir.path()).filePath("bench.idb").toStdString();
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
    if (!db.SaveDatabase(1))
        Fail("the first save");
    // CreateDatabase made the Powerup chart.
    const int expected = itemCount + 1;

    std::vector<double> opens, saves, fullSaves, bareReads, bareWrites, bareFullWrites;
    int readBack = 0;
    ProcessorTimer timer;
    const auto reopen = [&] {
        if (!db.CloseDatabase())
            Fail("CloseDatabase");
        doc.GetControllerList()->DeleteAll();
        doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        timer.restart();
        if (!db.OpenStrategyFile(path, nullptr, &doc))
            Fail("OpenStrategyFile");
        return Milliseconds(timer.nsecsElapsed());
    };
    const auto save = [&] {
        timer.restart();
        if (!db.SaveDatabase(1))
            Fail("SaveDatabase");
        return Milliseconds(timer.nsecsElapsed());
    };
    for (int run = 0; run < kRuns; ++run) {
        opens.push_back(reopen());
        readBack = 0;
        for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
            int count = 0;
            db.CountItems(count, kind.mask, NxScopeStrategy, -1, 0, 1);
            readBack += count;
        }
        saves.push_back(save());
        ChangeEveryItem(db, run);
        fullSaves.push_back(save());
        if (!db.CloseDatabase())
            Fail("CloseDatabase");

        Rows rows;
        bareReads.push_back(Milliseconds(BareRead(file, rows)));
        bareWrites.push_back(Milliseconds(BareWrite(file, rows, false)));
        bareFullWrites.push_back(Milliseconds(BareWrite(file, rows, true)));
        if (!db.OpenStrategyFile(path, nullptr, &doc))
            Fail("OpenStrategyFile");
    }

    const double open = Median(opens), saved = Median(saves), fullSave = Median(fullSaves);
    const double read = Median(bareReads), write = Median(bareWrites), fullWrite = Median(bareFullWrites);
    std::printf("items %d (read back %d), file %.1f MB, medians of %d runs\n", expected, readBack,
                QFileInfo(QString::fromStdString(file)).size() / 1e6, kRuns);
    std::printf("%-22s %10s %14s %7s %7s\n", "", "ours ms", "bare sqlite3", "ratio", "goal");
    std::printf("%-22s %10.1f %14.1f %7.2f %7.1f\n", "open", open, read, open / read, kOpenGoal);
    std::printf("%-22s %10.1f %14.1f %7.2f\n", "save", saved, write, saved / write);
    std::printf("%-22s %10.1f %14.1f %7.2f %7.1f\n", "open + save", open + saved, read + write,
                (open + saved) / (read + write), kOpenAndSaveGoal);
    std::printf("%-22s %10.1f %14.1f %7.2f\n", "save of every record", fullSave, fullWrite,
                fullSave / fullWrite);
    const bool met = readBack == expected && open / read <= kOpenGoal &&
                     (open + saved) / (read + write) <= kOpenAndSaveGoal;
    std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
    return met ? 0 : 1;
}
