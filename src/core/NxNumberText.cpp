/*
 * Checks number text against a notation and an inclusive range, and converts between numbers,
 * binary digits and hex byte lists. Each range check trims a copy, lets IsValidNumberText judge
 * the characters, scans the value and compares it with the bounds. All but the float check also
 * format the value back and compare the texts, which rejects numbers too large for the type.
 * Nothing is kept between calls.
 */
#include "core/NxNumberText.h"

#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(char ch) {
    return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

NxLumenString Trimmed(const NxLumenString& text) {
    NxLumenString copy = text;
    copy.Trim();
    return copy;
}

// The lower-case text without its leading '0' and 'x' characters; "0" when nothing is left.
NxLumenString HexDigitsOf(NxLumenString text) {
    text.MakeLower();
    // The search takes "0x" as a set of characters, which leaves the spelling "%lx" produces:
    // "0x001F" becomes "1f" and "000" becomes "0".
    const size_t first = text.find_first_not_of("0x");
    return first == NxLumenString::npos ? NxLumenString("0") : NxLumenString(text.substr(first));
}

} // namespace

// Makes one pass in which each character must be allowed by the mode at its place, judged from the
// one or two characters before it. At least one digit must appear, so "-" and "." alone fail.
bool IsValidNumberText(const NxLumenString& text, int mode) {
    const NxLumenString number = Trimmed(text);
    if (number.empty())
        return false;
    int minus = 0;
    int plus = 0;
    bool point = false;
    bool exponent = false;
    bool hexMark = false;
    bool digit = false;
    for (size_t index = 0; index < number.size(); ++index) {
        const char ch = number[index];
        const char previous = index > 0 ? number[index - 1] : '\0';
        const char beforePrevious = index > 1 ? number[index - 2] : '\0';
        if (IsDigit(ch) || (mode == NxHexadecimal && IsHexDigit(ch))) {
            digit = true;
            continue;
        }
        if ((ch == 'x' || ch == 'X') && mode == NxHexadecimal) {
            if (hexMark || index != 1 || previous != '0')
                return false;
            hexMark = true;
            continue;
        }
        if ((ch == 'e' || ch == 'E') && mode == NxFloatText) {
            // "1.e5" and ".5e3" pass this test, ".e5" does not.
            const bool afterDigit = IsDigit(previous) || (previous == '.' && IsDigit(beforePrevious));
            if (exponent || !afterDigit)
                return false;
            exponent = true;
            continue;
        }
        if ((ch == '-' || ch == '+') && (mode == NxSignedDecimal || mode == NxFloatText)) {
            const bool placed = index == 0 || previous == 'e' || previous == 'E';
            int& count = ch == '-' ? minus : plus;
            // A float may have the same sign twice, in front and after the exponent mark, as in
            // "-1e-5"; a signed integer has room only for the one in front.
            if (!placed || ++count > (mode == NxSignedDecimal ? 1 : 2))
                return false;
            continue;
        }
        if (ch == '.' && mode == NxFloatText) {
            if (point || exponent)
                return false;
            point = true;
            continue;
        }
        return false;
    }
    return digit;
}

bool IsIntegerTextInRange(const NxLumenString& text, int32_t low, int32_t high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxSignedDecimal))
        return false;
    int32_t value = 0;
    // Formatting the value back must reproduce the text. A number beyond 32 bits cannot do that,
    // and neither can "007" or "+5", so these are refused as well.
    if (NxScan(number.c_str(), "%ld", &value) != 1 || NxFormat("%ld", value) != number)
        return false;
    return value >= low && value <= high;
}

bool IsHex32TextInRange(const NxLumenString& text, int32_t low, int32_t high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxHexadecimal))
        return false;
    uint32_t bits = 0;
    if (NxScan(number.c_str(), "%lx", &bits) != 1 || NxFormat("%lx", bits) != HexDigitsOf(number))
        return false;
    // The bits are taken as signed before the range test: "FFFFFFFF" counts as -1, so low and high
    // are signed bounds too.
    const auto value = static_cast<int32_t>(bits);
    return value >= low && value <= high;
}

bool IsFloatTextInRange(const NxLumenString& text, float low, float high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxFloatText))
        return false;
    // The texts are not compared here, because one float has many spellings, such as "1.5" and
    // "1.50".
    float value = 0;
    NxScan(number.c_str(), "%g", &value);
    return value >= low && value <= high;
}

bool IsInt64TextInRange(const NxLumenString& text, int64_t low, int64_t high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxSignedDecimal))
        return false;
    int64_t value = 0;
    if (NxScan(number.c_str(), "%I64d", &value) != 1 || NxFormat("%I64d", value) != number)
        return false;
    return value >= low && value <= high;
}

bool IsHex64TextInRange(const NxLumenString& text, int64_t low, int64_t high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxHexadecimal))
        return false;
    uint64_t bits = 0;
    if (NxScan(number.c_str(), "%I64x", &bits) != 1 || NxFormat("%I64x", bits) != HexDigitsOf(number))
        return false;
    const auto value = static_cast<int64_t>(bits);
    return value >= low && value <= high;
}

bool IsUnsignedTextInRange(const NxLumenString& text, uint32_t low, uint32_t high) {
    const NxLumenString number = Trimmed(text);
    // This mode allows no sign, so "-1" fails here before a scan could turn it into a large value.
    if (!IsValidNumberText(number, NxUnsignedDecimal))
        return false;
    uint32_t value = 0;
    if (NxScan(number.c_str(), "%lu", &value) != 1 || NxFormat("%lu", value) != number)
        return false;
    return value >= low && value <= high;
}

bool IsUnsignedHexTextInRange(const NxLumenString& text, uint32_t low, uint32_t high) {
    const NxLumenString number = Trimmed(text);
    if (!IsValidNumberText(number, NxHexadecimal))
        return false;
    uint32_t value = 0;
    if (NxScan(number.c_str(), "%lx", &value) != 1 || NxFormat("%lx", value) != HexDigitsOf(number))
        return false;
    // The value stays unsigned: "FFFFFFFF" is 4294967295 here, not -1 as in IsHex32TextInRange.
    return value >= low && value <= high;
}

namespace {

// The text without its blanks and tabs.
std::string WithoutBlanks(const NxLumenString& text) {
    std::string digits;
    for (char ch : text)
        if (ch != ' ' && ch != '\t')
            digits += ch;
    return digits;
}

// Eight binary digits per byte of the group, a blank between bytes.
NxLumenString BinaryGroup(uint64_t value, int highestBit) {
    NxLumenString text;
    // Takes sixteen bits from highestBit down, with the blank after the eighth: value 5 from bit
    // 15 gives "00000000 00000101".
    for (int bit = highestBit; bit > highestBit - 16; --bit) {
        text += ((value >> bit) & 1) ? '1' : '0';
        if (bit == highestBit - 7)
            text += ' ';
    }
    return text;
}

} // namespace

bool BinaryTextToDecimal32(NxLumenString& text) {
    const std::string digits = WithoutBlanks(text);
    if (digits.size() > 32)
        return false;
    uint32_t value = 0;
    for (char ch : digits) {
        if (ch != '0' && ch != '1')
            return false;
        value = (value << 1) | (ch == '1' ? 1u : 0u);
    }
    // The first of 32 digits is the sign bit, so 32 ones give "-1"; "1010 0001" gives "161" and a
    // text without digits gives "0". A refused text is left unchanged.
    text = NxFormat("%d", static_cast<int32_t>(value));
    return true;
}

bool BinaryTextToDecimal64(NxLumenString& text) {
    const std::string digits = WithoutBlanks(text);
    if (digits.size() > 64)
        return false;
    uint64_t value = 0;
    for (char ch : digits)
        value = (value << 1) | (ch == '1' ? 1u : 0u);
    text = NxFormat("%I64d", static_cast<int64_t>(value));
    return true;
}

void FormatBinary32(uint32_t value, NxLumenString& high, NxLumenString& low) {
    high = BinaryGroup(value, 31);
    low = BinaryGroup(value, 15);
}

void FormatBinary64(uint64_t value, NxLumenString texts[4]) {
    // The groups run from bits 63 to 48 in texts[0] down to bits 15 to 0 in texts[3].
    for (int group = 0; group < 4; ++group)
        texts[group] = BinaryGroup(value, 63 - 16 * group);
}

// bytes needs room for maxCount + 1 entries, because a zero follows the last byte. Reading stops
// at maxCount without looking at the rest; a bad piece ends it with false, and the bytes before it
// stay stored and counted. "0A ff" stores 0A, FF and 0 with a count of 2.
bool ParseHexByteList(const NxLumenString& text, uint8_t* bytes, int maxCount, int* count) {
    *count = 0;
    size_t start = 0;
    bool parsed = true;
    while (*count < maxCount) {
        start = text.find_first_not_of(" \t", start);
        if (start == NxLumenString::npos)
            break;
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        const NxLumenString piece(text.substr(start, end - start));
        start = end;
        uint32_t value = 0;
        char after = 0;
        // The extra %c catches a second character that is no hex digit: "1g" reads two items
        // instead of one and is refused.
        if (piece.size() != 2 || NxScan(piece.c_str(), "%x%c", &value, &after) != 1) {
            parsed = false;
            break;
        }
        bytes[(*count)++] = static_cast<uint8_t>(value);
    }
    bytes[*count] = 0;
    return parsed;
}

bool IsFiniteFloatBits(uint32_t bits) {
    // An exponent field of all ones means infinity or NaN: 0x7F800000 gives false, 0x3F800000
    // (1.0) gives true.
    return (bits & 0x7F800000u) != 0x7F800000u;
}
