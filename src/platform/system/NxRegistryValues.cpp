/*
 * Wraps single reads and writes of a settings tree. The number reads share one function, and the
 * text read goes through the byte read, whose added zeros let the content be taken as a C string.
 */
#include "platform/system/NxRegistryValues.h"

#include "platform/settings/Settings.h"

#include <cstring>

bool ReadRegistryDword(const Settings& root, std::string_view keyPath, std::string_view name,
                       uint32_t* value) {
    // Read into a local first, so the caller's variable stays untouched on failure.
    uint32_t read = 0;
    if (!root.ReadDword(keyPath, name, &read))
        return false;
    if (value)
        *value = read;
    return true;
}

uint32_t GetRegistryDword(const Settings& root, std::string_view keyPath, std::string_view name,
                          uint32_t defaultValue) {
    uint32_t value = 0;
    // Success decides, not the value: a stored zero is answered as zero, not as the default.
    return ReadRegistryDword(root, keyPath, name, &value) ? value : defaultValue;
}

bool WriteRegistryDword(Settings& root, std::string_view keyPath, std::string_view name, uint32_t value) {
    return root.WriteDword(keyPath, name, value);
}

bool ReadRegistryBytes(const Settings& root, std::string_view keyPath, std::string_view name,
                       std::vector<uint8_t>* bytes) {
    bytes->clear();
    Settings::Value value;
    if (!root.ReadValue(keyPath, name, &value))
        return false;
    // One zero more than the content, and two bytes at least: an empty value gives two zeros,
    // three bytes of content give four.
    bytes->assign(std::max<size_t>(value.data.size() + 1, 2), 0);
    std::memcpy(bytes->data(), value.data.data(), value.data.size());
    return true;
}

bool GetRegistryString(const Settings& root, std::string_view keyPath, std::string_view name,
                       std::string* text) {
    std::vector<uint8_t> bytes;
    if (!ReadRegistryBytes(root, keyPath, name, &bytes))
        return false;
    *text = reinterpret_cast<const char*>(bytes.data());
    return true;
}

bool WriteRegistryString(Settings& root, std::string_view keyPath, std::string_view name,
                         std::string_view text) {
    return root.WriteString(keyPath, name, text);
}
