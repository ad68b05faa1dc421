#include "io/discovery/NxControllerDefinitions.h"

#include "core/NxAppCore.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxProgramFolders.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr const char* kFileName = "ControllerNames.ini";
constexpr const char* kEnginesKey = "Engines";
constexpr const char* kSettingsKey = "Software\\Velkor\\Zel Control\\General";
constexpr const char* kFolderValue = "Controller Names Folder";
constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxAddressLength = 15;
// The link's per-engine words: presence byte, then the 32-bit word (little-endian).
constexpr const char* kWordNames[] = {"Mode", "Flag", "Option"};
constexpr size_t kWordsOffset = NxControllerDefinitionSeam::kAddressOffset + 32;
constexpr size_t kWordSlot = 5;

std::string EngineKey(const NxLumenString& name) {
    return std::string(kEnginesKey) + "\\" + std::string(name);
}

bool IsPlainText(std::string_view text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength)
        return false;
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7F || ch == '\\')
            return false;
    return true;
}

std::string TextAt(const std::vector<uint8_t>& record, size_t offset, size_t size) {
    const char* text = reinterpret_cast<const char*>(record.data() + offset);
    return std::string(text, strnlen(text, size));
}

void PutText(std::vector<uint8_t>& record, size_t offset, size_t size, std::string_view text) {
    std::memcpy(record.data() + offset, text.data(), std::min(text.size(), size - 1));
}

} // namespace

void NxControllerDefinitions::SetControllerNamesDirectory(const char* folder) {
    m_folder = folder ? QString::fromLocal8Bit(folder) : QString();
}

QString NxControllerDefinitions::GetControllerNamesDirectory() const {
    return m_folder.isEmpty() ? DefaultDirectory() : m_folder;
}

QString NxControllerDefinitions::DefaultDirectory() {
    if (NxAppCore* app = NxGetAppCore()) {
        const std::string folder = app->GetSettings().GetString(kSettingsKey, kFolderValue, "");
        if (!folder.empty())
            return QString::fromStdString(folder);
    }
    return QString::fromStdString(GetUserDataFolder());
}

QString NxControllerDefinitions::FilePath() const {
    return QDir(GetControllerNamesDirectory()).filePath(QString::fromLatin1(kFileName));
}

int NxControllerDefinitions::GetNumControllers() const {
    if (!QFileInfo::exists(FilePath()))
        return 0;
    const Settings file(FilePath());
    return static_cast<int>(file.EnumerateSubkeys(kEnginesKey).size());
}

int NxControllerDefinitions::GetControllerNames(std::vector<char>& buffer, int count) const {
    const Settings file(FilePath());
    const std::vector<std::string> names = file.EnumerateSubkeys(kEnginesKey);
    if (count < 0 || buffer.size() < static_cast<size_t>(count) * kNameSize)
        return kBadArgument;
    std::fill(buffer.begin(), buffer.end(), '\0');
    for (size_t n = 0; n < names.size() && n < static_cast<size_t>(count); ++n)
        std::memcpy(buffer.data() + n * kNameSize, names[n].data(), std::min(names[n].size(), kNameSize - 1));
    return kOk;
}

int NxControllerDefinitions::ReadCDef(const NxLumenString& controllerName, std::vector<uint8_t>& record) {
    if (!IsPlainText(controllerName, kMaxNameLength))
        return kBadArgument;
    if (!QFileInfo::exists(FilePath()))
        return kNotDefined;
    const Settings file(FilePath());
    std::string address;
    if (!file.ReadString(EngineKey(controllerName), "Address", &address))
        return kNotDefined;
    record = MakeRecord(controllerName, address);
    for (size_t w = 0; w < std::size(kWordNames); ++w) {
        uint32_t word = 0;
        if (!file.ReadDword(EngineKey(controllerName), kWordNames[w], &word))
            continue;
        uint8_t* slot = record.data() + kWordsOffset + w * kWordSlot;
        slot[0] = 1;
        for (int b = 0; b < 4; ++b)
            slot[1 + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    return kOk;
}

int NxControllerDefinitions::WriteCDef(const NxLumenString& controllerName,
                                       const std::vector<uint8_t>& record) {
    if (!IsPlainText(controllerName, kMaxNameLength) || record.size() < kRecordSize)
        return kBadArgument;
    const std::string address = TextAt(record, kAddressOffset, kMaxAddressLength + 1);
    if (!IsPlainText(address, kMaxAddressLength) || address.find('\t') != std::string::npos)
        return kBadArgument;
    if (!QDir().mkpath(GetControllerNamesDirectory()))
        return kFileError;
    Settings file(FilePath());
    if (!file.WriteString(EngineKey(controllerName), "Address", address))
        return kFileError;
    for (size_t w = 0; w < std::size(kWordNames); ++w) {
        const uint8_t* slot = record.data() + kWordsOffset + w * kWordSlot;
        if (!slot[0])
            continue;
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(slot[1 + b]) << (8 * b);
        if (!file.WriteDword(EngineKey(controllerName), kWordNames[w], word))
            return kFileError;
    }
    return kOk;
}

std::vector<uint8_t> NxControllerDefinitions::MakeRecord(const NxLumenString& name,
                                                         const NxLumenString& address) {
    std::vector<uint8_t> record(kRecordSize, 0);
    PutText(record, 0, kNameSize, name);
    PutText(record, kAddressOffset, 32, address);
    return record;
}

NxControllerDefinitions& NxControllerDefinitionsLibrary() {
    static NxControllerDefinitions library;
    return library;
}
