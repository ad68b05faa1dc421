#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kStringTag = "sz:";
constexpr std::string_view kBinaryTag = "hex:";
constexpr char kHexDigits[] = "0123456789abcdef";

// The segments of a key path; leading and trailing separators are allowed, an empty segment
// between two separators is not.
std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
    while (!path.empty() && path.front() == kSeparator)
        path.remove_prefix(1);
    while (!path.empty() && path.back() == kSeparator)
        path.remove_suffix(1);
    std::vector<std::string_view> segments;
    if (path.empty())
        return segments;
    size_t start = 0;
    while (true) {
        size_t end = path.find(kSeparator, start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (segment.empty())
            return std::nullopt;
        segments.push_back(segment);
        if (end == std::string_view::npos)
            return segments;
        start = end + 1;
    }
}

std::string JoinKeyPath(const std::string& parent, std::string_view segment) {
    return parent.empty() ? std::string(segment) : parent + kSeparator + std::string(segment);
}

std::optional<std::string> NormalizedKeyPath(std::string_view path) {
    auto segments = SplitKeyPath(path);
    if (!segments)
        return std::nullopt;
    std::string joined;
    for (std::string_view segment : *segments)
        joined = JoinKeyPath(joined, segment);
    return joined;
}

// True when candidate lies below root (not root itself).
bool IsBelow(std::string_view root, std::string_view candidate) {
    if (root.empty())
        return !candidate.empty();
    return candidate.size() > root.size() + 1 && candidate[root.size()] == kSeparator &&
           NxEqualsNoCase(candidate.substr(0, root.size()), root);
}

bool IsDirectChild(std::string_view parent, std::string_view candidate) {
    return IsBelow(parent, candidate) &&
           candidate.find(kSeparator, parent.empty() ? 0 : parent.size() + 1) == std::string_view::npos;
}

// The first key below root: every key below it follows without a gap, because they all share
// the prefix "root\" (keys such as "root2" sort before that prefix, and "root" itself too).
template <class KeyMap> auto FirstBelow(KeyMap& keys, const std::string& root) {
    return root.empty() ? std::next(keys.begin()) : keys.lower_bound(root + kSeparator);
}

bool MustEscape(unsigned char byte, bool inName) {
    if (byte < 0x20 || byte >= 0x7F || byte == '%')
        return true;
    return inName && (byte == '=' || byte == '[' || byte == ']' || byte == ';');
}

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

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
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

std::string EncodeDword(uint32_t value) {
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return data;
}

uint32_t DecodeDword(std::string_view data) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[i]);
    return value;
}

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

const Settings::Value* FindValue(const std::vector<Settings::Value>& values, std::string_view name) {
    for (const Settings::Value& value : values)
        if (NxEqualsNoCase(value.name, name))
            return &value;
    return nullptr;
}

// Creates the missing keys along the path; answers the stored path of the last one.
template <class KeyMap>
std::string CreateKeyPath(KeyMap& keys, const std::vector<std::string_view>& segments) {
    std::string path;
    for (std::string_view segment : segments) {
        std::string candidate = JoinKeyPath(path, segment);
        auto it = keys.find(candidate);
        if (it == keys.end())
            it = keys.emplace(candidate, typename KeyMap::mapped_type{}).first;
        path = it->first;
    }
    return path;
}

void SetStatus(Settings::Status* why, Settings::Status status) {
    if (why)
        *why = status;
}

} // namespace

Settings::Settings() {
    m_keys[""];
}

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

std::vector<std::string> Settings::LoadErrors() const {
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    return m_loadErrors;
}

// ---- keys ----

Settings::KeyLookup Settings::LookUpKey(std::string_view keyPath) const {
    KeyLookup found;
    auto path = NormalizedKeyPath(keyPath);
    if (!path) {
        found.status = Status::badName;
        return found;
    }
    found.lock = std::unique_lock(m_mutex);
    RefreshLocked();
    auto it = m_keys.find(*path);
    if (it == m_keys.end())
        found.status = Status::keyNotFound;
    else
        found.key = &*it;
    return found;
}

bool Settings::OpenKey(std::string_view keyPath, Status* why) const {
    const KeyLookup found = LookUpKey(keyPath);
    SetStatus(why, found.status);
    return found.key != nullptr;
}

bool Settings::CreateKey(std::string_view keyPath, Status* why) {
    auto segments = SplitKeyPath(keyPath);
    if (!segments) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](KeyMap& keys) {
            CreateKeyPath(keys, *segments);
            return Status::ok;
        },
        why);
}

bool Settings::DeleteKey(std::string_view keyPath, Status* why) {
    auto path = NormalizedKeyPath(keyPath);
    if (!path || path->empty()) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](KeyMap& keys) {
            auto key = keys.find(*path);
            if (key == keys.end())
                return Status::keyNotFound;
            const std::string root = key->first;
            keys.erase(key);
            for (auto it = FirstBelow(keys, root); it != keys.end() && IsBelow(root, it->first);)
                it = keys.erase(it);
            return Status::ok;
        },
        why);
}

std::vector<std::string> Settings::EnumerateSubkeys(std::string_view keyPath) const {
    std::vector<std::string> names;
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key)
        return names;
    const std::string& root = found.key->first;
    for (auto it = FirstBelow(m_keys, root); it != m_keys.end() && IsBelow(root, it->first); ++it)
        if (IsDirectChild(root, it->first))
            names.push_back(root.empty() ? it->first : it->first.substr(root.size() + 1));
    return names;
}

std::vector<std::string> Settings::EnumerateValues(std::string_view keyPath) const {
    std::vector<std::string> names;
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key)
        return names;
    for (const Value& value : found.key->second.values)
        names.push_back(value.name);
    return names;
}

// ---- values ----

Settings::Type Settings::ValueType(std::string_view keyPath, std::string_view name) const {
    Value value;
    return ReadValue(keyPath, name, &value) ? value.type : Type::none;
}

bool Settings::ReadValue(std::string_view keyPath, std::string_view name, Value* out, Status* why) const {
    const KeyLookup found = LookUpKey(keyPath);
    if (!found.key) {
        SetStatus(why, found.status);
        return false;
    }
    const Value* value = FindValue(found.key->second.values, name);
    if (!value) {
        SetStatus(why, Status::valueNotFound);
        return false;
    }
    if (out)
        *out = *value;
    SetStatus(why, Status::ok);
    return true;
}

bool Settings::DeleteValue(std::string_view keyPath, std::string_view name, Status* why) {
    auto path = NormalizedKeyPath(keyPath);
    if (!path) {
        SetStatus(why, Status::badName);
        return false;
    }
    return Modify(
        [&](KeyMap& keys) {
            auto it = keys.find(*path);
            if (it == keys.end())
                return Status::keyNotFound;
            auto& values = it->second.values;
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
    Value value;
    if (!ReadValue(keyPath, name, &value, why))
        return false;
    if (value.type != type) {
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
        [&](KeyMap& keys) {
            auto& values = keys[CreateKeyPath(keys, *segments)].values;
            for (Value& value : values) {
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
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    if (m_fileUnreadable) {
        SetStatus(why, Status::fileError);
        return false;
    }
    KeyMap updated = m_keys;
    Status status = change(updated);
    if (status != Status::ok) {
        SetStatus(why, status);
        return false;
    }
    if (!SaveLocked(updated)) {
        SetStatus(why, Status::fileError);
        return false;
    }
    m_keys = std::move(updated);
    SetStatus(why, Status::ok);
    return true;
}

Settings::FileStamp Settings::CurrentStamp() const {
    FileStamp stamp;
    std::filesystem::path path(QFile::encodeName(m_filePath).toStdString());
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return stamp;
    stamp.exists = true;
    stamp.time = std::filesystem::last_write_time(path, error);
    stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

// Another Settings object (or another process) may have replaced the file since it was read.
void Settings::RefreshLocked() const {
    if (m_filePath.isEmpty() || CurrentStamp() == m_stamp)
        return;
    LoadLocked();
}

void Settings::LoadLocked() const {
    m_keys.clear();
    m_keys[""];
    m_loadErrors.clear();
    m_fileUnreadable = false;
    m_stamp = CurrentStamp();
    if (!m_stamp.exists)
        return;

    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_fileUnreadable = true;
        m_loadErrors.push_back("cannot read " + m_filePath.toStdString() + ": " +
                               file.errorString().toStdString());
        return;
    }
    const QByteArray content = file.readAll();
    std::string_view text(content.constData(), static_cast<size_t>(content.size()));

    // Empty while the lines belong to a section whose header could not be read.
    std::optional<std::string> currentKey = std::string();
    int lineNumber = 0;
    auto reject = [&](const std::string& reason) {
        m_loadErrors.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    };
    while (!text.empty()) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 2) {
                reject("a section needs a closing ']'");
                currentKey.reset();
                continue;
            }
            auto segments = SplitKeyPath(line.substr(1, line.size() - 2));
            std::vector<std::string> decoded;
            bool valid = segments.has_value();
            for (size_t i = 0; valid && i < segments->size(); ++i) {
                auto segment = Unescape((*segments)[i]);
                valid = segment && !segment->empty() && segment->find(kSeparator) == std::string::npos;
                if (valid)
                    decoded.push_back(std::move(*segment));
            }
            if (!valid) {
                reject("bad key path");
                currentKey.reset();
                continue;
            }
            std::vector<std::string_view> views(decoded.begin(), decoded.end());
            currentKey = CreateKeyPath(m_keys, views);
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
        auto& values = m_keys[*currentKey].values;
        if (FindValue(values, value.name)) {
            reject("value \"" + value.name + "\" appears twice in its key");
            continue;
        }
        values.push_back(std::move(value));
    }
}

bool Settings::SaveLocked(const KeyMap& keys) const {
    if (m_filePath.isEmpty())
        return true;

    std::string text = "; Zel Control settings\n";
    for (const auto& [path, key] : keys) {
        if (!path.empty()) {
            text += '[';
            bool first = true;
            const auto segments = SplitKeyPath(path);
            for (std::string_view segment : *segments) {
                if (!first)
                    text += kSeparator;
                text += Escape(segment, true);
                first = false;
            }
            text += "]\n";
        }
        for (const Value& value : key.values)
            text += Escape(value.name, true) + '=' + FormatValueData(value) + '\n';
    }

    // Keep what could not be read before it is replaced by what could.
    if (!m_loadErrors.empty()) {
        const QString badCopy = m_filePath + QStringLiteral(".bad");
        QFile::remove(badCopy);
        if (!QFile::copy(m_filePath, badCopy))
            return false;
    }

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    m_loadErrors.clear();
    m_stamp = CurrentStamp();
    return true;
}
