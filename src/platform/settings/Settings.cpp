/*
 * Holds a tree of keys with typed values in memory and mirrors it in a text file. Reads go through
 * LookUpKey and changes through Modify; both take the mutex and first reload the file if its stamp
 * has changed. Outside a batch a change is made on a copy of the tree, saved, and only then
 * adopted; inside one it goes straight into the tree and is saved when the outermost batch ends.
 * Methods ending in Locked expect the mutex to be held already.
 */
#include "platform/settings/Settings.h"

#include "platform/system/NxFaultSim.h"
#include "platform/system/NxSaveFileCommit.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kStringTag = "sz:";
constexpr std::string_view kBinaryTag = "hex:";
constexpr char kHexDigits[] = "0123456789abcdef";

// The segments of a key path; leading and trailing separators are allowed, an empty segment
// between two separators is not, and neither is a path beyond the registry's limits.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
    while (!path.empty() && path.front() == kSeparator)
        path.remove_prefix(1);
    while (!path.empty() && path.back() == kSeparator)
        path.remove_suffix(1);
    std::vector<std::string_view> segments;
    // An empty path, or one of separators alone, names the root key, so the answer is an empty
    // list and not a failure.
    if (path.empty())
        return segments;
    size_t start = 0;
    while (true) {
        size_t end = path.find(kSeparator, start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty() || segment.size() > Settings::kMaxKeyNameLength ||
            segments.size() == Settings::kMaxKeyDepth)
            return std::nullopt;
        // The segments are views into the caller's text, which must outlive them.
        segments.push_back(segment);
        if (end == std::string_view::npos)
            return segments;
        start = end + 1;
    }
}

// Control bytes would break the line format, bytes from 0x7F up are kept out to leave the file
// plain ASCII, and '%' starts an escape. In names '=' would end the name early, and a leading '['
// or ';' would read as a section or a remark. Data needs none of these, since a line is cut at its
// first '='.
bool MustEscape(unsigned char byte, bool inName) {
    if (byte < 0x20 || byte >= 0x7F || byte == '%')
        return true;
    return inName && (byte == '=' || byte == '[' || byte == ']' || byte == ';');
}

// Each escaped byte becomes '%' and two hex digits: "50%" is written as "50%25" and a line feed as
// "%0a".
std::string Escape(std::string_view text, bool inName) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto byte = static_cast<unsigned char>(ch);
        if (!MustEscape(byte, inName)) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
    return out;
}

// The reverse of Escape; any byte may be written as an escape, needed or not. Null when a '%'
// lacks two hex digits after it.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 reaches it, so it is
        // refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = NxHexDigitValue(text[i + 1]);
        int low = NxHexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The lowest byte goes first whatever the machine's own byte order: 0x12345678 is held as 78 56 34
// 12.
std::string EncodeDword(uint32_t value) {
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return data;
}

// Reads four bytes without looking at the size, so the data must come from a dword value.
uint32_t DecodeDword(std::string_view data) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[i]);
    return value;
}

// Writes what ParseValueData reads back: the number 255 becomes "dword:000000ff", the bytes 1 and
// 171 become "hex:01,ab".
std::string FormatValueData(const Settings::Value& value) {
    std::string out;
    switch (value.type) {
    case Settings::Type::dword: {
        uint32_t number = DecodeDword(value.data);
        out = kDwordTag;
        for (int shift = 28; shift >= 0; shift -= 4)
            out += kHexDigits[(number >> shift) & 0xF];
        break;
    }
    case Settings::Type::string:
        out = std::string(kStringTag) + Escape(value.data, false);
        break;
    case Settings::Type::binary:
        out = kBinaryTag;
        for (size_t i = 0; i < value.data.size(); ++i) {
            auto byte = static_cast<unsigned char>(value.data[i]);
            if (i != 0)
                out += ',';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        break;
    case Settings::Type::none:
        break;
    }
    return out;
}

// Parses the text after '=' of a value line; an error text on failure.
std::optional<std::string> ParseValueData(std::string_view text, Settings::Value* value) {
    if (text.starts_with(kDwordTag)) {
        std::string_view digits = text.substr(kDwordTag.size());
        if (digits.size() != 8)
            return "a dword needs exactly eight hex digits";
        uint32_t number = 0;
        for (char ch : digits) {
            int digit = NxHexDigitValue(ch);
            if (digit < 0)
                return "a dword needs exactly eight hex digits";
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        value->type = Settings::Type::dword;
        value->data = EncodeDword(number);
        return std::nullopt;
    }
    if (text.starts_with(kStringTag)) {
        auto decoded = Unescape(text.substr(kStringTag.size()));
        if (!decoded)
            return "bad %HH escape in the text";
        value->type = Settings::Type::string;
        value->data = std::move(*decoded);
        return std::nullopt;
    }
    if (text.starts_with(kBinaryTag)) {
        std::string_view bytes = text.substr(kBinaryTag.size());
        std::string data;
        // Each byte takes three characters, two digits and a comma, and the last has no comma.
        // "01,ab" is read at 0 and 3; "01," is refused because 0 + 3 equals its size. Empty text
        // gives an empty value.
        for (size_t i = 0; i < bytes.size(); i += 3) {
            int high = NxHexDigitValue(bytes[i]);
            int low = i + 1 < bytes.size() ? NxHexDigitValue(bytes[i + 1]) : -1;
            bool separated = i + 2 >= bytes.size() || bytes[i + 2] == ',';
            if (high < 0 || low < 0 || !separated || i + 3 == bytes.size())
                return "bytes must be two hex digits each, separated by ','";
            data += static_cast<char>(high * 16 + low);
        }
        value->type = Settings::Type::binary;
        value->data = std::move(data);
        return std::nullopt;
    }
    return "unknown value type (expected dword:, sz: or hex:)";
}

// The pointer leads into the vector, so it holds only until the values change.
const Settings::Value* FindValue(const std::vector<Settings::Value>& values, std::string_view name) {
    for (const Settings::Value& value : values)
        if (NxEqualsNoCase(value.name, name))
            return &value;
    return nullptr;
}

// The key of the path below root, or null.
template <class KeyT> KeyT* FindKey(KeyT& root, const std::vector<std::string_view>& segments) {
    // With no segments the root itself is the answer. KeyT is deduced, so a const root yields a
    // const key.
    KeyT* key = &root;
    for (std::string_view segment : segments) {
        auto it = key->subkeys.find(segment);
        if (it == key->subkeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

// Creates the missing keys along the path below root; answers the last one.
template <class KeyT> KeyT& CreateKeyPath(KeyT& root, const std::vector<std::string_view>& segments) {
    KeyT* key = &root;
    for (std::string_view segment : segments) {
        auto it = key->subkeys.find(segment);
        // Keys are held by pointer, so a key stays at its address while others are added beside
        // it; LoadLocked relies on this for its current key.
        if (it == key->subkeys.end())
            it = key->subkeys.emplace(std::string(segment), std::make_unique<KeyT>()).first;
        key = it->second.get();
    }
    return *key;
}

// Callers that do not care for the reason pass null.
void SetStatus(Settings::Status* why, Settings::Status status) {
    if (why)
        *why = status;
}

} // namespace

// Subkeys are held by unique_ptr, so each is cloned in turn. The copy shares nothing with the
// original, which lets Modify try a change on it and throw it away.
Settings::Key::Key(const Key& other) : values(other.values) {
    for (const auto& [name, subkey] : other.subkeys)
        subkeys.emplace(name, std::make_unique<Key>(*subkey));
}

// Without a file path the settings live in memory alone: nothing is loaded, and saving succeeds
// without writing.
Settings::Settings() = default;

Settings::Settings(const QString& filePath) : m_filePath(filePath) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
}

QString Settings::DefaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zelcontrol/settings.ini");
}

const char* Settings::StatusText(Status status) {
    switch (status) {
    case Status::ok:
        return "no error";
    case Status::keyNotFound:
        return "the key does not exist";
    case Status::valueNotFound:
        return "the value does not exist";
    case Status::wrongType:
        return "the value has another type";
    case Status::badName:
        return "the key path is not valid";
    case Status::fileError:
        return "the settings file could not be read or written";
    }
    return "unknown status";
}

// Refreshes first, so the errors belong to the file as it stands now.
std::vector<std::string> Settings::LoadErrors() const {
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    return m_loadErrors;
}

// ---- keys ----

Settings::KeyLookup Settings::LookUpKey(std::string_view keyPath) const {
    KeyLookup found;
    auto segments = SplitKeyPath(keyPath);
    if (!segments) {
        found.status = Status::badName;
        return found;
    }
    // The lock travels back inside the result, so the key pointer stays valid as long as the
    // caller keeps the result. A bad path returns earlier, without the lock.
    found.lock = std::unique_lock(m_mutex);
    RefreshLocked();
    found.key = FindKey(std::as_const(m_root), *segments);
    if (!found.key)
        found.status = Status::keyNotFound;
    return found;
}

bool Settings::OpenKey(std::string_view keyPath, Status* why) const {
    const KeyLookup found = LookUpKey(keyPath);
    SetStatus(why, found.status);
    return found.key != nullptr;
}

// Creating a key that exists already succeeds and leaves its content alone.
bool Settings::CreateKey(std::string_view keyPath, Status* why) {
    auto segments = SplitKeyPath(keyPath);
    if (!segments) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](Key& root) {
            CreateKeyPath(root, *segments);
            return Status::ok;
        },
        why);
}

bool Settings::DeleteKey(std::string_view keyPath, Status* why) {
    auto segments = SplitKeyPath(keyPath);
    // An empty path would mean the root, which has no parent to be erased from.
    if (!segments || segments->empty()) {
        SetStatus(why, Status::badName);
        return false;
    }
    // The name is a view into keyPath, so it outlives the pop_back. For "A\B" the parent looked up
    // is A and the name erased from it is B.
    const std::string_view name = segments->back();
    segments->pop_back();
    return Modify(
        [&](Key& root) {
            Key* parent = FindKey(root, *segments);
            // Erasing the key deletes its subkeys with it.
            if (!parent || parent->subkeys.erase(std::string(name)) == 0)
                return Status::keyNotFound;
            return Status::ok;
        },
        why);
}

// A missing key and a bad path both give an empty list, as does a key without subkeys; OpenKey
// tells them apart.
std::vector<std::string> Settings::EnumerateSubkeys(std::string_view keyPath) const {
    std::vector<std::string> names;
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key)
        return names;
    for (const auto& subkey : found.key->subkeys)
        names.push_back(subkey.first);
    return names;
}

std::vector<std::string> Settings::EnumerateValues(std::string_view keyPath) const {
    std::vector<std::string> names;
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key)
        return names;
    for (const Value& value : found.key->values)
        names.push_back(value.name);
    return names;
}

// ---- values ----

Settings::Type Settings::ValueType(std::string_view keyPath, std::string_view name) const {
    // Type::none stands for every failure, from a bad path to a missing value.
    Value value;
    return ReadValue(keyPath, name, &value) ? value.type : Type::none;
}

bool Settings::ReadValue(std::string_view keyPath, std::string_view name, Value* out, Status* why) const {
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key) {
        SetStatus(why, found.status);
        return false;
    }
    const Value* value = FindValue(found.key->values, name);
    if (!value) {
        SetStatus(why, Status::valueNotFound);
        return false;
    }
    // The value is copied while the lock is held. With a null out the call just tests that the
    // value exists.
    if (out)
        *out = *value;
    SetStatus(why, Status::ok);
    return true;
}

bool Settings::DeleteValue(std::string_view keyPath, std::string_view name, Status* why) {
    auto segments = SplitKeyPath(keyPath);
    if (!segments) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](Key& root) {
            Key* key = FindKey(root, *segments);
            if (!key)
                return Status::keyNotFound;
            auto& values = key->values;
            for (auto v = values.begin(); v != values.end(); ++v) {
                if (NxEqualsNoCase(v->name, name)) {
                    values.erase(v);
                    return Status::ok;
                }
            }
            return Status::valueNotFound;
        },
        why);
}

bool Settings::ReadTyped(std::string_view keyPath, std::string_view name, Type type, std::string* data,
                         Status* why) const {
    // Reads into a local, so the caller's data stays untouched when the type does not match.
    Value value;
    if (!ReadValue(keyPath, name, &value, why))
        return false;
    if (value.type != type) {
        // ReadValue has already reported ok, so the status must be replaced here.
        SetStatus(why, Status::wrongType);
        return false;
    }
    *data = std::move(value.data);
    return true;
}

bool Settings::WriteTyped(std::string_view keyPath, std::string_view name, Type type, std::string data,
                          Status* why) {
    auto segments = SplitKeyPath(keyPath);
    if (!segments) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](Key& root) {
            // Missing keys along the path are made on the way, so a write needs no CreateKey
            // before it.
            auto& values = CreateKeyPath(root, *segments).values;
            for (Value& value : values) {
                // A value found under another casing keeps its stored name and its place, and
                // takes on the new type along with the data.
                if (NxEqualsNoCase(value.name, name)) {
                    value.type = type;
                    value.data = data;
                    return Status::ok;
                }
            }
            values.push_back(Value{std::string(name), type, data});
            return Status::ok;
        },
        why);
}

bool Settings::ReadDword(std::string_view keyPath, std::string_view name, uint32_t* out, Status* why) const {
    std::string data;
    if (!ReadTyped(keyPath, name, Type::dword, &data, why))
        return false;
    if (out)
        *out = DecodeDword(data);
    return true;
}

uint32_t Settings::GetDword(std::string_view keyPath, std::string_view name, uint32_t defaultValue) const {
    // Any failure gives the default, a value of another type included; use ReadDword to learn the
    // reason.
    uint32_t value = defaultValue;
    return ReadDword(keyPath, name, &value) ? value : defaultValue;
}

bool Settings::WriteDword(std::string_view keyPath, std::string_view name, uint32_t value, Status* why) {
    return WriteTyped(keyPath, name, Type::dword, EncodeDword(value), why);
}

bool Settings::ReadString(std::string_view keyPath, std::string_view name, std::string* out,
                          Status* why) const {
    std::string data;
    if (!ReadTyped(keyPath, name, Type::string, &data, why))
        return false;
    if (out)
        *out = std::move(data);
    return true;
}

std::string Settings::GetString(std::string_view keyPath, std::string_view name,
                                std::string_view defaultValue) const {
    std::string value;
    return ReadString(keyPath, name, &value) ? value : std::string(defaultValue);
}

bool Settings::WriteString(std::string_view keyPath, std::string_view name, std::string_view value,
                           Status* why) {
    return WriteTyped(keyPath, name, Type::string, std::string(value), why);
}

bool Settings::ReadBinary(std::string_view keyPath, std::string_view name, std::vector<uint8_t>* out,
                          Status* why) const {
    std::string data;
    if (!ReadTyped(keyPath, name, Type::binary, &data, why))
        return false;
    if (out)
        out->assign(data.begin(), data.end());
    return true;
}

bool Settings::WriteBinary(std::string_view keyPath, std::string_view name, const void* data, size_t size,
                           Status* why) {
    std::string bytes(static_cast<const char*>(data), size);
    return WriteTyped(keyPath, name, Type::binary, std::move(bytes), why);
}

// ---- file ----

template <class Change> bool Settings::Modify(Change change, Status* why) {
    // The change is called under the lock, so it must not call back into methods that take the
    // lock. It gets the root to work on and must leave it as it was when it answers anything but
    // ok.
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    // After a failed read the tree is empty, and saving it would replace content that was never
    // seen.
    if (m_fileUnreadable) {
        SetStatus(why, Status::fileError);
        return false;
    }
    if (m_batchDepth > 0) {
        // A change that fails leaves the keys as they were, so it may work on them directly.
        const Status status = change(m_root);
        if (status == Status::ok)
            m_unsaved = true;
        SetStatus(why, status);
        return status == Status::ok;
    }
    // The tree is replaced only after the file is written, so a failed save leaves memory and disk
    // both at the old state.
    Key updated = m_root;
    Status status = change(updated);
    if (status != Status::ok) {
        SetStatus(why, status);
        return false;
    }
    if (!SaveLocked(updated)) {
        SetStatus(why, Status::fileError);
        return false;
    }
    m_root = std::move(updated);
    SetStatus(why, Status::ok);
    return true;
}

// The error_code overloads keep file system failures from throwing. A path that is no regular file
// gives the default stamp, which LoadLocked takes as no file.
Settings::FileStamp Settings::CurrentStamp() const {
    FileStamp stamp;
    std::filesystem::path path(NxNativePath::ToFileSystemBytes(m_filePath));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return stamp;
    stamp.exists = true;
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

// Writes changes still unsaved, but has no way to report a failure; call Save beforehand where the
// outcome matters.
Settings::~Settings() {
    Save();
}

// Batches may nest: the depth counts them, and while it is above zero Modify puts off writing.
Settings::Batch::Batch(Settings& settings) : m_settings(settings) {
    std::lock_guard lock(m_settings.m_mutex);
    ++m_settings.m_batchDepth;
}

Settings::Batch::~Batch() {
    bool outermost = false;
    {
        // The lock is held for the count alone and released before Save, which takes it itself.
        std::lock_guard lock(m_settings.m_mutex);
        outermost = --m_settings.m_batchDepth == 0;
    }
    if (outermost)
        m_settings.Save();
}

bool Settings::Save(Status* why) {
    std::lock_guard lock(m_mutex);
    // With nothing unsaved the file is not touched. If writing fails the mark stays set, so a
    // later Save tries again.
    if (m_unsaved) {
        if (!SaveLocked(m_root)) {
            SetStatus(why, Status::fileError);
            return false;
        }
        m_unsaved = false;
    }
    SetStatus(why, Status::ok);
    return true;
}

// Another Settings object (or another process) may have replaced the file since it was read;
// changes not saved yet are newer than it.
void Settings::RefreshLocked() const {
    // Reloading would throw unsaved changes away, so they block it until they are saved. The stamp
    // is compared last because it asks the file system.
    if (m_filePath.isEmpty() || m_unsaved || CurrentStamp() == m_stamp)
        return;
    LoadLocked();
}

// Rebuilds the tree from scratch, so pointers to earlier keys are no longer valid afterwards.
void Settings::LoadLocked() const {
    m_root = Key();
    m_loadErrors.clear();
    m_fileUnreadable = false;
    // Taken before the file is read: if it is replaced meanwhile, the stamps differ and the next
    // refresh loads it again.
    m_stamp = CurrentStamp();
    // A file that does not exist yet means empty settings, not an error.
    if (!m_stamp.exists)
        return;

    QFile file(m_filePath);
    if (NxFaultSim(NxFault::fileRead, m_filePath) || !file.open(QIODevice::ReadOnly)) {
        m_fileUnreadable = true;
        m_loadErrors.push_back("cannot read " + NxCodePage::FromQStringLossy(m_filePath) + ": " +
                               NxCodePage::FromQStringLossy(file.errorString()));
        return;
    }
    const QByteArray content = file.readAll();
    std::string_view text(content.constData(), static_cast<size_t>(content.size()));

    // Null while the lines belong to a section whose header could not be read.
    Key* currentKey = &m_root;
    // The names each key holds so far, folded: a repeated name is found without a walk.
    std::unordered_map<const Key*, std::unordered_set<std::string>> namesOfKey;
    int lineNumber = 0;
    // A rejected line is noted and the loop goes on, so one bad value costs only itself.
    auto reject = [&](const std::string& reason) {
        m_loadErrors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    };
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; then the whole rest is taken and the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            // Cleared before the header is checked, so after a bad header the values below it are
            // rejected and do not land in the previous section.
            currentKey = nullptr;
            if (line.back() != ']' || line.size() < 2) {
                reject("a section needs a closing ']'");
                continue;
            }
            // The escaped segments may be longer than the names they stand for: the limits are
            // checked on the decoded names.
            std::vector<std::string> decoded;
            bool valid = true;
            std::string_view path = line.substr(1, line.size() - 2);
            while (!path.empty() && path.front() == kSeparator)
                path.remove_prefix(1);
            while (!path.empty() && path.back() == kSeparator)
                path.remove_suffix(1);
            // The path is cut at separators before each part is decoded, so an escaped backslash
            // turns up inside a segment and is refused. "[]" has no segments and leads back to the
            // root.
            while (valid && !path.empty()) {
                const size_t cut = path.find(kSeparator);
                auto segment = Unescape(path.substr(0, cut));
                path.remove_prefix(cut == std::string_view::npos ? path.size() : cut + 1);
                valid = segment && !segment->empty() && segment->size() <= kMaxKeyNameLength &&
                        segment->find(kSeparator) == std::string::npos && decoded.size() < kMaxKeyDepth &&
                        (cut == std::string_view::npos || !path.empty());
                if (valid)
                    decoded.push_back(std::move(*segment));
            }
            if (!valid) {
                reject("bad key path");
                continue;
            }
            std::vector<std::string_view> views(decoded.begin(), decoded.end());
            // A section that appears again continues the same key.
            currentKey = &CreateKeyPath(m_root, views);
            continue;
        }

        if (!currentKey) {
            reject("value of an unreadable section");
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reject("expected name=type:data");
            continue;
        }
        Value value;
        auto name = Unescape(line.substr(0, equals));
        if (!name) {
            reject("bad %HH escape in the name");
            continue;
        }
        value.name = std::move(*name);
        if (auto error = ParseValueData(line.substr(equals + 1), &value)) {
            reject(*error);
            continue;
        }
        // The name is entered only after its data parsed, so a broken line does not block a good
        // one of the same name further down. Of two good ones the first is kept.
        if (!namesOfKey[currentKey].insert(NxToLowerAscii(value.name)).second) {
            reject("value \"" + value.name + "\" appears twice in its key");
            continue;
        }
        currentKey->values.push_back(std::move(value));
    }
}

// Takes the root as a parameter so that Modify can write its changed copy before adopting it.
bool Settings::SaveLocked(const Key& root) const {
    if (m_filePath.isEmpty())
        return true;

    std::string text = "; Zel Control settings\n";
    auto writeValues = [&text](const Key& key) {
        for (const Value& value : key.values)
            text += Escape(value.name, true) + '=' + FormatValueData(value) + '\n';
    };
    // The root's values must come before the first section header, because LoadLocked starts with
    // the root as its current key.
    writeValues(root);
    // Every key below the root, parents before their subkeys, each under its full path. The
    // walk is as deep as the keys nest (at most kMaxKeyDepth).
    std::string path;
    // A lambda cannot name itself, so it is passed to itself for the recursion.
    auto writeSubkeys = [&](auto& self, const Key& key) -> void {
        for (const auto& [name, subkey] : key.subkeys) {
            const size_t parentLength = path.size();
            if (!path.empty())
                path += kSeparator;
            path += Escape(name, true);
            // The header is written for a key without values too; otherwise empty keys would be
            // lost on the next load.
            text += '[' + path + "]\n";
            writeValues(*subkey);
            self(self, *subkey);
            // Cuts the path back for the next sibling: "A" has length 1, grows to "A\B" for the
            // subkey and returns to "A".
            path.resize(parentLength);
        }
    };
    writeSubkeys(writeSubkeys, root);

    // Keep what could not be read before it is replaced by what could.
    if (!m_loadErrors.empty()) {
        const QString badCopy = m_filePath + QStringLiteral(".bad");
        // QFile::copy does not overwrite, so an older copy has to go first. If the copy fails the
        // save stops, and the unread lines stay in the original.
        QFile::remove(badCopy);
        if (!QFile::copy(m_filePath, badCopy))
            return false;
    }

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at the commit, so every return
    // before that leaves the old file whole.
    QSaveFile file(m_filePath);
    if (NxFaultSim(NxFault::fileCreate, m_filePath) || !file.open(QIODevice::WriteOnly))
        return false;
    if (NxFaultSim(NxFault::fileWrite, m_filePath) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    if (!NxCommitSaveFile(file)) // the old file stays; the settings report no failure
        return false;
    // The file now holds only what was understood. Clearing the errors also keeps the next save
    // from replacing the ".bad" copy.
    m_loadErrors.clear();
    // The new stamp keeps the next refresh from taking this write for someone else's.
    m_stamp = CurrentStamp();
    return true;
}
