#pragma once
// The baselines of the tag-database benchmarks: the same rows read or written with sqlite3
// itself, each statement prepared once, nothing of ours in between. Any failure ends the
// benchmark with a message.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bare_sqlite {

[[noreturn]] inline void Fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "bare sqlite3: %s failed: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
    std::exit(1);
}

class Database {
public:
    explicit Database(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fail(m_db, "open");
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(m_db, sql);
    }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement(Database& database, const char* sql) : m_db(database.Handle()) {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            Fail(m_db, sql);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement& Bind(int index, const char* text) {
        sqlite3_bind_text(m_statement, index, text, -1, SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, const void* data, size_t size) {
        sqlite3_bind_blob64(m_statement, index, data, size, SQLITE_STATIC);
        return *this;
    }
    // True for a row, false at the end.
    bool Step() {
        const int status = sqlite3_step(m_statement);
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            Fail(m_db, sqlite3_sql(m_statement));
        return status == SQLITE_ROW;
    }
    // Runs a statement that answers no row; it can run again.
    void Run() {
        Step();
        sqlite3_reset(m_statement);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    const void* Blob(int column, size_t* size) const {
        *size = static_cast<size_t>(sqlite3_column_bytes(m_statement, column));
        return sqlite3_column_blob(m_statement, column);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace bare_sqlite
