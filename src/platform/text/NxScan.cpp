/*
 * Reads fields out of a text under a scanf-style format and stores them through the caller's
 * pointers. The variadic entry points hand their argument list to ScanChecked, which lets
 * IsValidFormat parse the whole format before a Scanner runs it, so a refused format stores
 * nothing. Run then parses the same directives again and carries one position through the text,
 * which the conversions move forward. The readers of a single number take no format: the
 * hexadecimal ones call the Scanner directly, NxScanDecimal has its own loop, and NxScanFloat
 * tries std::from_chars before it falls back on the Scanner.
 */
#include "platform/text/NxScan.h"

#include "platform/text/NxNoCase.h"

#include <bitset>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// For integers Default and Long both store 32 bits; for floats they differ, Default storing a
// float and Long a double.
enum class ArgSize { Default, Char, Short, Long, Int64, LongDouble };

// One parsed conversion. A width of 0 leaves numbers and suppressed strings unbounded, but means
// one byte for 'c'.
struct Directive {
    bool suppress = false;
    size_t width = 0; // 0: none
    ArgSize size = ArgSize::Default;
    char type = 0;
    std::bitset<256> set; // the bytes a %[ accepts
};

// strchr also finds the terminating zero, so a zero type would match here and in IsFloatType;
// ParseDirective returns before it asks either one.
bool IsIntegerType(char t) {
    return std::strchr("diuoxX", t) != nullptr;
}
bool IsFloatType(char t) {
    return std::strchr("eEfgG", t) != nullptr;
}

// Longer prefixes are tested before the single letters they begin with: in "lld" both l's must go,
// or the second would be taken as the type.
void ParseSize(const char*& p, ArgSize& size) {
    const std::string_view rest(p);
    if (rest.starts_with("I64") || rest.starts_with("ll")) {
        size = ArgSize::Int64;
        p += rest[0] == 'I' ? 3 : 2;
    } else if (rest.starts_with("I32")) {
        size = ArgSize::Long;
        p += 3;
    } else if (rest.starts_with("hh")) {
        size = ArgSize::Char;
        p += 2;
    } else if (*p == 'h') {
        size = ArgSize::Short;
        ++p;
    } else if (*p == 'l') {
        size = ArgSize::Long;
        ++p;
    } else if (*p == 'L') {
        size = ArgSize::LongDouble;
        ++p;
    } else if (*p == 'I' || *p == 'z' || *p == 'j' || *p == 't') {
        size = ArgSize::Int64; // pointer-sized
        ++p;
    }
}

// The set of a %[ conversion, p just after the '['; false when the set has no closing ']'.
bool ParseSet(const char*& p, std::bitset<256>& set) {
    bool negate = false;
    if (*p == '^') {
        negate = true;
        ++p;
    }
    // A ']' in first place, also after '^', is a member of the set and does not close it: "[]x]"
    // accepts ']' and 'x'.
    const char* first = p;
    for (; *p && (*p != ']' || p == first); ++p) {
        const auto low = static_cast<unsigned char>(*p);
        // A '-' makes a range only between two members; just before the closing ']' it stands for
        // itself. The ends may come in either order: "z-a" sets the same bits as "a-z".
        if (p[1] == '-' && p[2] && p[2] != ']') {
            const auto high = static_cast<unsigned char>(p[2]);
            for (unsigned c = std::min(low, high); c <= std::max(low, high); ++c)
                set.set(c);
            // Stops on the last byte of the range; the loop's own step then passes it.
            p += 2;
        } else {
            set.set(low);
        }
    }
    if (*p != ']')
        return false;
    ++p;
    if (negate)
        set.flip();
    return true;
}

// Parses the directive after a '%'; false for a conversion this helper does not read.
bool ParseDirective(const char*& p, Directive& d) {
    if (*p == '*') {
        d.suppress = true;
        ++p;
    }
    while (*p >= '0' && *p <= '9') {
        // The width stops growing at nine significant digits, so it cannot overflow; further
        // digits are still consumed.
        if (d.width < 100000000)
            d.width = d.width * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    ParseSize(p, d.size);
    d.type = *p;
    // The format ended inside the directive, as in "%5". Stepping on would leave the string.
    if (d.type == '\0')
        return false;
    ++p;
    if (d.type == '[' && !ParseSet(p, d.set))
        return false;
    if (d.type == '%')
        return true;
    if (IsIntegerType(d.type) || d.type == 'n')
        return d.size != ArgSize::LongDouble;
    if (IsFloatType(d.type))
        return d.size != ArgSize::Int64;
    if (d.type == 'c' || d.type == 's' || d.type == '[') {
        if (d.size != ArgSize::Default && d.size != ArgSize::Short)
            return false; // wide characters
        // An unbounded string read would overrun the caller's buffer.
        return d.type == 'c' || d.suppress || d.width > 0;
    }
    return false;
}

// Uses the same parser as Run, so both agree on where a directive ends.
bool IsValidFormat(const char* fmt) {
    for (const char* p = fmt; *p;) {
        if (*p++ != '%')
            continue;
        Directive d;
        if (!ParseDirective(p, d))
            return false;
    }
    return true;
}

// The list comes by reference so that each va_arg moves the caller's list on to the next target.
// The casts keep the low bits: -1 arrives as 64 one bits and is stored in 32 bits as 0xFFFFFFFF,
// which an int32_t reads as -1.
void StoreInteger(va_list& ap, ArgSize size, uint64_t value) {
    switch (size) {
    case ArgSize::Char:
        *va_arg(ap, uint8_t*) = static_cast<uint8_t>(value);
        break;
    case ArgSize::Short:
        *va_arg(ap, uint16_t*) = static_cast<uint16_t>(value);
        break;
    case ArgSize::Int64:
        *va_arg(ap, uint64_t*) = value;
        break;
    default:
        *va_arg(ap, uint32_t*) = static_cast<uint32_t>(value);
        break;
    }
}

// Holds a view of the text, which must outlive it, and the position of the next unread byte.
// ReadInteger and ReadFloat work on a local index and set m_pos only on success, so a failed
// number consumes nothing but the white space before it.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    int Run(const char* fmt, va_list& ap);
    // One conversion of the type after white space, as Run makes it.
    bool ScanInteger(char type, uint64_t& value) {
        Directive d;
        d.type = type;
        SkipSpace();
        return !AtEnd() && ReadInteger(d, value);
    }
    bool ScanFloat(double& value) {
        Directive d;
        d.type = 'f';
        SkipSpace();
        return !AtEnd() && ReadFloat(d, value);
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipSpace() {
        while (!AtEnd() && NxIsSpace(m_text[m_pos]))
            ++m_pos;
    }
    // The end of a field of at most width characters (0: unbounded) starting here.
    size_t FieldEnd(size_t width) const {
        // Comparing with what is left, instead of adding first, keeps a huge width from wrapping.
        // With 10 bytes and m_pos at 4, width 3 ends at 7 and width 9 at 10.
        return width == 0 || width > m_text.size() - m_pos ? m_text.size() : m_pos + width;
    }
    bool ReadInteger(const Directive& d, uint64_t& value);
    bool ReadFloat(const Directive& d, double& value);

    std::string_view m_text;
    size_t m_pos = 0;
};

// A digit too large for the base ends the number as a letter would: '8' gives -1 in base 8.
int DigitValue(char c, int base) {
    const int v = NxHexDigitValue(c);
    return v < base ? v : -1;
}

bool Scanner::ReadInteger(const Directive& d, uint64_t& value) {
    const size_t end = FieldEnd(d.width);
    size_t p = m_pos;
    bool negative = false;
    if (p < end && (m_text[p] == '+' || m_text[p] == '-')) {
        negative = m_text[p] == '-';
        ++p;
    }
    // Base 0 stands for 'i' and is settled by the prefix: "0x1F" gives 31, "017" gives 15 and "17"
    // gives 17.
    int base = d.type == 'd' || d.type == 'u' ? 10 : d.type == 'o' ? 8 : d.type == 'i' ? 0 : 16;
    bool digits = false;
    // Both bytes of the prefix must lie inside the field: "%1x" on "0x5" reads just the '0'. The
    // OR with 0x20 lets 'X' match as 'x' does.
    if ((base == 16 || base == 0) && p + 1 < end && m_text[p] == '0' && (m_text[p + 1] | 0x20) == 'x') {
        base = 16;
        digits = true; // "0x" alone reads as 0
        p += 2;
    } else if (base == 0) {
        base = p < end && m_text[p] == '0' ? 8 : 10;
    }
    value = 0;
    for (; p < end && DigitValue(m_text[p], base) >= 0; ++p) {
        // Unsigned arithmetic wraps modulo 2^64 and StoreInteger cuts further: "4294967297" stored
        // in 32 bits is 1.
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(m_text[p], base));
        digits = true;
    }
    if (!digits)
        return false;
    if (negative)
        value = 0 - value;
    m_pos = p;
    return true;
}

// Collects the number in a form std::from_chars takes, so a leading '+', which that function
// refuses, is left out. Words such as "inf" and "nan" fail here for want of a digit.
bool Scanner::ReadFloat(const Directive& d, double& value) {
    const size_t end = FieldEnd(d.width);
    size_t p = m_pos;
    std::string number;
    if (p < end && (m_text[p] == '+' || m_text[p] == '-')) {
        if (m_text[p] == '-')
            number += '-';
        ++p;
    }
    int mantissaDigits = 0;
    int scale = 0; // decimal exponent of the mantissa's leading digit, to tell overflow from underflow
    bool leading = true;
    bool point = false;
    for (; p < end; ++p) {
        const char c = m_text[p];
        if (NxIsAsciiDigit(c)) {
            ++mantissaDigits;
            if (c != '0')
                leading = false;
            // "123.4" ends with scale 3; "0.001" ends with -2, for the two zeros between the point
            // and the 1.
            if (!leading && !point)
                ++scale;
            if (leading && point)
                --scale;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    if (mantissaDigits == 0)
        return false;
    if (p < end && (m_text[p] | 0x20) == 'e') {
        // The exponent mark and its sign are taken even when no digit follows them.
        std::string exponent = "e";
        ++p;
        if (p < end && (m_text[p] == '+' || m_text[p] == '-'))
            exponent += m_text[p++];
        const bool negativeExponent = exponent.back() == '-';
        const size_t digitsStart = p;
        int exponentValue = 0;
        for (; p < end && NxIsAsciiDigit(m_text[p]); ++p) {
            exponent += m_text[p];
            // Keeps the value below 1000000, so a long exponent cannot overflow the int.
            if (exponentValue < 100000)
                exponentValue = exponentValue * 10 + (m_text[p] - '0');
        }
        // Without digits the mark is consumed but kept out of the number: "2e+x" reads 2 and
        // leaves "x".
        if (p > digitsStart) {
            number += exponent;
            scale += negativeExponent ? -exponentValue : exponentValue;
        }
    }
    m_pos = p;
    const bool isFloat = d.size != ArgSize::Long && d.size != ArgSize::LongDouble;
    const char* first = number.data();
    const char* last = first + number.size();
    std::from_chars_result result{};
    // A float target is parsed as a float at once, since going through double could round twice.
    // Widening the result to double loses nothing.
    if (isFloat) {
        float f = 0;
        result = std::from_chars(first, last, f);
        value = f;
    } else {
        result = std::from_chars(first, last, value);
    }
    // The error does not tell which way the number went, so scale decides: "1e400" has 401 and
    // becomes infinity, "1e-400" has -399 and becomes 0. The sign is kept.
    if (result.ec == std::errc::result_out_of_range) {
        const double magnitude = scale > 0 ? HUGE_VAL : 0.0;
        value = number[0] == '-' ? -magnitude : magnitude;
    }
    return true;
}

// Walks format and text side by side and stops at the first mismatch with the count stored so far.
// The format must have passed IsValidFormat, since the result of ParseDirective is not looked at
// here.
int Scanner::Run(const char* fmt, va_list& ap) {
    int assigned = 0;
    // Set by suppressed conversions too: "%*d %d" on "5" gives 0, not EOF.
    bool converted = false;
    // The input ended: before any conversion that is the end-of-input result.
    auto inputFailure = [&] { return assigned > 0 || converted ? assigned : EOF; };
    for (const char* p = fmt; *p;) {
        if (NxIsSpace(*p)) {
            while (NxIsSpace(*p))
                ++p;
            SkipSpace();
            continue;
        }
        if (*p != '%') {
            if (AtEnd())
                return inputFailure();
            if (m_text[m_pos] != *p)
                return assigned;
            ++m_pos;
            ++p;
            continue;
        }
        ++p;
        Directive d;
        ParseDirective(p, d); // checked by IsValidFormat
        // This conversion takes no input, so it comes before the end test and still stores when
        // the text is used up. It does not add to the count.
        if (d.type == 'n') {
            if (!d.suppress)
                StoreInteger(ap, d.size, m_pos);
            continue;
        }
        // For 'c' and '[' white space is data like any other byte.
        if (d.type != 'c' && d.type != '[')
            SkipSpace();
        if (AtEnd())
            return inputFailure();
        if (d.type == '%') {
            if (m_text[m_pos] != '%')
                return assigned;
            ++m_pos;
            continue;
        }
        if (IsIntegerType(d.type)) {
            uint64_t value = 0;
            if (!ReadInteger(d, value))
                return assigned;
            if (!d.suppress)
                StoreInteger(ap, d.size, value);
        } else if (IsFloatType(d.type)) {
            double value = 0;
            if (!ReadFloat(d, value))
                return assigned;
            if (!d.suppress) {
                if (d.size == ArgSize::Long || d.size == ArgSize::LongDouble)
                    *va_arg(ap, double*) = value;
                else
                    *va_arg(ap, float*) = static_cast<float>(value);
            }
        } else {
            // c, s and [: runs of bytes.
            const size_t end = FieldEnd(d.type == 'c' && d.width == 0 ? 1 : d.width);
            const size_t start = m_pos;
            // For 's' the white space is gone and text remains, so at least one byte matches; a
            // '[' can match nothing and needs its own test.
            if (d.type == 's') {
                while (m_pos < end && !NxIsSpace(m_text[m_pos]))
                    ++m_pos;
            } else if (d.type == '[') {
                while (m_pos < end && d.set.test(static_cast<unsigned char>(m_text[m_pos])))
                    ++m_pos;
                if (m_pos == start)
                    return assigned;
            } else {
                m_pos = end;
            }
            if (!d.suppress) {
                char* target = va_arg(ap, char*);
                std::memcpy(target, m_text.data() + start, m_pos - start);
                if (d.type != 'c')
                    target[m_pos - start] = '\0';
            }
        }
        converted = true;
        if (!d.suppress)
            ++assigned;
    }
    return assigned;
}

// Where assertions are compiled in, a null or refused format stops the program; otherwise the call
// gives 0.
int ScanChecked(std::string_view text, const char* fmt, va_list& ap) {
    const bool valid = fmt && IsValidFormat(fmt);
    assert(valid && "NxScan: unsupported or unbounded conversion");
    if (!valid)
        return 0;
    return Scanner(text).Run(fmt, ap);
}

} // namespace

// A null text reads as an empty one, so "%d" gives -1.
int NxScan(const char* text, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int result = ScanChecked(text ? std::string_view(text) : std::string_view(), fmt, ap);
    va_end(ap);
    return result;
}

int NxScan(std::string_view text, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int result = ScanChecked(text, fmt, ap);
    va_end(ap);
    return result;
}

// Where va_list is an array type, the parameter is only a pointer and cannot bind to the reference
// ScanChecked takes; the copy is a real va_list.
int NxVScan(std::string_view text, const char* fmt, va_list ap) {
    va_list args;
    va_copy(args, ap);
    const int result = ScanChecked(text, fmt, args);
    va_end(args);
    return result;
}

bool NxScanDecimal(std::string_view text, int32_t& value) {
    // "%d" as the scanner reads it: white space, a sign, decimal digits, wrapping to 32 bits.
    size_t p = 0;
    while (p < text.size() && NxIsSpace(text[p]))
        ++p;
    const bool negative = p < text.size() && text[p] == '-';
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    const size_t digits = p;
    uint32_t read = 0;
    for (; p < text.size() && NxIsAsciiDigit(text[p]); ++p)
        read = read * 10 + static_cast<uint32_t>(text[p] - '0');
    // Blank text or a lone sign has no digit, and value stays as it was.
    if (p == digits)
        return false;
    // "-5" wraps to 4294967291, which casts to -5; "4294967295" casts to -1.
    value = static_cast<int32_t>(negative ? 0 - read : read);
    return true;
}

// Reads to 64 bits and keeps the low 32: "1FFFFFFFF" gives 0xFFFFFFFF.
bool NxScanHex(std::string_view text, uint32_t& value) {
    uint64_t read = 0;
    if (!Scanner(text).ScanInteger('x', read))
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

bool NxScanHex64(std::string_view text, uint64_t& value) {
    return Scanner(text).ScanInteger('x', value);
}

bool NxScanFloat(std::string_view text, float& value) {
    // The common case straight through the float reader: a number that fits a float. The
    // reader's grammar after the sign (digits with one point, then an exponent whose mark is
    // left when no digit follows it) is the scanner's; the other cases take the scanner.
    size_t start = 0;
    while (start < text.size() && NxIsSpace(text[start]))
        ++start;
    size_t mantissa = start;
    if (mantissa < text.size() && (text[mantissa] == '+' || text[mantissa] == '-'))
        ++mantissa;
    if (start < text.size() && text[start] == '+')
        start = mantissa; // the float reader takes no '+'
    // Keeps "inf" and "nan" from std::from_chars, which would accept them where the scanner does
    // not.
    if (mantissa < text.size() && (NxIsAsciiDigit(text[mantissa]) || text[mantissa] == '.')) {
        float read = 0;
        const std::from_chars_result result =
            std::from_chars(text.data() + start, text.data() + text.size(), read);
        // A number out of float range, such as "1e39", goes on to the scanner, which starts over
        // at the beginning of the text and gives infinity.
        if (result.ec == std::errc()) {
            value = read;
            return true;
        }
    }
    double read = 0;
    if (!Scanner(text).ScanFloat(read))
        return false;
    value = static_cast<float>(read);
    return true;
}
