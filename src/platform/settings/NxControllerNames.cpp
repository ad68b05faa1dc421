/*
 * Keeps the engines in an ini file, one key per engine under "Engines", by way of Settings. Each
 * call opens its own Settings on the file, so nothing is cached between calls and a write is on
 * disk when the call returns. Names are checked before they become part of a key path.
 */
#include "platform/settings/NxControllerNames.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::string EngineKey(std::string_view name) {
    return "Engines\\" + std::string(name);
}

// Settings writes the file but not its folder.
void MakeFolderOf(const QString& filePath) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
}

// The bytes are taken as unsigned, so those from 0x80 up pass and are not mistaken for control
// characters. A backslash is refused because it separates keys: "A\B" would become key B under A.
bool IsPlainText(std::string_view text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength)
        return false;
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7F || ch == '\\')
            return false;
    return true;
}

} // namespace

NxControllerNames::NxControllerNames(const QString& folder)
    : m_filePath(folder + QStringLiteral("/") + QString::fromLatin1(FileName)) {}

bool NxControllerNames::IsValidName(std::string_view name) {
    return IsPlainText(name, nMaxNameLength);
}

bool NxControllerNames::IsValidAddress(std::string_view address) {
    return IsPlainText(address, nMaxAddressLength) && address.find('\t') == std::string_view::npos;
}

bool NxControllerNames::ReadAddress(std::string_view name, std::string* address) const {
    if (!IsValidName(name))
        return false;
    const Settings file(m_filePath);
    return file.ReadString(EngineKey(name), "Address", address);
}

// Both texts are checked before the folder is made, so a refused call leaves the disk as it was.
bool NxControllerNames::WriteAddress(std::string_view name, std::string_view address) {
    if (!IsValidName(name) || !IsValidAddress(address))
        return false;
    MakeFolderOf(m_filePath);
    Settings file(m_filePath);
    return file.WriteString(EngineKey(name), "Address", address);
}

// The subkeys are listed as they stand in the file, without the check of IsValidName.
std::vector<std::string> NxControllerNames::EngineNames() const {
    const Settings file(m_filePath);
    return file.EnumerateSubkeys("Engines");
}

bool NxControllerNames::ReadValue(std::string_view name, std::string_view value, uint32_t* out) const {
    if (!IsValidName(name))
        return false;
    const Settings file(m_filePath);
    return file.ReadDword(EngineKey(name), value, out);
}

bool NxControllerNames::WriteValue(std::string_view name, std::string_view value, uint32_t word) {
    if (!IsValidName(name))
        return false;
    MakeFolderOf(m_filePath);
    Settings file(m_filePath);
    return file.WriteDword(EngineKey(name), value, word);
}
