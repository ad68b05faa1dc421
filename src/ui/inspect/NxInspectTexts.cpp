/*
 * Turns engine replies and raw bytes into display text, and typed string entries back into bytes.
 * The functions keep no state and can be called in any order. FormatStringBytes and
 * FormatByteLines share one rule for control characters, so both show them as dots.
 */
#include "ui/inspect/NxInspectTexts.h"

#include "core/NxNumberText.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>

namespace {

// The longest texts a string value field takes.
constexpr size_t kAsciiEntryLimit = 1024;
// Three characters for each byte, two digits and a blank: 3072 / 3 gives the same 1024 bytes as
// the ASCII limit.
constexpr size_t kHexEntryLimit = 3072;
constexpr int kHandleTextLimit = 1024;

// The cast matters where char is signed: byte 0xE9 would be negative there, count as below 32 and
// become a dot.
char Printable(char byte) {
    return static_cast<unsigned char>(byte) < 32 ? '.' : byte;
}

} // namespace

// Without a hexadecimal or binary flag the reply is returned untouched. With both flags set,
// hexadecimal wins.
NxLumenString FormatIntegerText(const NxLumenString& reply, bool is64, uint32_t format) {
    using namespace NxDisplayFormat;
    if (!(format & (kHexIntegers | kBinaryIntegers)))
        return reply;
    int64_t value = 0;
    if (is64) {
        NxScan(reply.c_str(), "%I64d", &value);
    } else {
        int32_t value32 = 0;
        NxScan(reply.c_str(), "%d", &value32);
        value = value32;
    }
    // The cast to 32 bits drops the sign extension made above, so a reply of "-1" shows as
    // 0xFFFFFFFF.
    if (format & kHexIntegers)
        return is64 ? NxFormat("0x%016I64X", value) : NxFormat("0x%08X", static_cast<uint32_t>(value));
    if (is64) {
        NxLumenString quarters[4];
        FormatBinary64(static_cast<uint64_t>(value), quarters);
        return NxFormat("%s %s %s %s", quarters[0].c_str(), quarters[1].c_str(), quarters[2].c_str(),
                        quarters[3].c_str());
    }
    NxLumenString high, low;
    FormatBinary32(static_cast<uint32_t>(value), high, low);
    return NxFormat("%s %s", high.c_str(), low.c_str());
}

// Strips blanks only; tabs and line ends stay. Text made up of blanks gives an empty string.
NxLumenString TrimRight(const NxLumenString& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == NxLumenString::npos ? NxLumenString() : text.substr(0, end + 1);
}

// In hexadecimal each byte takes three characters, the last one included, so "A" gives "41 " with
// its blank. No byte is replaced in that form, and replaced is set to false.
NxLumenString FormatStringBytes(std::string_view bytes, bool hex, bool* replaced) {
    NxLumenString text;
    bool any = false;
    for (char byte : bytes) {
        if (hex) {
            text += NxFormat("%02X ", static_cast<unsigned char>(byte));
            continue;
        }
        // Compares with the original byte, so a genuine "." does not count as replaced.
        any = any || Printable(byte) != byte;
        text += Printable(byte);
    }
    if (replaced)
        *replaced = any;
    return text;
}

std::vector<NxLumenString> FormatByteLines(std::string_view bytes, bool hex) {
    // The value columns of one, two, three or four bytes, padded to one width.
    static const char* const kHexColumns[] = {"%3d:  %02X               ", "%3d:  %02X  %02X           ",
                                              "%3d:  %02X  %02X  %02X       ",
                                              "%3d:  %02X  %02X  %02X  %02X   "};
    static const char* const kDecimalColumns[] = {"%3d: %3d               ", "%3d: %3d %3d           ",
                                                  "%3d: %3d %3d %3d       ", "%3d: %3d %3d %3d %3d   "};
    std::vector<NxLumenString> lines;
    // Six bytes give two lines, at offsets 0 and 4, the second with two values. Empty input gives
    // no lines.
    for (size_t start = 0; start < bytes.size(); start += 4) {
        const size_t count = std::min<size_t>(4, bytes.size() - start);
        int values[4] = {};
        NxLumenString characters;
        for (size_t i = 0; i < count; ++i) {
            values[i] = static_cast<unsigned char>(bytes[start + i]);
            characters += Printable(bytes[start + i]);
        }
        // Each byte missing from a line is made up by four blanks in its format, which keeps the
        // characters aligned. The call below passes all four values, and the shorter formats
        // ignore the surplus.
        const char* columns = (hex ? kHexColumns : kDecimalColumns)[count - 1];
        NxLumenString line =
            NxFormat(columns, static_cast<int>(start), values[0], values[1], values[2], values[3]);
        line += characters;
        line.append(4 - count, ' ');
        lines.push_back(line);
    }
    return lines;
}

// ASCII text always succeeds and is cut to its own limit; maxBytes applies to hexadecimal only.
// When the hexadecimal text does not read, bytes is left unchanged.
bool ParseStringEntry(const NxLumenString& text, bool hex, int maxBytes, NxLumenString& bytes) {
    if (!hex) {
        bytes = text.substr(0, kAsciiEntryLimit);
        return true;
    }
    const NxLumenString cut = text.substr(0, kHexEntryLimit);
    // The spare byte keeps the buffer from being empty when maxBytes is 0 or less; the parser is
    // told the limit without it.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(maxBytes, 0)) + 1);
    int count = 0;
    if (!ParseHexByteList(cut, buffer.data(), std::max(maxBytes, 0), &count))
        return false;
    bytes.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(count));
    return true;
}

// Any state other than -52 and 1, including 0, reads as "Locked".
const char* HandleStateText(int32_t state) {
    if (state == -52)
        return "Closed";
    return state == 1 ? "Open" : "Locked";
}

// Takes the text up to the first zero byte, within the smaller of length and available: 10 and 4
// search four bytes. A length outside 0 to 1024 gives an empty text, and available must not be
// negative.
NxLumenString HandleValueText(const uint8_t* text, int16_t length, int available) {
    if (length < 0 || length > kHandleTextLimit)
        return {};
    const int limit = std::min<int>(length, available);
    const auto* begin = reinterpret_cast<const char*>(text);
    const auto* end = std::find(begin, begin + limit, '\0');
    return NxLumenString(begin, static_cast<size_t>(end - begin));
}

NxLumenString PointerTargetText(const NxLumenString& answer, bool eventReactionTarget) {
    if (answer.empty() || answer == " NULL")
        return "NULL";
    // The answer loses its last character, or the last two for an event reaction: "abcde" becomes
    // "abcd" or "abc". An answer no longer than the cut gives an empty text.
    const size_t cut = eventReactionTarget ? 2 : 1;
    if (answer.size() <= cut)
        return {};
    return answer.substr(0, answer.size() - cut);
}
