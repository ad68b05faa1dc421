#pragma once
// Version texts of the program, its files, the libraries and the firmware: a release letter
// (A, B, R or S), a major number, a point, a minor number and a lower-case letter, such as
// R10.5b. Texts are compared through a packed number in which the release letter takes no part.

#include <cstdint>
#include <string>
#include <string_view>

// major << 24 | minor << 16 | the final letter's code; 0 when the text does not have the form
// (blanks may stand between the parts; text after the final letter is ignored). Major and
// minor are 8-bit quantities: a number above 255 does not fit the packing and gives 0.
uint32_t ParseVersionText(std::string_view text);

bool VersionsEqual(std::string_view a, std::string_view b);
bool IsVersionNewer(std::string_view a, std::string_view b);
bool IsVersionAtLeast(std::string_view a, std::string_view b);
bool IsVersionOlder(std::string_view a, std::string_view b);

// The text of an I/O unit firmware version word: bits 24-31 major, 16-23 minor, 8-15 the
// release index into "ABRS" ('?' above 3), 0-7 the suffix index ('a' + index, '?' from 26).
std::string FormatFirmwareVersion(uint32_t versionWord);

// The version texts of the program's libraries, by file name ("tagvault.dll", any case). Each
// library registers how it reads its version when it is loaded; a library not registered (or
// one whose source answers nothing) has an empty text. Texts are cut to 9 characters, the
// size of the callers' buffers.
using NxModuleVersionSource = std::string (*)();
// A null source takes the library's registration back. Returns a token for static registration.
int RegisterModuleVersion(std::string_view moduleName, NxModuleVersionSource source);
std::string GetModuleVersionText(std::string_view moduleName);
