#pragma once
// The one case-insensitive comparison of the program and the byte classes of the name rules.
// Only ASCII A-Z and a-z fold; every other byte compares by its unsigned value, and bytes 0x80
// and above are neither letters nor digits. Nothing here hands a negative value to <cctype>.

#include <cstddef>
#include <string>
#include <string_view>

constexpr bool NxIsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool NxIsAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool NxIsAsciiAlpha(char c) {
    return NxIsAsciiUpper(c) || NxIsAsciiLower(c);
}
constexpr bool NxIsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool NxIsAsciiAlnum(char c) {
    return NxIsAsciiAlpha(c) || NxIsAsciiDigit(c);
}
// White space of the C locale: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool NxIsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// 0-15 for a hexadecimal digit, -1 for any other byte.
constexpr int NxHexDigitValue(char c) {
    if (NxIsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
constexpr bool NxIsHexDigit(char c) {
    return NxHexDigitValue(c) >= 0;
}

constexpr char NxToLowerAscii(char c) {
    return NxIsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char NxToUpperAscii(char c) {
    return NxIsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string NxToLowerAscii(std::string_view text);
std::string NxToUpperAscii(std::string_view text);

// <0, 0 or >0 as the first text sorts before, equal to or after the second.
int NxCompareNoCase(std::string_view a, std::string_view b);
bool NxEqualsNoCase(std::string_view a, std::string_view b);
// A hash of the text without regard to case: texts that NxEqualsNoCase finds equal hash alike.
// Kept in memory only; its values may change.
size_t NxHashNoCase(std::string_view text);
// True when text ends with suffix, without regard to case (a file's extension).
bool NxEndsWithNoCase(std::string_view text, std::string_view suffix);

// Position of the first occurrence of word in text at or after start, or npos.
size_t NxFindNoCase(std::string_view text, std::string_view word, size_t start = 0);

// Orders std::map / std::set keys without regard to case; transparent, so lookups take any text.
struct NxLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return NxCompareNoCase(a, b) < 0; }
};
