/*
 * Both checks share one scan and differ only in the longest text they accept: 10 or 18 characters.
 */
#include "core/NxHexText.h"

#include "platform/text/NxNoCase.h"

#include <algorithm>

namespace {

bool IsHexTextOfLength(std::string_view text, size_t maxLength) {
    // The size test runs first, so text[0] and text[1] exist even for an empty text; "0x" alone
    // fails it.
    if (text.size() < 3 || text.size() > maxLength || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    return std::all_of(text.begin() + 2, text.end(), [](char c) { return NxIsHexDigit(c); });
}

} // namespace

bool IsHex32Text(std::string_view text) {
    return IsHexTextOfLength(text, 10);
}

bool IsHex64Text(std::string_view text) {
    return IsHexTextOfLength(text, 18);
}
