#include "database/TagVaultSqlite.h"

#include "database/ReadAheadVfs.h"

#include "core/NxFileName.h"
#include "core/NxRecordBytes.h"
#include "database/NxItemKindTable.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxNativePath.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The record kinds besides the item kinds 0 to 14.
constexpr int kEngineKind = 100;
constexpr int kPublicAccessKind = 101;

const char* const kSchema = "CREATE TABLE meta(key TEXT PRIMARY KEY, value);"
                            "CREATE TABLE words(idx INTEGER PRIMARY KEY, value INTEGER NOT NULL);"
                            "CREATE TABLE block(id INTEGER PRIMARY KEY, count INTEGER, data BLOB);"
                            "CREATE TABLE records(kind INTEGER, place INTEGER, data BLOB NOT NULL,"
                            " PRIMARY KEY(kind, place));";

const char* const kTimeKeys[6] = {"save_month", "save_day",    "save_year",
                                  "save_hour",  "save_minute", "save_second"};

// The statements an open database has prepared, each kept for the next use of its text: a save
// runs the same few statements dozens of times.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { Clear(); }

    // The kept statement of the text, prepared on first use; null when it is in use (a nested
    // use prepares its own) or cannot be prepared (status says why).
    sqlite3_stmt* Take(sqlite3* db, const char* sql, int* status) {
        Entry& entry = m_Entries[sql];
        if (entry.busy)
            return nullptr;
        if (!entry.statement) {
            *status = sqlite3_prepare_v2(db, sql, -1, &entry.statement, nullptr);
            if (*status != SQLITE_OK) {
                sqlite3_finalize(entry.statement);
                m_Entries.erase(sql);
                return nullptr;
            }
        }
        entry.busy = true;
        return entry.statement;
    }
    // Back for the next use: reset, with no bindings.
    void Give(sqlite3_stmt* statement) {
        if (!statement)
            return; // sqlite3_clear_bindings does not take a null statement
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (auto& [sql, entry] : m_Entries)
            if (entry.statement == statement)
                entry.busy = false;
    }
    // Finalises every statement; the database can close only after this.
    void Clear() {
        for (auto& [sql, entry] : m_Entries)
            sqlite3_finalize(entry.statement);
        m_Entries.clear();
    }

private:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    std::map<std::string, Entry> m_Entries;
};

// One prepared statement; finalised when it goes out of scope, or given back to the cache it
// came from.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, StatementCache* cache = nullptr) {
        if (cache && (m_pStatement = cache->Take(db, sql, &m_nStatus)) != nullptr) {
            m_pCache = cache;
            return;
        }
        if (m_nStatus == SQLITE_OK)
            m_nStatus = sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr);
    }
    ~Statement() {
        if (m_pCache)
            m_pCache->Give(m_pStatement);
        else
            sqlite3_finalize(m_pStatement);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_nStatus == SQLITE_OK || m_nStatus == SQLITE_ROW || m_nStatus == SQLITE_DONE; }
    // The binds, the step and the column reads pass a statement that could not be prepared
    // (null) only to sqlite3 calls that answer a null one with an error or an empty value.
    Statement& Bind(int index, int64_t value) {
        Check(sqlite3_bind_int64(m_pStatement, index, value));
        return *this;
    }
    Statement& Bind(int index, const char* text) {
        Check(sqlite3_bind_text(m_pStatement, index, text, -1, SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int index, const uint8_t* data, size_t size) {
        Check(sqlite3_bind_blob64(m_pStatement, index, data, size, SQLITE_STATIC));
        return *this;
    }
    // True for a row; false at the end or on failure (Ok tells which).
    bool Step() {
        if (!Ok())
            return false;
        const int status = sqlite3_step(m_pStatement);
        if (status == SQLITE_ROW)
            return true;
        m_nStatus = status;
        return false;
    }
    // Runs a statement that returns no row; true when it succeeded. The statement can run again.
    // One that could not be prepared (a damaged page of the file) answers false.
    bool Run() {
        Step();
        const bool ok = Ok();
        if (!m_pStatement)
            return false;
        sqlite3_reset(m_pStatement);
        sqlite3_clear_bindings(m_pStatement);
        return ok;
    }
    Statement& BindValue(int index, const sqlite3_value* value) {
        Check(sqlite3_bind_value(m_pStatement, index, value));
        return *this;
    }
    int ColumnCount() const { return sqlite3_column_count(m_pStatement); }
    sqlite3_value* Value(int column) const { return sqlite3_column_value(m_pStatement, column); }
    int64_t Int(int column) const { return sqlite3_column_int64(m_pStatement, column); }
    const char* Text(int column) const {
        const unsigned char* text = sqlite3_column_text(m_pStatement, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    const uint8_t* Blob(int column, size_t* size) const {
        *size = static_cast<size_t>(sqlite3_column_bytes(m_pStatement, column));
        return static_cast<const uint8_t*>(sqlite3_column_blob(m_pStatement, column));
    }

private:
    void Check(int status) {
        if (status != SQLITE_OK && Ok())
            m_nStatus = status;
    }
    sqlite3_stmt* m_pStatement = nullptr;
    int m_nStatus = SQLITE_OK;
    StatementCache* m_pCache = nullptr;
};

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SetMeta(sqlite3* db, const char* key, int64_t value, StatementCache* cache = nullptr) {
    return Statement(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)", cache)
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

bool SetMetaText(sqlite3* db, const char* key, const char* value, StatementCache* cache = nullptr) {
    return Statement(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)", cache)
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

// The value of a key; false when the key is missing or the query fails.
bool GetMeta(sqlite3* db, const char* key, int64_t* value, StatementCache* cache = nullptr) {
    Statement select(db, "SELECT value FROM meta WHERE key = ?1", cache);
    select.Bind(1, key);
    if (!select.Step())
        return false;
    *value = select.Int(0);
    return true;
}

bool GetMetaText(sqlite3* db, const char* key, std::string* value, StatementCache* cache = nullptr) {
    Statement select(db, "SELECT value FROM meta WHERE key = ?1", cache);
    select.Bind(1, key);
    if (!select.Step())
        return false;
    *value = select.Text(0);
    return true;
}

// Copies a text into a fixed field, cut to leave room for its NUL.
void CopyText(char* field, size_t size, const std::string& text) {
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

sqlite3* OpenFile(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    // The file read ahead in large pieces where that layer could be had.
    if (sqlite3_open_v2(path.c_str(), &db, flags, NxReadAheadVfsName()) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

struct TagVaultSqlite::Connection {
    sqlite3* db = nullptr;
    int16_t lastError = 0;
    std::string lastText;
    StatementCache statements;
    // A statement failed and sqlite3 took the open transaction back with it (a full disk, an
    // I/O error): what was written before is gone, so the next commit must fail, and the
    // writes after it go into a new transaction rather than commit one by one.
    bool transactionLost = false;
    // sqlite3's count of changed rows when the open transaction began: a transaction taken
    // back with nothing in it lost nothing.
    int64_t changesAtBegin = 0;

    ~Connection() {
        statements.Clear();
        if (db) {
            Execute(db, "ROLLBACK");
            sqlite3_close(db);
        }
    }
};

TagVaultSqlite::TagVaultSqlite() = default;
TagVaultSqlite::~TagVaultSqlite() = default;

std::string TagVaultSqlite::FilePath(const char* folder, const char* title) {
    NxFileName path(std::string(folder ? folder : "") + (title ? title : "") + ".idb");
    return path.ToFileSystemPath();
}

TagVaultSqlite::Connection* TagVaultSqlite::Find(int32_t handle) {
    auto it = m_Connections.find(handle);
    return it == m_Connections.end() ? nullptr : it->second.get();
}

int16_t TagVaultSqlite::Fail(Connection& connection, int16_t status) {
    connection.lastError = status;
    connection.lastText = sqlite3_errmsg(connection.db);
    KeepTransaction(connection);
    return status;
}

void TagVaultSqlite::KeepTransaction(Connection& connection) {
    if (!sqlite3_get_autocommit(connection.db))
        return;
    if (sqlite3_total_changes64(connection.db) != connection.changesAtBegin)
        connection.transactionLost = true;
    Begin(connection);
}

bool TagVaultSqlite::Begin(Connection& connection) {
    if (!Execute(connection.db, "BEGIN"))
        return false;
    connection.changesAtBegin = sqlite3_total_changes64(connection.db);
    return true;
}

TagVaultSqlite::Connection* TagVaultSqlite::FindWriter(int32_t handle) {
    Connection* connection = Find(handle);
    if (connection)
        KeepTransaction(*connection);
    return connection;
}

int16_t TagVaultSqlite::DropLostTransaction(Connection& connection) {
    Execute(connection.db, "ROLLBACK");
    connection.transactionLost = false;
    connection.lastError = kSqlFailed;
    if (connection.lastText.empty())
        connection.lastText = "a write failed and nothing of it was kept";
    return BeginAfterFailedCommit(connection);
}

int16_t TagVaultSqlite::CreateDatabase(int32_t* handle, const char* folder, const char* title,
                                       int32_t databaseWord) {
    const std::string path = FilePath(folder, title);
    if (QFile::exists(NxNativePath::FromFileSystemBytes(path)))
        return kCannotCreate;
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return kCannotCreate;
    auto connection = std::make_unique<Connection>();
    connection->db = db;
    // The schema is committed at once: a database that exists has its tables.
    if (!Execute(db, kSchema) || !SetMetaText(db, "version", GetVersionText().c_str()) ||
        !SetMeta(db, "database_word", databaseWord) || !Begin(*connection)) {
        connection.reset();
        QFile::remove(NxNativePath::FromFileSystemBytes(path));
        return kCannotCreate;
    }
    *handle = m_nNextHandle++;
    m_Connections[*handle] = std::move(connection);
    return kOk;
}

int16_t TagVaultSqlite::OpenDatabase(int32_t* handle, const char* folder, const char* title, int32_t /*mode*/,
                                     uint8_t* info, int32_t /*batchMode*/) {
    if (info)
        std::memset(info, 0, kOpenInfoSize);
    const std::string path = FilePath(folder, title);
    if (!QFile::exists(NxNativePath::FromFileSystemBytes(path)))
        return kCannotOpen;
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE);
    if (!db)
        return kCannotOpen;
    auto connection = std::make_unique<Connection>();
    connection->db = db;
    std::string version;
    if (!GetMetaText(db, "version", &version))
        return kNotADatabase;
    if (info) {
        CopyText(reinterpret_cast<char*>(info + kOpenVersionOffset), kOpenInfoSize - kOpenVersionOffset,
                 version);
        int64_t marker = 0;
        if (GetMeta(db, "marker", &marker))
            info[kOpenMarkerOffset] = static_cast<uint8_t>(marker);
    }
    if (IsVersionOlder(GetVersionText(), version))
        return kNewerVersion;
    if (!Begin(*connection))
        return kSqlFailed;
    *handle = m_nNextHandle++;
    m_Connections[*handle] = std::move(connection);
    return kOk;
}

int16_t TagVaultSqlite::Commit(int32_t handle) {
    Connection* connection = Find(handle);
    if (!connection)
        return kBadArgument;
    sqlite3* db = connection->db;
    const QString file = NxNativePath::FromFileSystemBytes(sqlite3_db_filename(db, "main"));
    // The two ways a commit fails: refused as a busy file refuses it (the transaction stays
    // open with everything written into it, for the next commit to try again), or as a full
    // disk or an I/O error fails it (sqlite3 takes the transaction back).
    if (NxFaultSim(NxFault::fileCommit, file)) {
        connection->lastError = kSqlFailed;
        connection->lastText = "the commit was refused";
        return kSqlFailed;
    }
    if (NxFaultSim(NxFault::fileCommitRolledBack, file)) {
        Execute(db, "ROLLBACK");
        connection->lastError = kSqlFailed;
        connection->lastText = "database or disk is full";
        return BeginAfterFailedCommit(*connection);
    }
    KeepTransaction(*connection);
    if (connection->transactionLost)
        return DropLostTransaction(*connection);
    if (!Execute(db, "COMMIT")) {
        // Not Fail: the transaction the failed commit takes back was whole, not lost.
        connection->lastError = kSqlFailed;
        connection->lastText = sqlite3_errmsg(db);
        return BeginAfterFailedCommit(*connection);
    }
    if (!Begin(*connection))
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::DropLostWrites(int32_t handle) {
    Connection* connection = Find(handle);
    if (!connection)
        return kBadArgument;
    KeepTransaction(*connection);
    if (!connection->transactionLost)
        return kOk;
    return DropLostTransaction(*connection);
}

int16_t TagVaultSqlite::BeginAfterFailedCommit(Connection& connection) {
    // After a full disk or an I/O error the transaction may be taken back already, or must be
    // (sqlite3 asks for a ROLLBACK, harmless where there is nothing left to take back); a busy
    // file leaves it open. A new transaction makes the next save write everything as one
    // again: without it each write would commit on its own, and so a part of a save.
    connection.transactionLost = false;
    const int code = sqlite3_errcode(connection.db);
    if (code != SQLITE_BUSY && code != SQLITE_LOCKED && !sqlite3_get_autocommit(connection.db))
        Execute(connection.db, "ROLLBACK");
    if (sqlite3_get_autocommit(connection.db) && !Begin(connection)) {
        connection.lastError = kSqlFailed;
        connection.lastText = sqlite3_errmsg(connection.db);
    }
    return kSqlFailed;
}

int16_t TagVaultSqlite::SaveAsCopy(int32_t handle, const char* folder, const char* title,
                                   int32_t databaseWord) {
    Connection* connection = Find(handle);
    if (!connection)
        return kBadArgument;
    // The copy is of what the connection sees: after a lost transaction that lacks writes.
    KeepTransaction(*connection);
    if (connection->transactionLost)
        return DropLostTransaction(*connection);
    const std::string path = FilePath(folder, title);
    const QString file = NxNativePath::FromFileSystemBytes(path);
    // A file of the name goes first, and so does a journal an earlier failed copy left: sqlite3
    // would play it back into the new file. One that cannot go fails the copy.
    for (const std::string& stale : {path, path + "-journal"}) {
        const QString staleFile = NxNativePath::FromFileSystemBytes(stale);
        if (QFile::exists(staleFile) && !QFile::remove(staleFile)) {
            connection->lastError = kCannotCreate;
            connection->lastText = "cannot remove " + stale;
            return kCannotCreate;
        }
    }
    // The file layer may refuse each step of the copy as it refuses a commit (a full disk, a
    // folder the user may not write): the copy then fails as it would there.
    sqlite3* copy = NxFaultSim(NxFault::fileCreate, file)
                        ? nullptr
                        : OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!copy)
        return Fail(*connection, kCannotCreate);
    bool ok = Execute(copy, kSchema) && Execute(copy, "BEGIN") && !NxFaultSim(NxFault::fileWrite, file);
    // Every row of every table as this connection sees it (uncommitted writes included),
    // each value with its stored type.
    const char* const tables[][2] = {
        {"SELECT key, value FROM meta", "INSERT INTO meta(key, value) VALUES(?1, ?2)"},
        {"SELECT idx, value FROM words", "INSERT INTO words(idx, value) VALUES(?1, ?2)"},
        {"SELECT id, count, data FROM block", "INSERT INTO block(id, count, data) VALUES(?1, ?2, ?3)"},
        {"SELECT kind, place, data FROM records",
         "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)"},
    };
    for (const auto& table : tables) {
        Statement select(connection->db, table[0]);
        Statement insert(copy, table[1]);
        while (ok && select.Step()) {
            for (int column = 0; column < select.ColumnCount(); ++column)
                insert.BindValue(column + 1, select.Value(column));
            ok = insert.Run();
        }
        ok = ok && select.Ok() && insert.Ok();
    }
    ok = ok && SetMeta(copy, "database_word", databaseWord) && !NxFaultSim(NxFault::fileCommit, file) &&
         Execute(copy, "COMMIT");
    sqlite3_close(copy);
    if (!ok) {
        // The journal of a commit that failed goes too: left beside a later file of the name,
        // sqlite3 would play it back into that file.
        QFile::remove(NxNativePath::FromFileSystemBytes(path));
        QFile::remove(NxNativePath::FromFileSystemBytes(path + "-journal"));
        return Fail(*connection, kSqlFailed);
    }
    return kOk;
}

int16_t TagVaultSqlite::Close(int32_t handle) {
    auto it = m_Connections.find(handle);
    if (it == m_Connections.end())
        return kBadArgument;
    m_Connections.erase(it); // rolls back what was not committed
    return kOk;
}

int16_t TagVaultSqlite::ReadSaveTime(int32_t handle, TagVaultTime* time) {
    Connection* connection = Find(handle);
    if (!connection)
        return kBadArgument;
    int32_t* fields[6] = {&time->month, &time->day, &time->year, &time->hour, &time->minute, &time->second};
    for (int f = 0; f < 6; ++f) {
        int64_t value = 0;
        GetMeta(connection->db, kTimeKeys[f], &value,
                &connection->statements); // a database never saved with a time reads 0
        *fields[f] = static_cast<int32_t>(value);
    }
    return kOk;
}

int16_t TagVaultSqlite::WriteSaveTime(int32_t handle, const TagVaultTime& time) {
    Connection* connection = FindWriter(handle);
    if (!connection)
        return kBadArgument;
    const int32_t fields[6] = {time.month, time.day, time.year, time.hour, time.minute, time.second};
    for (int f = 0; f < 6; ++f)
        if (!SetMeta(connection->db, kTimeKeys[f], fields[f], &connection->statements))
            return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::ReadDatabaseWord(int32_t handle, int32_t* databaseWord) {
    Connection* connection = Find(handle);
    if (!connection)
        return kBadArgument;
    int64_t value = 0;
    if (!GetMeta(connection->db, "database_word", &value, &connection->statements))
        return Fail(*connection, kNotADatabase);
    *databaseWord = static_cast<int32_t>(value);
    return kOk;
}

int16_t TagVaultSqlite::WriteTableBlock(int32_t handle, int32_t count, const uint8_t* block) {
    Connection* connection = FindWriter(handle);
    if (!connection || count < 0 || (count > 0 && !block))
        return kBadArgument;
    if (!Statement(connection->db, "INSERT OR REPLACE INTO block(id, count, data) VALUES(1, ?1, ?2)",
                   &connection->statements)
             .Bind(1, count)
             .BindBlob(2, block, static_cast<size_t>(count) * kTableBlockEntrySize)
             .Run())
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::CountRows(int32_t handle, const char*, int kind, int32_t* count) {
    Connection* connection = Find(handle);
    *count = 0;
    if (!connection || kind < 0)
        return kBadArgument;
    Statement select(connection->db, "SELECT COUNT(*) FROM records WHERE kind = ?1", &connection->statements);
    select.Bind(1, kind);
    if (!select.Step())
        return Fail(*connection, kSqlFailed);
    *count = static_cast<int32_t>(select.Int(0));
    return kOk;
}

int16_t TagVaultSqlite::ReadRows(int32_t handle, const char*, int kind, size_t size, int32_t count,
                                 uint8_t* buffer) {
    Connection* connection = Find(handle);
    if (!connection || kind < 0 || count < 0 || (count > 0 && !buffer))
        return kBadArgument;
    Statement select(connection->db, "SELECT data FROM records WHERE kind = ?1 ORDER BY place LIMIT ?2",
                     &connection->statements);
    select.Bind(1, kind).Bind(2, count);
    int32_t read = 0;
    while (select.Step()) {
        size_t stored = 0;
        const uint8_t* data = select.Blob(0, &stored);
        if (stored != size) {
            connection->lastError = kNotADatabase;
            connection->lastText = "A record has the wrong size for its kind.";
            return kNotADatabase;
        }
        std::memcpy(buffer + static_cast<size_t>(read) * size, data, size);
        ++read;
    }
    if (!select.Ok())
        return Fail(*connection, kSqlFailed);
    // Places the table holds no row for (it shrank since it was counted) read as zeros.
    if (read < count)
        std::memset(buffer + static_cast<size_t>(read) * size, 0, static_cast<size_t>(count - read) * size);
    return kOk;
}

int16_t TagVaultSqlite::WriteRows(int32_t handle, const char*, int kind, size_t size, int32_t count,
                                  const uint8_t* buffer) {
    Connection* connection = FindWriter(handle);
    if (!connection || kind < 0 || count < 0 || (count > 0 && !buffer))
        return kBadArgument;
    if (!Statement(connection->db, "DELETE FROM records WHERE kind = ?1", &connection->statements)
             .Bind(1, kind)
             .Run())
        return Fail(*connection, kSqlFailed);
    Statement insert(connection->db, "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)",
                     &connection->statements);
    for (int32_t r = 0; r < count; ++r)
        if (!insert.Bind(1, kind).Bind(2, r).BindBlob(3, buffer + static_cast<size_t>(r) * size, size).Run())
            return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count,
                                       int32_t placeCount, const int32_t* places, const uint8_t* buffer) {
    Connection* connection = FindWriter(handle);
    const int index = NxItemKindTable::IndexOf(kind);
    if (!connection || index < 0 || count < 0 || placeCount < 0 || (placeCount > 0 && (!places || !buffer)))
        return kBadArgument;
    if (std::any_of(places, places + placeCount,
                    [count](int32_t place) { return place < 0 || place >= count; }))
        return kBadArgument;
    const size_t size = NxItemKindTable::Kinds()[index].recordSize;
    // A record that stands at its place keeps its row: the row's data is updated.
    Statement write(connection->db,
                    "INSERT INTO records(kind, place, data) VALUES(?1, ?2, ?3)"
                    " ON CONFLICT(kind, place) DO UPDATE SET data = excluded.data",
                    &connection->statements);
    for (int32_t r = 0; r < placeCount; ++r)
        if (!write.Bind(1, index)
                 .Bind(2, places[r])
                 .BindBlob(3, buffer + static_cast<size_t>(r) * size, size)
                 .Run())
            return Fail(*connection, kSqlFailed);
    if (!Statement(connection->db, "DELETE FROM records WHERE kind = ?1 AND place >= ?2",
                   &connection->statements)
             .Bind(1, index)
             .Bind(2, count)
             .Run())
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::CountRecords(int32_t handle, const NxTypeMask& kind, int32_t* count) {
    return CountRows(handle, "records", NxItemKindTable::IndexOf(kind), count);
}

int16_t TagVaultSqlite::ReadRecords(int32_t handle, const NxTypeMask& kind, int32_t count, uint8_t* buffer) {
    const int index = NxItemKindTable::IndexOf(kind);
    if (index < 0)
        return kBadArgument;
    return ReadRows(handle, "records", index, NxItemKindTable::Kinds()[index].recordSize, count, buffer);
}

int16_t TagVaultSqlite::WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                                     const uint8_t* buffer) {
    const int index = NxItemKindTable::IndexOf(kind);
    if (index < 0)
        return kBadArgument;
    return WriteRows(handle, "records", index, NxItemKindTable::Kinds()[index].recordSize, count, buffer);
}

int16_t TagVaultSqlite::CountEngines(int32_t handle, int32_t* count) {
    return CountRows(handle, "engines", kEngineKind, count);
}

int16_t TagVaultSqlite::ReadEngines(int32_t handle, int32_t count, uint8_t* buffer) {
    return ReadRows(handle, "engines", kEngineKind, kEngineRecordSize, count, buffer);
}

int16_t TagVaultSqlite::WriteEngines(int32_t handle, int32_t count, const uint8_t* buffer) {
    return WriteRows(handle, "engines", kEngineKind, kEngineRecordSize, count, buffer);
}

int16_t TagVaultSqlite::CountPublicAccess(int32_t handle, int32_t* count) {
    return CountRows(handle, "access", kPublicAccessKind, count);
}

int16_t TagVaultSqlite::ReadPublicAccess(int32_t handle, int32_t count, uint8_t* buffer) {
    return ReadRows(handle, "access", kPublicAccessKind, kPublicAccessRecordSize, count, buffer);
}

int16_t TagVaultSqlite::WritePublicAccess(int32_t handle, int32_t count, const uint8_t* buffer) {
    return WriteRows(handle, "access", kPublicAccessKind, kPublicAccessRecordSize, count, buffer);
}

int16_t TagVaultSqlite::FinishSave(int32_t handle) {
    Connection* connection = FindWriter(handle);
    if (!connection)
        return kBadArgument;
    // A file saved by this library carries its version from now on.
    if (!SetMetaText(connection->db, "version", GetVersionText().c_str(), &connection->statements))
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::ReadTexts(int32_t handle, char* text1, char* text2) {
    Connection* connection = Find(handle);
    if (!connection || !text1 || !text2)
        return kBadArgument;
    std::string first;
    std::string second;
    GetMetaText(connection->db, "text1", &first, &connection->statements);
    GetMetaText(connection->db, "text2", &second, &connection->statements);
    CopyText(text1, kShortTextSize, first);
    CopyText(text2, kShortTextSize, second);
    return kOk;
}

int16_t TagVaultSqlite::ReadPerKindWord(int32_t handle, int32_t index, int32_t* word) {
    Connection* connection = Find(handle);
    if (!connection || index < 0 || index >= kPerKindWordCount || !word)
        return kBadArgument;
    Statement select(connection->db, "SELECT value FROM words WHERE idx = ?1", &connection->statements);
    select.Bind(1, index);
    // A word never written reads 0.
    *word = select.Step() ? static_cast<int32_t>(select.Int(0)) : 0;
    if (!select.Ok())
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::WritePerKindWord(int32_t handle, int32_t index, const int32_t* word) {
    Connection* connection = FindWriter(handle);
    if (!connection || index < 0 || index >= kPerKindWordCount || !word)
        return kBadArgument;
    if (!Statement(connection->db, "INSERT OR REPLACE INTO words(idx, value) VALUES(?1, ?2)",
                   &connection->statements)
             .Bind(1, index)
             .Bind(2, *word)
             .Run())
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::ReadLastError(int32_t handle, char* text) {
    Connection* connection = Find(handle);
    if (!connection) {
        if (text)
            text[0] = '\0';
        return 0;
    }
    if (text)
        CopyText(text, kErrorTextSize, connection->lastText);
    return connection->lastError;
}

namespace {
// The meta key of a file stamp.
std::string StampKey(const char* key) {
    return std::string("file_stamp:") + (key ? key : "");
}
} // namespace

int16_t TagVaultSqlite::WriteFileStamp(int32_t handle, const char* key, const char* stamp) {
    Connection* connection = FindWriter(handle);
    if (!connection || !key || !stamp || std::strlen(stamp) >= kFileStampSize)
        return kBadArgument;
    if (!SetMetaText(connection->db, StampKey(key).c_str(), stamp, &connection->statements))
        return Fail(*connection, kSqlFailed);
    return kOk;
}

int16_t TagVaultSqlite::ReadFileStamp(int32_t handle, const char* key, char* stamp) {
    Connection* connection = Find(handle);
    if (!connection || !key || !stamp)
        return kBadArgument;
    std::string value;
    GetMetaText(connection->db, StampKey(key).c_str(), &value,
                &connection->statements); // never written: empty
    CopyText(stamp, kFileStampSize, value);
    return kOk;
}
