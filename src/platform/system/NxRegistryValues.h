#pragma once
// One-call reads and writes of a single setting: a 32-bit number or a text under a key path
// of a settings tree (the per-user settings, in place of a registry root key). The dialogs keep
// small remembered choices this way. Every failure answers false and reports nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Settings;

// True only when the value exists as a 32-bit number; *value (when given) is written only then.
bool ReadRegistryDword(const Settings& root, std::string_view keyPath, std::string_view name,
                       uint32_t* value);
// The number read by ReadRegistryDword, or the default when that fails.
uint32_t GetRegistryDword(const Settings& root, std::string_view keyPath, std::string_view name,
                          uint32_t defaultValue);
// Creates the missing keys of the path and stores the number.
bool WriteRegistryDword(Settings& root, std::string_view keyPath, std::string_view name, uint32_t value);

// The bytes of a value of any type followed by zeros, at least 2 bytes in all, so that a text
// is always terminated; *bytes is emptied first and filled whenever the value exists.
bool ReadRegistryBytes(const Settings& root, std::string_view keyPath, std::string_view name,
                       std::vector<uint8_t>* bytes);
// The value's content up to its first zero byte; a missing value leaves *text unchanged.
bool GetRegistryString(const Settings& root, std::string_view keyPath, std::string_view name,
                       std::string* text);
// Creates the missing keys of the path and stores the text.
bool WriteRegistryString(Settings& root, std::string_view keyPath, std::string_view name,
                         std::string_view text);
