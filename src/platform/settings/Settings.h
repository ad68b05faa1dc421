#pragma once
// Typed per-user settings in a text file: a tree of keys, each holding named values that keep
// their type (a 32-bit number, a text or a block of bytes). It takes the place of the per-user
// registry, so it behaves like it where callers can tell:
//
// - key paths are separated by '\' ("Software\Velkor\Zel Control"); key paths and value names
//   match without regard to case (ASCII letters only), and a key keeps the spelling it was
//   created with;
// - reading a value with the wrong type fails (status wrongType) and never converts;
// - writing a value creates the missing keys of its path; every change is on disk when the call
//   returns (the file is replaced atomically: temporary file, sync, rename), and a failed write
//   leaves the settings unchanged;
// - an operation that writes many values opens a Batch: its changes are kept in memory and the
//   file is saved once, when the outermost batch closes. A crash before that loses only the open
//   batch; every batch closed before is whole on disk. A batch whose save failed is saved again
//   with the next one, or by Save() and the destructor at exit.
//
// Every failing call answers false (or the caller's default) and can hand out the reason.
//
// File format (plain ASCII: every other byte is escaped):
//
//   ; comment                      lines starting with ';' and empty lines are ignored
//   name=dword:0000002A            values before the first section belong to the root key
//   [Software\Velkor\Zel Control]  a key: its path, segments joined by '\'
//   Load Last Strategy=dword:00000001
//   Last Directory=sz:C:\Strategies\Plant
//   Window Position=hex:0a,00,00,00,14,00,00,00
//   Empty Block=hex:
//   =sz:the default value of the key (an empty name)
//
// Names, key segments and texts are taken exactly as written (no blanks are trimmed). "%HH" (two
// hex digits) stands for the byte HH; the writer escapes '%', bytes below 0x20, 0x7F and above,
// and in names and key segments also '=', '[', ']' and ';'. A dword has exactly eight hex
// digits. A line that does not follow these rules is skipped and reported by LoadErrors(); the
// next write then keeps a copy of the unreadable file as "<file>.bad" before replacing it.
//
// As in the registry, a key name (one segment) holds at most 255 bytes and keys nest at most
// 512 deep; a longer or deeper path is not valid. Keys are kept as a tree, so a file loads in
// time and memory in proportion to its size.
//
// Settings built without a file path live in memory only (the application's default, so a test
// never touches the user's real settings).

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/NxNoCase.h"

class Settings {
public:
    enum class Type { none, dword, string, binary };
    enum class Status {
        ok,
        keyNotFound,   // the key path names no key
        valueNotFound, // the key has no value of that name
        wrongType,     // the value exists with another type
        badName,       // an empty segment in a key path, or the root key where a subkey is needed
        fileError      // the settings file could not be read before or written now
    };

    // A value as stored: its type and its bytes (a dword as four little-endian bytes; a text
    // without a terminating zero).
    struct Value {
        std::string name;
        Type type = Type::none;
        std::string data;
    };

    // Settings in memory only.
    Settings();
    // Settings kept in the given file; a missing file is an empty tree.
    explicit Settings(const QString& filePath);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
    // Saves changes a failed batch save left in memory.
    ~Settings();

    // Holds the saves of the settings' changes until it (the outermost one) closes. Batches nest.
    class Batch {
    public:
        explicit Batch(Settings& settings);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& m_settings;
    };

    // Writes changes still only in memory to the file; true when nothing is left unsaved.
    bool Save(Status* why = nullptr);

    // The user's settings file in the XDG config folder.
    static QString DefaultFilePath();
    static const char* StatusText(Status status);

    const QString& FilePath() const { return m_filePath; }
    // Problems met when the file was last read ("line 12: ..."); empty when it read cleanly.
    std::vector<std::string> LoadErrors() const;

    // Keys. The root key is the empty path and always exists.
    bool OpenKey(std::string_view keyPath, Status* why = nullptr) const;
    bool CreateKey(std::string_view keyPath, Status* why = nullptr);
    // Deletes the key with its values and all its subkeys.
    bool DeleteKey(std::string_view keyPath, Status* why = nullptr);
    // Names of the direct subkeys, ordered without regard to case; empty for a missing key.
    std::vector<std::string> EnumerateSubkeys(std::string_view keyPath) const;
    // Names of the values of the key in the order they were first written.
    std::vector<std::string> EnumerateValues(std::string_view keyPath) const;

    // Values of any type.
    Type ValueType(std::string_view keyPath, std::string_view name) const;
    bool ReadValue(std::string_view keyPath, std::string_view name, Value* out, Status* why = nullptr) const;
    bool DeleteValue(std::string_view keyPath, std::string_view name, Status* why = nullptr);

    // 32-bit numbers.
    bool ReadDword(std::string_view keyPath, std::string_view name, uint32_t* out,
                   Status* why = nullptr) const;
    uint32_t GetDword(std::string_view keyPath, std::string_view name, uint32_t defaultValue) const;
    bool WriteDword(std::string_view keyPath, std::string_view name, uint32_t value, Status* why = nullptr);

    // Texts (bytes of the model's code page).
    bool ReadString(std::string_view keyPath, std::string_view name, std::string* out,
                    Status* why = nullptr) const;
    std::string GetString(std::string_view keyPath, std::string_view name,
                          std::string_view defaultValue) const;
    bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value,
                     Status* why = nullptr);

    // Blocks of bytes.
    bool ReadBinary(std::string_view keyPath, std::string_view name, std::vector<uint8_t>* out,
                    Status* why = nullptr) const;
    bool WriteBinary(std::string_view keyPath, std::string_view name, const void* data, size_t size,
                     Status* why = nullptr);

    // The registry's limits on key paths.
    static constexpr size_t kMaxKeyNameLength = 255;
    static constexpr size_t kMaxKeyDepth = 512;

private:
    // A key: its values in the order they were first written and its subkeys by name, in the
    // spelling each was created with. Copies are deep.
    struct Key {
        std::vector<Value> values;
        std::map<std::string, std::unique_ptr<Key>, NxLessNoCase> subkeys;

        Key() = default;
        Key(const Key& other);
        Key(Key&&) = default;
        Key& operator=(Key&&) = default;
        Key& operator=(const Key&) = delete;
    };

    struct FileStamp {
        bool exists = false;
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };

    // What a read finds: the key of a path, or null with status keyNotFound (no such key) or
    // badName (the path is not valid). The lock is held for as long as the lookup lives.
    struct KeyLookup {
        std::unique_lock<std::mutex> lock;
        const Key* key = nullptr;
        Status status = Status::ok;
    };
    // The read side of Modify: the key of the path in the current keys, after re-reading a file
    // that changed.
    KeyLookup LookUpKey(std::string_view keyPath) const;

    bool ReadTyped(std::string_view keyPath, std::string_view name, Type type, std::string* data,
                   Status* why) const;
    bool WriteTyped(std::string_view keyPath, std::string_view name, Type type, std::string data,
                    Status* why);
    // Applies change to a copy of the keys and makes it current only when it is on disk.
    template <class Change> bool Modify(Change change, Status* why);

    void RefreshLocked() const;
    void LoadLocked() const;
    bool SaveLocked(const Key& root) const;
    FileStamp CurrentStamp() const;

    QString m_filePath;
    mutable std::mutex m_mutex;
    // The root key (the empty path).
    mutable Key m_root;
    mutable std::vector<std::string> m_loadErrors;
    mutable bool m_fileUnreadable = false;
    mutable FileStamp m_stamp;
    // Open batches, and whether the keys hold changes the file does not have yet.
    int m_batchDepth = 0;
    bool m_unsaved = false;
};
