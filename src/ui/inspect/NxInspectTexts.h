#pragma once
// What the live inspection windows show, decided without a window: the value texts of the
// display formats, the byte lines of a string, the state of a communication handle and the
// target text of a pointer. The windows only put these texts into their controls.

#include "core/NxLumenString.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The display-format flags (NxLumenDialog::m_nDisplayFormat) and the commands that choose them.
namespace NxDisplayFormat {
inline constexpr uint32_t kHexIntegers = 0x1;
inline constexpr uint32_t kHexStrings = 0x2;
inline constexpr uint32_t kBinaryIntegers = 0x4;

inline constexpr int kDecimal = 35701;
inline constexpr int kHexadecimal = 35702;
inline constexpr int kBinary = 35703;
inline constexpr int kAscii = 35704;
inline constexpr int kHexBytes = 35705;
} // namespace NxDisplayFormat

// The texts shown in place of a value.
inline constexpr const char* kNoChartContext = "No chart context";
inline constexpr const char* kNotAvailable = "N/A";

// An integer reply (decimal text) in the format: as it is in decimal, "0x%08X" / "0x%016I64X"
// in hexadecimal, groups of eight binary digits separated by blanks in binary.
NxLumenString FormatIntegerText(const NxLumenString& reply, bool is64, uint32_t format);
// The text without trailing blanks.
NxLumenString TrimRight(const NxLumenString& text);
// A string's bytes as "%02X " each (hexadecimal) or as themselves with every byte below 32
// shown as "." (ASCII); *replaced tells whether any was.
NxLumenString FormatStringBytes(std::string_view bytes, bool hex, bool* replaced = nullptr);
// The byte list of a string: one line per four bytes.
std::vector<NxLumenString> FormatByteLines(std::string_view bytes, bool hex);
// The value typed into a string field: hexadecimal text (cut to 3072 characters) parsed into at
// most maxBytes bytes, false for a bad byte; ASCII text cut to 1024 characters.
bool ParseStringEntry(const NxLumenString& text, bool hex, int maxBytes, NxLumenString& bytes);

// A communication handle's state word: -52 "Closed", 1 "Open", anything else "Locked".
const char* HandleStateText(int32_t state);
// The value text of a handle block: empty when the length is outside 0 to 1024, else the
// characters from the text up to the first zero byte, cut to the length.
NxLumenString HandleValueText(const uint8_t* text, int16_t length, int available);

// The target a pointer's answer names: "NULL" for an empty answer or " NULL"; else the answer
// without its last character, or its last two for an event/reaction target. An answer too
// short for its cut gives an empty name.
NxLumenString PointerTargetText(const NxLumenString& answer, bool eventReactionTarget);
