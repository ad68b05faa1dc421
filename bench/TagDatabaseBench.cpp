// The tag database at scale against bare sqlite3 on the same rows. A strategy of 50,000 items
// over the item kinds (200 I/O units, the rest spread evenly over the other kinds), one control
// engine and 100 public-access entries is saved once. Then 21 times, ours and the baseline back
// to back, each first in every other run, so that both see the same load:
//   open:        NxDataDude::OpenStrategyFile, against bare sqlite3 reading every row of the
//                file (the records of every kind in place order, the engines and entries, the
//                words and the meta values) into memory;
//   save:        right after the open, NxDataDude::SaveDatabase with a save time (nothing
//                changed: the words, the table block, the engines and entries and the time are
//                written), against bare sqlite3 writing the same rows and values in one commit;
//   save of every record: after every item was changed (untimed), the same against bare
//                sqlite3 writing every record besides them.
// Prints the medians and the medians of the paired ratios (each run of ours against the bare run
// beside it).
//
// Goals (exit code 1 when one is missed, or when the open does not read back every item):
// the open at most 2x bare sqlite3; the open and the save after it together at most 1.2x.
//
//   TagDatabaseBench [item count, default 50000]

#include "BareTagFile.h"
#include "BenchFigures.h"
#include "BenchVerdict.h"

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

constexpr int kRuns = 21;
constexpr int kUnits = 200;
constexpr double kOpenGoal = 2.0;
constexpr double kOpenAndSaveGoal = 1.2;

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

    PairedRuns opens, saves, opensAndSaves, fullSaves;
    int readBack = 0;
    ProcessorTimer timer;
    const auto open = [&] {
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
    const auto close = [&] {
        if (!db.CloseDatabase())
            Fail("CloseDatabase");
    };
    close();
    for (int run = 0; run < kRuns; ++run) {
        // Our open and save and the bare read and write run back to back, first one then the
        // other in turn, so that a spell of load or a state the machine was left in by what
        // ran before falls on both sides of a pair alike.
        double opened = 0, saved = 0, read = 0, written = 0;
        bare_sqlite::Rows rows;
        const auto ours = [&] {
            opened = open();
            readBack = 0;
            for (const NxItemKind& kind : NxItemKindTable::Kinds()) {
                int count = 0;
                db.CountItems(count, kind.mask, NxScopeStrategy, -1, 0, 1);
                readBack += count;
            }
            saved = save();
            close();
        };
        const auto bare = [&] {
            read = Milliseconds(bare_sqlite::BareRead(file, rows));
            written = Milliseconds(bare_sqlite::BareWrite(file, rows, false));
        };
        if (run % 2 == 0) {
            ours();
            bare();
        } else {
            bare();
            ours();
        }
        opens.Add(opened, read);
        saves.Add(saved, written);
        opensAndSaves.Add(opened + saved, read + written);

        open();
        ChangeEveryItem(db, run);
        const double fullSave = save();
        close();
        fullSaves.Add(fullSave, Milliseconds(bare_sqlite::BareWrite(file, rows, true)));
    }

    std::printf("items %d (read back %d), file %.1f MB, medians of %d runs\n", expected, readBack,
                QFileInfo(QString::fromStdString(file)).size() / 1e6, kRuns);
    std::printf("%-22s %10s %14s %7s\n", "", "ours ms", "bare sqlite3", "ratio");
    const auto row = [](const char* what, const PairedRuns& runs) {
        std::printf("%-22s %10.1f %14.1f %7.2f\n", what, runs.Ours(), runs.Baseline(), runs.Ratio());
    };
    row("open", opens);
    row("save", saves);
    row("open + save", opensAndSaves);
    row("save of every record", fullSaves);
    BenchVerdict verdict;
    verdict.Holds("every item read back", readBack == expected);
    verdict.AtMost("open / bare sqlite3 (median of the paired ratios)", opens.Ratio(), kOpenGoal);
    verdict.AtMost("open and save / bare sqlite3 (median of the paired ratios)", opensAndSaves.Ratio(),
                   kOpenAndSaveGoal);
    return verdict.ExitCode();
}
