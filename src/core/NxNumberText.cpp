#include "core/NxNumberText.h"

#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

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
    const size_t first = text.find_first_not_of("0x");
    return first == NxLumenString::npos ? NxLumenString("0") : NxLumenString(text.substr(first));
}

} // namespace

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
            const bool afterDigit = IsDigit(previous) || (previous == '.' && IsDigit(beforePrevious));
            if (exponent || !afterDigit)
                return false;
            exponent = true;
            continue;
        }
        if ((ch == '-' || ch == '+') && (mode == NxSignedDecimal || mode == NxFloatText)) {
            const bool placed = index == 0 || previous == 'e' || previous == 'E';
            int& count = ch == '-' ? minus : plus;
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
    const auto value = static_cast<int32_t>(bits);
    return value >= low && value <= high;
}
