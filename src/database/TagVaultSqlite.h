#pragma once
// The tag-database library over SQLite. One file per strategy; every statement binds its
// values as parameters. Open and create begin a transaction that each Commit ends (and begins
// the next); Close rolls back what was not committed.
//
// Tables: meta (key, value) for the version text, database word, save time, marker and texts;
// words (index, value) for the per-kind words; block (the table block); records (kind, place,
// bytes) with kind the index of the item kind table; engines and access (place, bytes).

#include "database/TagVault.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;

class TagVaultSqlite : public TagVault {
public:
    TagVaultSqlite();
    ~TagVaultSqlite() override;

    int16_t CreateDatabase(int32_t* handle, const char* folder, const char* title,
                           int32_t databaseWord) override;
    int16_t Commit(int32_t handle) override;
    int16_t DropLostWrites(int32_t handle) override;
    int16_t SaveAsCopy(int32_t handle, const char* folder, const char* title, int32_t databaseWord) override;
    int16_t Close(int32_t handle) override;
    int16_t ReadSaveTime(int32_t handle, TagVaultTime* time) override;
    int16_t WriteSaveTime(int32_t handle, const TagVaultTime& time) override;
    int16_t ReadDatabaseWord(int32_t handle, int32_t* databaseWord) override;
    int16_t WriteTableBlock(int32_t handle, int32_t count, const uint8_t* block) override;
    int16_t CountRecords(int32_t handle, const NxTypeMask& kind, int32_t* count) override;
    int16_t ReadRecords(int32_t handle, const NxTypeMask& kind, int32_t count, uint8_t* buffer) override;
    int16_t WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                         const uint8_t* buffer) override;
    int16_t CountEngines(int32_t handle, int32_t* count) override;
    int16_t ReadEngines(int32_t handle, int32_t count, uint8_t* buffer) override;
    int16_t WriteEngines(int32_t handle, int32_t count, const uint8_t* buffer) override;
    int16_t FinishSave(int32_t handle) override;
    int16_t ReadTexts(int32_t handle, char* text1, char* text2) override;
    int16_t ReadPerKindWord(int32_t handle, int32_t index, int32_t* word) override;
    int16_t WritePerKindWord(int32_t handle, int32_t index, const int32_t* word) override;
    int16_t OpenDatabase(int32_t* handle, const char* folder, const char* title, int32_t mode, uint8_t* info,
                         int32_t batchMode) override;
    int16_t CountPublicAccess(int32_t handle, int32_t* count) override;
    int16_t ReadPublicAccess(int32_t handle, int32_t count, uint8_t* buffer) override;
    int16_t WritePublicAccess(int32_t handle, int32_t count, const uint8_t* buffer) override;
    int16_t ReadLastError(int32_t handle, char* text) override;
    int16_t WriteFileStamp(int32_t handle, const char* key, const char* stamp) override;
    int16_t ReadFileStamp(int32_t handle, const char* key, char* stamp) override;
    int16_t WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count, int32_t placeCount,
                           const int32_t* places, const uint8_t* buffer) override;

    // The file of a folder and title: "<folder><title>.idb" as a native path.
    static std::string FilePath(const char* folder, const char* title);

private:
    struct Connection;
    Connection* Find(int32_t handle);
    // The connection for a write: a transaction is open under it (see KeepTransaction).
    Connection* FindWriter(int32_t handle);
    // Records the failure; opens a new transaction where sqlite3 took the open one back.
    int16_t Fail(Connection& connection, int16_t status);
    // Opens a transaction when none is open: sqlite3 took the last one back after a failure,
    // which marks it lost when it held changes.
    void KeepTransaction(Connection& connection);
    // BEGIN, noting where the transaction's changes start.
    static bool Begin(Connection& connection);
    // Takes back what was written since a transaction was lost; answers failure.
    int16_t DropLostTransaction(Connection& connection);
    // Opens the next transaction after a commit failed; answers the commit's failure.
    int16_t BeginAfterFailedCommit(Connection& connection);
    int16_t CountRows(int32_t handle, const char* table, int kind, int32_t* count);
    int16_t ReadRows(int32_t handle, const char* table, int kind, size_t size, int32_t count,
                     uint8_t* buffer);
    int16_t WriteRows(int32_t handle, const char* table, int kind, size_t size, int32_t count,
                      const uint8_t* buffer);

    std::map<int32_t, std::unique_ptr<Connection>> m_Connections;
    int32_t m_nNextHandle = 1;
};
