#pragma once
// The plain way of a strategy's tag database file: every row read into memory with sqlite3
// itself, and the rows a save writes written back in one commit, nothing of ours in between.
// Timed in the processor time of the process.

#include "BareSqlite.h"
#include "BenchFigures.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bare_sqlite {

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
inline qint64 BareRead(const std::string& path, Rows& rows) {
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
inline qint64 BareWrite(const std::string& path, const Rows& rows, bool everything) {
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

} // namespace bare_sqlite
