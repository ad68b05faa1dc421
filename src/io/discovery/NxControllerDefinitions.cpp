/*
 * Translates controller definitions between a fixed-layout byte record and the entries that
 * NxControllerNames keeps in a folder. The folder is the one set explicitly, else the one from the
 * settings, else the user data folder. It is worked out anew for each NxControllerNames object, so
 * a changed folder takes effect with the next call. Reading and writing use the same offsets,
 * which have to be changed together.
 */
#include "io/discovery/NxControllerDefinitions.h"

#include "core/NxAppCore.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr const char* kSettingsKey = "Software\\Velkor\\Zel Control\\General";
constexpr const char* kFolderValue = "Controller Names Folder";
// The link's per-engine words: presence byte, then the 32-bit word (little-endian).
constexpr const char* kWordNames[] = {"Mode", "Flag", "Option"};
// The address field takes 32 bytes from offset 256, so the words start at 288. With 5 bytes per
// slot, Mode is at 288, Flag at 293 and Option at 298.
constexpr size_t kWordsOffset = NxControllerDefinitionSeam::kAddressOffset + 32;
constexpr size_t kWordSlot = 5;

std::string TextAt(const std::vector<uint8_t>& record, size_t offset, size_t size) {
    const char* text = reinterpret_cast<const char*>(record.data() + offset);
    return std::string(text, strnlen(text, size));
}

// Copies at most size - 1 bytes and writes no terminator: the record must already be zero-filled,
// as MakeRecord does. A 32-byte field thus holds up to 31 characters.
void PutText(std::vector<uint8_t>& record, size_t offset, size_t size, std::string_view text) {
    std::memcpy(record.data() + offset, text.data(), std::min(text.size(), size - 1));
}

} // namespace

void NxControllerDefinitions::SetControllerNamesDirectory(const QString& nativeFolder) {
    m_folder = nativeFolder;
}

QString NxControllerDefinitions::GetControllerNamesDirectory() const {
    return m_folder.isEmpty() ? DefaultDirectory() : m_folder;
}

QString NxControllerDefinitions::DefaultDirectory() {
    if (NxAppCore* app = NxGetAppCore()) {
        const std::string folder = app->GetSettings().GetString(kSettingsKey, kFolderValue, "");
        if (!folder.empty())
            return NxNativePath::FromModelPath(folder);
    }
    return GetUserDataFolderPath();
}

QString NxControllerDefinitions::FilePath() const {
    return Names().FilePath();
}

NxControllerNames NxControllerDefinitions::Names() const {
    return NxControllerNames(GetControllerNamesDirectory());
}

int NxControllerDefinitions::GetNumControllers() const {
    if (!QFileInfo::exists(FilePath()))
        return 0;
    return static_cast<int>(Names().EngineNames().size());
}

int NxControllerDefinitions::GetControllerNames(std::vector<char>& buffer, int count) const {
    const std::vector<std::string> names = Names().EngineNames();
    // The negative test comes first, because the cast would turn -1 into a huge size. Names beyond
    // count are dropped, long ones are cut to kNameSize - 1, and the zero fill below ends each
    // name and blanks unused slots.
    if (count < 0 || buffer.size() < static_cast<size_t>(count) * kNameSize)
        return kBadArgument;
    std::fill(buffer.begin(), buffer.end(), '\0');
    for (size_t n = 0; n < names.size() && n < static_cast<size_t>(count); ++n)
        std::memcpy(buffer.data() + n * kNameSize, names[n].data(), std::min(names[n].size(), kNameSize - 1));
    return kOk;
}

int NxControllerDefinitions::ReadCDef(const NxLumenString& controllerName, std::vector<uint8_t>& record) {
    if (!NxControllerNames::IsValidName(controllerName))
        return kBadArgument;
    if (!QFileInfo::exists(FilePath()))
        return kNotDefined;
    const NxControllerNames names = Names();
    std::string address;
    if (!names.ReadAddress(controllerName, &address))
        return kNotDefined;
    // The caller's record is replaced only once the address has been found, so the error returns
    // leave it as it was.
    record = MakeRecord(controllerName, address);
    // A word without an entry keeps presence byte 0, which WriteCDef skips in turn. The value
    // 0x00000102 becomes the bytes 1, 2, 1, 0, 0: presence first, then the low byte.
    for (size_t w = 0; w < std::size(kWordNames); ++w) {
        uint32_t word = 0;
        if (!names.ReadValue(controllerName, kWordNames[w], &word))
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
    if (!NxControllerNames::IsValidName(controllerName) || record.size() < kRecordSize)
        return kBadArgument;
    // Looks at one byte more than the longest address, so an overlong text reaches the check too
    // long instead of being cut to fit.
    const std::string address = TextAt(record, kAddressOffset, NxControllerNames::nMaxAddressLength + 1);
    if (!NxControllerNames::IsValidAddress(address))
        return kBadArgument;
    if (!QDir().mkpath(GetControllerNamesDirectory()))
        return kFileError;
    NxControllerNames names = Names();
    if (!names.WriteAddress(controllerName, address))
        return kFileError;
    for (size_t w = 0; w < std::size(kWordNames); ++w) {
        const uint8_t* slot = record.data() + kWordsOffset + w * kWordSlot;
        if (!slot[0])
            continue;
        uint32_t word = 0;
        // The cast comes before the shift because a byte of 0x80 or more, shifted by 24 as a
        // signed int, would not fit.
        for (int b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(slot[1 + b]) << (8 * b);
        if (!names.WriteValue(controllerName, kWordNames[w], word))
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

// Built on the first call and shared from then on, so a folder set through it holds for later
// callers too.
NxControllerDefinitions& NxControllerDefinitionsLibrary() {
    static NxControllerDefinitions library;
    return library;
}
