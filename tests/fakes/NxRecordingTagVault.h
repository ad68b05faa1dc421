/*
 * Plays the database library with public members as its store: write operations replace them, read
 * operations answer from them, and a test can fill or inspect them directly. The failures map is
 * consulted after a call is logged, so failed calls are in the log too. Records are keyed by
 * KindText, so a read finds what was written under the same mask words. Handles are logged but not
 * checked, and Commit, FinishSave and Close change nothing stored, so data stays readable after
 * them.
 */
#pragma once
// A tag-database library in memory that writes every call, with its arguments, into a log
// ("15 kind=0,256,0,0,0 count=0"), answers from what was written before (one database, no
// transactions) and fails the operations a test names with the status it names.

#include "database/TagVault.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class NxRecordingTagVault : public TagVault {
public:
    using Records = std::vector<uint8_t>;

    std::vector<std::string> calls;
    // Operation number -> the status it answers instead of doing its work.
    std::map<int, int16_t> failures;
    // What operation 35 answers after a failure.
    int16_t lastError = 0;
    std::string lastErrorText;
    // What the database holds.
    std::map<std::string, Records> records; // by kind text
    // Kept apart from the bytes in records: ReadRecords goes by the count it is given and does not
    // look here, so a test may set either without the other.
    std::map<std::string, int32_t> counts;
    Records engines;
    int32_t engineCount = 0;
    Records access;
    int32_t accessCount = 0;
    int32_t databaseWord = 0;
    int32_t words[kPerKindWordCount] = {};
    TagVaultTime saveTime;
    // The last block given to WriteTableBlock; no operation reads it back.
    std::vector<uint8_t> block;
    uint8_t info[kOpenInfoSize] = {};
    std::map<std::string, std::string> stamps; // file stamps by key

    // Keeps only the calls of one operation number.
    std::vector<std::string> CallsOf(int op) const {
        std::vector<std::string> of;
        // The number is compared whole or with a blank after it, which keeps operation 3 from
        // matching "35 handle=7".
        const std::string prefix = std::to_string(op);
        for (const std::string& call : calls)
            if (call == prefix || call.rfind(prefix + " ", 0) == 0)
                of.push_back(call);
        return of;
    }

    static std::string KindText(const NxTypeMask& kind) {
        std::string text;
        // The text is also the key of records and counts, so writing and reading must build it the
        // same way. A kind with only bit 8 of word 1 gives "0,256,0,0,0".
        for (int w = 0; w < NxTypeMask::kWordCount; ++w)
            text += (w ? "," : "") + std::to_string(kind.GetWord(w));
        return text;
    }

    // Takes over the word but does not empty the store, so records written earlier stay. On
    // failure neither the word nor the handle is touched.
    int16_t CreateDatabase(int32_t* handle, const char* folder, const char* title, int32_t word) override {
        Log(2, std::string("folder=") + folder + " title=" + title + " word=" + std::to_string(word));
        if (Fails(2))
            return failures[2];
        databaseWord = word;
        *handle = 7;
        return kOk;
    }
    int16_t Commit(int32_t handle) override { return Simple(4, handle); }
    // Not one of the recorded calls: nothing here is ever taken back.
    int16_t DropLostWrites(int32_t) override { return kOk; }
    // Nothing is copied and the word is not kept; the log line is the whole effect.
    int16_t SaveAsCopy(int32_t handle, const char* folder, const char* title, int32_t word) override {
        Log(5, "handle=" + std::to_string(handle) + " folder=" + folder + " title=" + title +
                   " word=" + std::to_string(word));
        return Fails(5) ? failures[5] : kOk;
    }
    int16_t Close(int32_t handle) override { return Simple(6, handle); }
    int16_t ReadSaveTime(int32_t handle, TagVaultTime* time) override {
        // Any non-zero status ends the call, which relies on kOk being zero. A failures entry of 0
        // therefore acts as success here, whereas in CreateDatabase it would still skip the work.
        if (int16_t status = Simple(7, handle))
            return status;
        *time = saveTime;
        return kOk;
    }
    int16_t WriteSaveTime(int32_t handle, const TagVaultTime& time) override {
        if (int16_t status = Simple(8, handle))
            return status;
        // Reached only on success, so after a failed write the earlier time is still the one read.
        saveTime = time;
        return kOk;
    }
    int16_t ReadDatabaseWord(int32_t handle, int32_t* word) override {
        if (int16_t status = Simple(10, handle))
            return status;
        *word = databaseWord;
        return kOk;
    }
    int16_t WriteTableBlock(int32_t handle, int32_t count, const uint8_t* data) override {
        // Stored before the failure check, so block shows what was passed even when operation 12
        // is set to fail.
        block.assign(data, data + count * kTableBlockEntrySize);
        size_t fives = 0;
        // The log carries a tally of the bytes equal to 0x55 in place of the content: an 8-byte
        // block with three of them gives "bytes=8 of55=3".
        for (uint8_t byte : block)
            fives += byte == 0x55 ? 1 : 0;
        Log(12, "handle=" + std::to_string(handle) + " count=" + std::to_string(count) +
                    " bytes=" + std::to_string(block.size()) + " of55=" + std::to_string(fives));
        return Fails(12) ? failures[12] : kOk;
    }
    int16_t CountRecords(int32_t handle, const NxTypeMask& kind, int32_t* count) override {
        // The count is filled in even when the operation fails, and a kind without an entry counts
        // as 0. Looking before indexing keeps a mere question from adding an entry to counts.
        Log(13, "handle=" + std::to_string(handle) + " kind=" + KindText(kind));
        *count = counts.count(KindText(kind)) ? counts[KindText(kind)] : 0;
        return Fails(13) ? failures[13] : kOk;
    }
    int16_t ReadRecords(int32_t handle, const NxTypeMask& kind, int32_t count, uint8_t* buffer) override {
        Log(14, "handle=" + std::to_string(handle) + " kind=" + KindText(kind) +
                    " count=" + std::to_string(count));
        if (Fails(14))
            return failures[14];
        // Like the library: every record asked for is written, those it has none for as zeros.
        const Records& stored = records[KindText(kind)];
        // With records of 100 bytes, 3 asked for and 200 bytes stored, 200 are copied and 100
        // zeroed; with 1 asked for, 100 are copied and the rest is left out. The buffer must have
        // room for count full records.
        const size_t asked = static_cast<size_t>(count) * RecordSize(kind);
        const size_t copied = std::min(asked, stored.size());
        std::memcpy(buffer, stored.data(), copied);
        std::memset(buffer + copied, 0, asked - copied);
        return kOk;
    }
    int16_t WriteRecords(int32_t handle, const NxTypeMask& kind, int32_t count,
                         const uint8_t* buffer) override {
        // A null buffer is marked at the end, so clearing a kind can read "15 handle=7
        // kind=0,256,0,0,0 count=0 null".
        Log(15, "handle=" + std::to_string(handle) + " kind=" + KindText(kind) +
                    " count=" + std::to_string(count) + (buffer ? "" : " null"));
        if (Fails(15))
            return failures[15];
        counts[KindText(kind)] = count;
        // Replaces everything held for the kind. A count of 0 makes an empty range, so the buffer
        // may be null then.
        records[KindText(kind)] = Records(buffer, buffer + (count ? count * RecordSize(kind) : 0));
        return kOk;
    }
    int16_t CountEngines(int32_t handle, int32_t* count) override {
        *count = engineCount;
        return Simple(21, handle);
    }
    int16_t ReadEngines(int32_t handle, int32_t count, uint8_t* buffer) override {
        Log(22, "handle=" + std::to_string(handle) + " count=" + std::to_string(count));
        std::memcpy(buffer, engines.data(), engines.size());
        return Fails(22) ? failures[22] : kOk;
    }
    int16_t WriteEngines(int32_t handle, int32_t count, const uint8_t* buffer) override {
        Log(23,
            "handle=" + std::to_string(handle) + " count=" + std::to_string(count) + (buffer ? "" : " null"));
        // Count and bytes are replaced before the failure check, so a test that fails operation 23
        // still finds here what was passed.
        engineCount = count;
        engines = Records(buffer, buffer + count * kEngineRecordSize);
        return Fails(23) ? failures[23] : kOk;
    }
    int16_t FinishSave(int32_t handle) override { return Simple(25, handle); }
    int16_t ReadTexts(int32_t handle, char* text1, char* text2) override {
        // With their terminators the fixed texts need buffers of at least 6 and 7 bytes. They are
        // filled in even when the operation fails.
        std::strcpy(text1, "first");
        std::strcpy(text2, "second");
        return Simple(26, handle);
    }
    // The index goes straight into words, here and in WritePerKindWord, so it must lie between 0
    // and kPerKindWordCount - 1.
    int16_t ReadPerKindWord(int32_t handle, int32_t index, int32_t* word) override {
        Log(29, "handle=" + std::to_string(handle) + " index=" + std::to_string(index));
        *word = words[index];
        return Fails(29) ? failures[29] : kOk;
    }
    int16_t WritePerKindWord(int32_t handle, int32_t index, const int32_t* word) override {
        Log(30, "handle=" + std::to_string(handle) + " index=" + std::to_string(index) +
                    " word=" + std::to_string(*word));
        words[index] = *word;
        return Fails(30) ? failures[30] : kOk;
    }
    int16_t OpenDatabase(int32_t* handle, const char* folder, const char* title, int32_t mode, uint8_t* out,
                         int32_t batchMode) override {
        Log(31, std::string("folder=") + folder + " title=" + title + " mode=" + std::to_string(mode) +
                    " batch=" + std::to_string(batchMode));
        // The info block is delivered even when the open fails; the handle is set only on success.
        std::memcpy(out, info, kOpenInfoSize);
        if (Fails(31))
            return failures[31];
        *handle = 7;
        return kOk;
    }
    int16_t CountPublicAccess(int32_t handle, int32_t* count) override {
        *count = accessCount;
        return Simple(32, handle);
    }
    int16_t ReadPublicAccess(int32_t handle, int32_t count, uint8_t* buffer) override {
        Log(33, "handle=" + std::to_string(handle) + " count=" + std::to_string(count));
        std::memcpy(buffer, access.data(), access.size());
        return Fails(33) ? failures[33] : kOk;
    }
    int16_t WritePublicAccess(int32_t handle, int32_t count, const uint8_t* buffer) override {
        Log(34,
            "handle=" + std::to_string(handle) + " count=" + std::to_string(count) + (buffer ? "" : " null"));
        // As in WriteEngines, the store changes whether or not the operation is set to fail.
        accessCount = count;
        access = Records(buffer, buffer + count * kPublicAccessRecordSize);
        return Fails(34) ? failures[34] : kOk;
    }
    // Answers from lastError and lastErrorText alone; an entry for 35 in failures has no effect.
    int16_t ReadLastError(int32_t handle, char* text) override {
        Log(35, "handle=" + std::to_string(handle));
        std::strncpy(text, lastErrorText.c_str(), kErrorTextSize - 1);
        return lastError;
    }
    int16_t WriteFileStamp(int32_t handle, const char* key, const char* stamp) override {
        // The stamp itself is not in the log line; a test finds it in stamps, provided the write
        // did not fail.
        Log(36, "handle=" + std::to_string(handle) + " key=" + key);
        if (Fails(36))
            return failures[36];
        stamps[key] = stamp;
        return kOk;
    }
    int16_t ReadFileStamp(int32_t handle, const char* key, char* stamp) override {
        Log(37, "handle=" + std::to_string(handle) + " key=" + key);
        // An unknown key reads as an empty text. A longer stamp is cut to kFileStampSize - 1
        // characters, and strncpy fills the rest of a shorter one with zeros, so the buffer must
        // hold kFileStampSize bytes.
        std::strncpy(stamp, stamps.count(key) ? stamps[key].c_str() : "", kFileStampSize - 1);
        // strncpy writes no terminator when the stamp fills all the room it was given.
        stamp[kFileStampSize - 1] = '\0';
        return Fails(37) ? failures[37] : kOk;
    }
    int16_t WriteRecordsAt(int32_t handle, const NxTypeMask& kind, int32_t count, int32_t placeCount,
                           const int32_t* places, const uint8_t* buffer) override {
        std::string placeText;
        for (int32_t r = 0; r < placeCount; ++r)
            placeText += (r ? "," : "") + std::to_string(places[r]);
        Log(38, "handle=" + std::to_string(handle) + " kind=" + KindText(kind) +
                    " count=" + std::to_string(count) + " places=" + placeText);
        if (Fails(38))
            return failures[38];
        const size_t size = RecordSize(kind);
        Records& stored = records[KindText(kind)];
        // count is the total the kind ends up with, not the number of places. Growing adds zeroed
        // records, shrinking drops those past the end, and the rest keep their bytes until a place
        // below overwrites them.
        stored.resize(static_cast<size_t>(count) * size);
        // The buffer holds the records packed in the order of places. With records of 10 bytes and
        // places 4,1, bytes 0 to 9 go to offset 40 and bytes 10 to 19 to offset 10. Each place
        // must be from 0 to count - 1, and if one is named twice the later record stays.
        for (int32_t r = 0; r < placeCount; ++r)
            std::memcpy(stored.data() + static_cast<size_t>(places[r]) * size, buffer + r * size, size);
        counts[KindText(kind)] = count;
        return kOk;
    }

private:
    static size_t RecordSize(const NxTypeMask& kind);

    void Log(int op, const std::string& arguments) { calls.push_back(std::to_string(op) + " " + arguments); }
    bool Fails(int op) const { return failures.count(op) != 0; }
    int16_t Simple(int op, int32_t handle) {
        Log(op, "handle=" + std::to_string(handle));
        return Fails(op) ? failures.at(op) : kOk;
    }
};

#include "database/NxItemKindTable.h"

// Defined after the class because it needs the kind table included just above, and inline because
// several sources may include this header. A kind the table does not know has size 0, so
// WriteRecords keeps its count but no bytes, and ReadRecords leaves the buffer as it was.
inline size_t NxRecordingTagVault::RecordSize(const NxTypeMask& kind) {
    const int index = NxItemKindTable::IndexOf(kind);
    return index < 0 ? 0 : NxItemKindTable::Kinds()[index].recordSize;
}
