#pragma once
// The tag-database library: one database file "<folder><title>.idb" per strategy, holding a
// table of fixed-size records per item kind, the control-engine and public-access records, a
// table block, 33 per-kind words, a save time, a database word and two short texts.
//
// Every operation answers a 16-bit status, 0 for success. What is written becomes part of the
// file only at Commit: open and create start a transaction, each commit ends it and starts the
// next, and a close without commit throws away what was written since the last one.
//
// The operations keep the library's ordinal numbers in their comments; NxDataDude is their only
// caller. TagVaultSqlite is the library; tests put a recording fake in its place.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The save time: a local calendar time.
struct TagVaultTime {
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

class TagVault {
public:
    // The version the program was built for; the start-up refuses any other, and a database
    // file written by a newer version is refused at open.
    static constexpr const char* BuiltForVersion = "R10.5b";

    // The version text of the loaded library (at most 9 characters).
    static NxLumenString GetVersionText();
    // Tests substitute another version text to exercise the start-up check and the version
    // a new file is written with; nullopt restores the library's own.
    static void OverrideVersionTextForTesting(std::optional<NxLumenString> text);

    // Statuses the callers look at.
    static constexpr int16_t kOk = 0;
    static constexpr int16_t kNewerVersion = -429; // the file was written by a newer version
    static constexpr int16_t kOpenRefused = -445;  // the open was refused without a report
    // The library's own failures (each has a text in the error-text library).
    static constexpr int16_t kCannotOpen = -440;   // the file is missing or cannot be opened
    static constexpr int16_t kNotADatabase = -441; // the file is not a tag database
    static constexpr int16_t kSqlFailed = -442;    // the database refused a statement
    static constexpr int16_t kBadArgument = -443;  // unknown kind, bad handle, count or index
    static constexpr int16_t kCannotCreate = -444; // the file exists or cannot be created

    // The open information record: byte 246 a marker, 247..279 the file's version text.
    static constexpr size_t kOpenInfoSize = 280;
    static constexpr size_t kOpenMarkerOffset = 246;
    static constexpr size_t kOpenVersionOffset = 247;
    static constexpr uint8_t kClearInitMarker = '{';
    static constexpr int kTableBlockEntries = 33;
    static constexpr size_t kTableBlockEntrySize = 32;
    static constexpr int kPerKindWordCount = 33;
    static constexpr size_t kEngineRecordSize = 6458;
    static constexpr size_t kPublicAccessRecordSize = 48;
    static constexpr size_t kErrorTextSize = 256;
    static constexpr size_t kShortTextSize = 12;
    static constexpr size_t kFolderSize = 256;
    static constexpr size_t kTitleSize = 50;

    virtual ~TagVault() = default;

    // 2: a new empty database "<folder><title>.idb" (an existing file is refused) and its handle.
    virtual int16_t CreateDatabase(int32_t* handle, const char* folder, const char* title,
                                   int32_t databaseWord) = 0;
    // 4: everything written so far goes into the file. A failed commit leaves a transaction
    // open: the same one where the file was busy, a new empty one where a full disk or an I/O
    // error took the writes back (the next save then writes everything again).
    virtual int16_t Commit(int32_t handle) = 0;
    // After a failed save: when a failure took the open transaction back since the last commit,
    // takes back what was written after it too and answers kSqlFailed (the next save must write
    // everything again); otherwise answers kOk and the open transaction stays as it is.
    virtual int16_t DropLostWrites(int32_t handle) = 0;
    // 5: writes the database as it stands (written, not yet committed data included) to
    // "<folder><title>.idb" with the database word.
    virtual int16_t SaveAsCopy(int32_t handle, const char* folder, const char* title,
                               int32_t databaseWord) = 0;
    // 6: closes; what was not committed is dropped.
    virtual int16_t Close(int32_t handle) = 0;
    // 7 and 8: the save time.
    virtual int16_t ReadSaveTime(int32_t handle, TagVaultTime* time) = 0;
    virtual int16_t WriteSaveTime(int32_t handle, const TagVaultTime& time) = 0;
    // 10: the database word given at create or save-as.
    virtual int16_t ReadDatabaseWord(int32_t handle, int32_t* databaseWord) = 0;
    // 12: the table block of count entries of 32 bytes.
    virtual int16_t WriteTableBlock(int32_t handle, int32_t count, const uint8_t* block) = 0;
    // 13, 14, 15: the records of one kind of the item kind table (NxItemKindTable), named by
    // its mask; each record has the kind's size. Reading writes all count records of the buffer
    // (one the table has no row for as zeros): the caller's buffer is not cleared first.
    // Writing replaces the kind's table (count 0 and no buffer empties it).
    virtual int16_t CountRecords(int32_t handle, const NxTypeMask& kind, int32_t* count) = 0;
    virtual int16_t ReadRecords(int32_t handle, const NxTypeMask& kind, int32_t count, uint8_t* buffer) = 0;
    virtual int16_t WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                                 const uint8_t* buffer) = 0;
    // 21, 22, 23: the control-engine records (6458 bytes each).
    virtual int16_t CountEngines(int32_t handle, int32_t* count) = 0;
    virtual int16_t ReadEngines(int32_t handle, int32_t count, uint8_t* buffer) = 0;
    virtual int16_t WriteEngines(int32_t handle, int32_t count, const uint8_t* buffer) = 0;
    // 25: called after the save time is written; stamps the file with this library's version.
    virtual int16_t FinishSave(int32_t handle) = 0;
    // 26: two NUL-terminated texts of at most 12 bytes.
    virtual int16_t ReadTexts(int32_t handle, char* text1, char* text2) = 0;
    // 29, 30: per-kind word 0 to 32.
    virtual int16_t ReadPerKindWord(int32_t handle, int32_t index, int32_t* word) = 0;
    virtual int16_t WritePerKindWord(int32_t handle, int32_t index, const int32_t* word) = 0;
    // 31: opens "<folder><title>.idb" and fills the 280-byte information record; mode is 1.
    virtual int16_t OpenDatabase(int32_t* handle, const char* folder, const char* title, int32_t mode,
                                 uint8_t* info, int32_t batchMode) = 0;
    // 32, 33, 34: the public-access records (48 bytes each).
    virtual int16_t CountPublicAccess(int32_t handle, int32_t* count) = 0;
    virtual int16_t ReadPublicAccess(int32_t handle, int32_t count, uint8_t* buffer) = 0;
    virtual int16_t WritePublicAccess(int32_t handle, int32_t count, const uint8_t* buffer) = 0;
    // 35: a more precise status of the last failure (0 for none) and its explanation in the
    // 256-byte buffer.
    virtual int16_t ReadLastError(int32_t handle, char* text) = 0;

    // 36, 37 (ours, beside the library's): the stamps of the files saved together with the
    // database (NxFileContentStamp), by key. A stamp is written into the open transaction, so
    // it becomes part of the file with the records it is committed with. A key never written
    // reads as an empty text; a stamp has fewer than kFileStampSize bytes.
    static constexpr size_t kFileStampSize = 80;
    virtual int16_t WriteFileStamp(int32_t handle, const char* key, const char* stamp) = 0;
    virtual int16_t ReadFileStamp(int32_t handle, const char* key, char* stamp) = 0;

    // 38 (ours): a part of the records of one kind, for a save that writes only what changed.
    // The kind's table then holds count records: the placeCount records of the buffer go to
    // the places the array names (each below count; a record that stands there is replaced in
    // its row), the others stay, and every record at place count or above is deleted.
    virtual int16_t WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count, int32_t placeCount,
                                   const int32_t* places, const uint8_t* buffer) = 0;
};
