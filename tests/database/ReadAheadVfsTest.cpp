// The read-ahead file layer of the tag database: whatever it has read ahead, a connection sees
// what the file holds, after its own writes and after another connection's.

#include "database/ReadAheadVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kRowSize = 500;

// A row's bytes for a generation: every byte tells the row and the generation apart.
std::vector<uint8_t> RowBytes(int id, int generation) {
    std::vector<uint8_t> bytes(kRowSize);
    for (int i = 0; i < kRowSize; ++i)
        bytes[i] = static_cast<uint8_t>(id * 7 + i * 13 + generation * 101);
    return bytes;
}

class Connection {
public:
    Connection(const std::string& path, const char* vfs) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs),
                  SQLITE_OK);
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Execute(const char* sql) {
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // Writes the rows from first to last (inclusive) in the generation.
    void Write(int first, int last, int generation) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO t(id, data) VALUES(?1, ?2)", -1, &insert,
                                     nullptr),
                  SQLITE_OK);
        for (int id = first; id <= last; ++id) {
            const std::vector<uint8_t> bytes = RowBytes(id, generation);
            sqlite3_bind_int(insert, 1, id);
            sqlite3_bind_blob(insert, 2, bytes.data(), kRowSize, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    // The number of rows that hold the generation's bytes; every row is read.
    int RowsOf(int generation) {
        sqlite3_stmt* select = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, "SELECT id, data FROM t ORDER BY id", -1, &select, nullptr),
                  SQLITE_OK);
        int matching = 0;
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(select)) == SQLITE_ROW) {
            const int id = sqlite3_column_int(select, 0);
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(select, 1));
            if (sqlite3_column_bytes(select, 1) == kRowSize &&
                RowBytes(id, generation) == std::vector<uint8_t>(data, data + kRowSize))
                ++matching;
        }
        EXPECT_EQ(status, SQLITE_DONE) << sqlite3_errmsg(m_db);
        sqlite3_finalize(select);
        return matching;
    }

    std::string IntegrityCheck() {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &check, nullptr);
        std::string result = sqlite3_step(check) == SQLITE_ROW
                                 ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                 : sqlite3_errmsg(m_db);
        sqlite3_finalize(check);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

// Files of less than one piece read ahead (60 rows: the piece holds the change counter sqlite3
// reads to learn whether another connection wrote) and of several (3,000 rows), in both journal
// modes.
TEST(ReadAheadVfs, AConnectionSeesWhatTheFileHoldsAfterItsOwnWritesAndAnothers) {
    ASSERT_NE(NxReadAheadVfsName(), nullptr);
    for (const char* journal : {"PRAGMA journal_mode=DELETE", "PRAGMA journal_mode=WAL"}) {
        for (const int rows : {60, 3000}) {
            SCOPED_TRACE(std::string(journal) + ", rows " + std::to_string(rows));
            const int sixth = rows / 6;
            QTemporaryDir dir;
            const std::string path = QDir(dir.path()).filePath("rows.idb").toStdString();
            Connection plain(path, nullptr);
            plain.Execute(journal);
            plain.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY, data BLOB)");
            plain.Execute("BEGIN");
            plain.Write(0, rows - 1, 1);
            plain.Execute("COMMIT");

            Connection ahead(path, NxReadAheadVfsName());
            EXPECT_EQ(ahead.RowsOf(1), rows);

            // Another connection rewrites a stretch between two of ours: the next read sees it.
            plain.Write(2 * sixth, 4 * sixth - 1, 2);
            plain.Execute("PRAGMA wal_checkpoint(TRUNCATE)"); // in WAL mode, into the file itself
            EXPECT_EQ(ahead.RowsOf(2), 2 * sixth);
            EXPECT_EQ(ahead.RowsOf(1), rows - 2 * sixth);

            // Our own writes, read back in the same transaction and by the other connection.
            ahead.Execute("BEGIN");
            ahead.Write(0, sixth - 1, 3);
            EXPECT_EQ(ahead.RowsOf(3), sixth);
            ahead.Write(rows, rows + 2 * sixth - 1, 3); // the file grows past what was read ahead
            EXPECT_EQ(ahead.RowsOf(3), 3 * sixth);
            ahead.Execute("COMMIT");
            EXPECT_EQ(plain.RowsOf(3), 3 * sixth);
            EXPECT_EQ(plain.RowsOf(2), 2 * sixth);

            // A file that shrank under us (the other connection deletes and vacuums).
            plain.Execute(("DELETE FROM t WHERE id >= " + std::to_string(sixth)).c_str());
            plain.Execute("VACUUM");
            EXPECT_EQ(ahead.RowsOf(3), sixth);
            EXPECT_EQ(ahead.RowsOf(2), 0);
            EXPECT_EQ(ahead.IntegrityCheck(), "ok");
        }
    }
}
