#pragma once
// The single-byte code page of every model string (Windows-1252) and its conversions.

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace NxCodePage {

// The Unicode character of a code-page byte; the five undefined bytes map to the control
// characters of their own number (0x81 to U+0081), so that every byte round-trips.
char16_t ToUnicode(unsigned char byte);
// The code-page byte of a Unicode character, or nothing when the page cannot hold it.
std::optional<unsigned char> FromUnicode(char16_t ch);

// UTF-16 to code page; characters the page cannot hold become '?'.
std::string FromUtf16(std::u16string_view text);
std::u16string ToUtf16(std::string_view bytes);

QString ToQString(std::string_view bytes);
// Refuses (nothing) a text with a character the code page cannot hold.
std::optional<std::string> FromQString(const QString& text);
// For a message only (a system error text, a native path shown to the user): characters the page
// cannot hold become '?'. Never for a name or a path the model keeps.
std::string FromQStringLossy(const QString& text);

} // namespace NxCodePage
