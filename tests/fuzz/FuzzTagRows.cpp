// Tag-database rows on the strategy open path: any bytes, read as the rows of the item tables,
// the control-engine records and the public-access records of a tag database, opened by the
// strategy's database as a strategy open does (the units brought up to date, the old units of
// the 7.2 pre-releases converted, every unit's points checked). A row that cannot be an item is
// refused with its message; what opened is written back, and the rows written read back and
// write to the same bytes.
//
// The input: a first byte of switches (bit 0 the clear-init marker, bit 1 a strategy saved by
// a 7.2 pre-release), then blocks of a table selector, a row count and rows, each row a 16-bit
// length (little-endian) and that many bytes, cut or padded with zeros to the table's size.

#include "FuzzSupport.h"

#include "../fakes/NxRecordingTagVault.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "database/NxItemKindTable.h"
#include "strategy/CStrategyDoc.h"

#include <cstring>

namespace {

using fuzz::Require;

class Input : public fuzz::Reader {
public:
    using Reader::Reader;
    // One row of the size.
    std::vector<uint8_t> Row(size_t size) {
        const std::string_view bytes = Take(Word());
        std::vector<uint8_t> row(bytes.begin(), bytes.end());
        row.resize(size, 0);
        return row;
    }
};

class RowsApp : public NxLumenApp {
public:
    RowsApp() { SetMessageService(std::make_unique<fuzz::QuietMessageService>()); }
    CStrategyDoc* GetStrategyDoc() const override { return strategy; }
    CStrategyDoc* strategy = nullptr;
};

// Fills the library's tables from the input.
void FillTables(Input& input, NxRecordingTagVault& library) {
    const auto& kinds = NxItemKindTable::Kinds();
    while (!input.Empty()) {
        const size_t table = input.Byte() % (kinds.size() + 2);
        const int count = 1 + input.Byte() % 4;
        for (int r = 0; r < count; ++r) {
            if (table < kinds.size()) {
                const std::string key = NxRecordingTagVault::KindText(kinds[table].mask);
                const std::vector<uint8_t> row = input.Row(kinds[table].recordSize);
                library.records[key].insert(library.records[key].end(), row.begin(), row.end());
                ++library.counts[key];
            } else if (table == kinds.size()) {
                const std::vector<uint8_t> row = input.Row(TagVault::kEngineRecordSize);
                library.engines.insert(library.engines.end(), row.begin(), row.end());
                ++library.engineCount;
            } else {
                const std::vector<uint8_t> row = input.Row(TagVault::kPublicAccessRecordSize);
                library.access.insert(library.access.end(), row.begin(), row.end());
                ++library.accessCount;
            }
        }
    }
}

// Opens the database as a strategy open does; false when the open refused it.
bool Open(RowsApp& app, CStrategyDoc& strategy) {
    NxDataDude& db = app.GetDataDude();
    int32_t word = 0;
    if (!db.OpenStrategyFile("/fuzz/Plant.idb", &word, &strategy))
        return false;
    if (strategy.IsPreRelease72Strategy())
        db.VerifyIoUnitPoints();
    return true;
}

// Writes the open database's rows back and answers the library as written.
NxRecordingTagVault Save(RowsApp& app, NxRecordingTagVault& library) {
    NxDataDude& db = app.GetDataDude();
    Require(db.SaveItemTables() == 1 && db.SaveControlEngines(/*commit=*/0) == 1 &&
                db.SavePublicAccess(/*commit=*/0) == 1,
            "an open database writes its rows");
    NxRecordingTagVault written = library;
    written.calls.clear();
    return written;
}

bool SameRows(const NxRecordingTagVault& a, const NxRecordingTagVault& b) {
    return a.records == b.records && a.counts == b.counts && a.engines == b.engines &&
           a.engineCount == b.engineCount && a.access == b.access && a.accessCount == b.accessCount;
}

// Opens the rows in a fresh strategy, writes them back and closes; false when refused.
bool OpenAndSave(RowsApp& app, std::unique_ptr<NxRecordingTagVault> rows, bool preRelease,
                 NxRecordingTagVault& written) {
    CStrategyDoc strategy;
    if (preRelease)
        strategy.SetVersionText("B7.2a");
    app.strategy = &strategy;
    NxRecordingTagVault& library = *rows;
    app.SetTagVault(std::move(rows));
    NxDataDude& db = app.GetDataDude();
    const bool opened = Open(app, strategy);
    if (opened)
        written = Save(app, library);
    db.CloseDatabase();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    app.strategy = nullptr;
    return opened;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RowsApp* app = new RowsApp;
    Input input(fuzz::Bytes(data, size));
    const uint8_t switches = input.Byte();
    auto rows = std::make_unique<NxRecordingTagVault>();
    std::memcpy(rows->info + TagVault::kOpenVersionOffset, TagVault::BuiltForVersion,
                std::strlen(TagVault::BuiltForVersion));
    if (switches & 1)
        rows->info[TagVault::kOpenMarkerOffset] = TagVault::kClearInitMarker;
    FillTables(input, *rows);
    const bool preRelease = (switches & 2) != 0;

    NxRecordingTagVault first;
    if (!OpenAndSave(*app, std::move(rows), preRelease, first))
        return 0;
    NxRecordingTagVault second;
    Require(OpenAndSave(*app, std::make_unique<NxRecordingTagVault>(first), false, second),
            "written rows open again");
    Require(SameRows(first, second), "written rows read back and write to the same bytes");
    return 0;
}
