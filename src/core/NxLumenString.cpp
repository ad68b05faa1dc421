/*
 * Cuts, replaces, escapes and formats text byte by byte, and takes apart controller code locations
 * and chart words. Left, Mid and Right share one clamping helper, so out-of-range positions
 * shorten the result instead of throwing. Most edits change the string in place; Replace and
 * Format finish the new text first and assign it last. Code locations go through the application
 * object, asked for on each call, to find a subroutine's id or the display text.
 */
#include "core/NxLumenString.h"

#include "core/NxAppCore.h"
#include "core/NxVintraString.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <cstdarg>

namespace {

// Clamps a framework-style (first, count) pair to the text.
std::string_view Slice(std::string_view text, int first, int count) {
    const int length = static_cast<int>(text.size());
    // Once first is clamped, length - first cannot be negative and count cannot run past the end,
    // even when it is INT32_MAX. With "ABCDE", (3, 10) gives "DE" and (-2, 3) gives "ABC": a
    // negative first does not reduce the count.
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
}

} // namespace

NxLumenString NxLumenString::Left(int count) const {
    return NxLumenString(Slice(*this, 0, count));
}

NxLumenString NxLumenString::Mid(int first) const {
    return NxLumenString(Slice(*this, first, INT32_MAX));
}

NxLumenString NxLumenString::Mid(int first, int count) const {
    return NxLumenString(Slice(*this, first, count));
}

NxLumenString NxLumenString::Right(int count) const {
    const int length = static_cast<int>(size());
    count = std::clamp(count, 0, length);
    return NxLumenString(Slice(*this, length - count, count));
}

NxLumenString& NxLumenString::MakeUpper() {
    for (char& ch : *this)
        ch = NxToUpperAscii(ch);
    return *this;
}

NxLumenString& NxLumenString::MakeLower() {
    for (char& ch : *this)
        ch = NxToLowerAscii(ch);
    return *this;
}

int NxLumenString::Replace(std::string_view oldText, std::string_view newText) {
    if (oldText.empty())
        return 0;
    int count = 0;
    // The search runs over the unchanged old text while the result grows here, so inserted text is
    // not searched again and both views may point into this string. Replacing "aa" by "a" in "aaa"
    // gives "aa" and returns 1.
    std::string result;
    size_t from = 0;
    for (size_t pos = find(oldText); pos != npos; pos = find(oldText, from)) {
        result.append(*this, from, pos - from);
        result.append(newText);
        from = pos + oldText.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(*this, from, npos);
    assign(std::move(result));
    return count;
}

void NxLumenString::Format(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    assign(NxVFormat(format, ap));
    va_end(ap);
}

int NxLumenString::CompareNoCase(std::string_view other) const {
    return NxCompareNoCase(*this, other);
}

void NxLumenString::AssignEscaped(const NxVintraString& bytes) {
    static const char hexDigits[] = "0123456789ABCDEF";
    clear();
    const char* data = bytes.GetData();
    for (uint16_t i = 0; i < bytes.GetLength(); ++i) {
        // Unsigned, because a byte such as 0xE9 could otherwise be negative and index hexDigits
        // out of range.
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == '\\') {
            append("\\\\");
        } else if (byte < 0x20 || byte > 0x7E) {
            push_back('\\');
            push_back(hexDigits[byte >> 4]);
            push_back(hexDigits[byte & 0x0F]);
        } else {
            push_back(static_cast<char>(byte));
        }
    }
}

int NxLumenString::FindNoCase(std::string_view word, int start) const {
    if (start < 0 || start > static_cast<int>(size()))
        return -1;
    const size_t pos = NxFindNoCase(*this, word, static_cast<size_t>(start));
    return pos == npos ? -1 : static_cast<int>(pos);
}

int NxLumenString::FindCommandWord(std::string_view word) const {
    // An empty word would match everywhere without ever moving on.
    if (word.empty())
        return -1;
    static constexpr std::string_view wordBreaks = " =!&|;^~\n";
    for (int pos = FindNoCase(word, 0); pos >= 0;
         pos = FindNoCase(word, pos + static_cast<int>(word.size()))) {
        const size_t after = static_cast<size_t>(pos) + word.size();
        // A match at the very end has no blank or "(" behind it, and no later match can exist, so
        // the search is over.
        if (after >= size())
            return -1;
        if ((*this)[after] != ' ' && (*this)[after] != '(')
            continue;
        // In "xabs(1) abs(2)" the "abs" at 1 follows an x and is passed over; the one at 8 follows
        // a blank and is returned.
        if (pos == 0 || wordBreaks.find((*this)[static_cast<size_t>(pos) - 1]) != std::string_view::npos)
            return pos;
    }
    return -1;
}

void NxLumenString::FormatFixed3() {
    // The number at the start of the text, as atof reads it; no number reads as 0.
    double number = 0;
    NxScan(std::string_view(*this), "%lf", &number);
    // Narrowing to float decides the digits shown: 16777217 comes out as 16777216.000, padded on
    // the right to 20 characters.
    const auto value = static_cast<float>(number);
    Format("%-20.3f", static_cast<double>(value));
}

void NxLumenString::FormatByteSize(uint32_t size) {
    const auto bytes = static_cast<float>(size);
    // Each limit still belongs to the smaller unit: 1024 gives "1024 bytes" and 1048576 gives
    // "1024.00 KB".
    if (size <= 1024)
        Format("%u bytes", size);
    else if (size <= 1048576)
        Format("%.2f KB", static_cast<double>(bytes / 1024.0f));
    else
        Format("%.2f MB", static_cast<double>(bytes / 1048576.0f));
}

void NxLumenString::EnsureDecimalPoint() {
    if (find('.') != npos)
        return;
    const size_t exponent = find_first_of("eE");
    if (exponent == npos)
        append(".0");
    else
        insert(exponent, ".0");
}

void NxLumenString::ReplaceNonAlnum(char replacement) {
    for (char& ch : *this) {
        if (!NxIsAsciiAlnum(ch))
            ch = replacement;
    }
}

void NxLumenString::ReplaceChar(char oldChar, char newChar) {
    std::replace(begin(), end(), oldChar, newChar);
}

void NxLumenString::Trim() {
    const auto first = std::find_if_not(begin(), end(), NxIsSpace);
    // base() gives the position just after the last non-space. When the text is empty or all
    // space, first is end() and last is begin(), so the test below must come before assign.
    const auto last = std::find_if_not(rbegin(), rend(), NxIsSpace).base();
    if (first >= last) {
        clear();
        return;
    }
    assign(first, last);
}

NxLumenString NxLumenString::JoinLines() const {
    NxLumenString joined(*this);
    joined.Replace("\r\n", " ");
    return joined;
}

uint16_t NxLumenString::Hash16() const {
    // Unsigned arithmetic wraps where the signed form would overflow; the low 16 bits agree.
    uint32_t hash = 5381;
    // Bytes are sign-extended whatever the signedness of char, so 0xE9 adds -23. For "a" the step
    // is 5381 * 33 + 97 = 177670, kept as 46598.
    for (char ch : *this)
        hash = (hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch)))) &
               0xFFFFu;
    return static_cast<uint16_t>(hash);
}

bool NxLumenString::ParseCodeLocation(int* blockId, int* flowchartId, int* line) const {
    // The ids are reset before parsing, so a failed call leaves them at -1, while *line keeps its
    // old value.
    if (blockId)
        *blockId = -1;
    if (flowchartId)
        *flowchartId = -1;
    int32_t chart = -1;
    int32_t block = -1;
    int32_t number = 0;
    const size_t dot = find('.');
    if (dot == npos) {
        if (NxScan(c_str(), "%d_%d %d", &chart, &block, &number) != 3)
            return false;
    } else {
        std::string text = *this;
        text[dot] = ' ';
        char name[256] = {};
        if (NxScan(text.c_str(), "&%255s %d %d", name, &block, &number) != 3)
            return false;
        const NxAppCore* app = NxGetAppCore();
        chart = app ? app->FindIncludedSubroutineId(name) : -1;
    }
    if (blockId)
        *blockId = block;
    if (flowchartId)
        *flowchartId = chart;
    if (line)
        *line = number;
    return true;
}

bool NxLumenString::FormatCodeLocation(NxLumenString& text) const {
    const NxAppCore* app = NxGetAppCore();
    return app && app->FormatCodeLocation(*this, text) != 0;
}

bool NxLumenString::ParseChartWord(NxLumenString& name) const {
    if (empty() || front() != '&')
        return false;
    const size_t dot = find('.');
    if (dot == npos) {
        name.clear();
        return false;
    }
    // The leading "&" puts the dot at 1 or later, so dot - 1 cannot wrap. "&Pump.Start" gives
    // "Pump".
    name = substr(1, dot - 1);
    return true;
}
