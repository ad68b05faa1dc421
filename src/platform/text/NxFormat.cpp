#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

enum class ArgSize { Default, Char, Short, Int64 };

struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    ArgSize size = ArgSize::Default;
    bool wide = false; // 'l' or 'w': wide on c and s
    char type = 0;
};

// A width or precision written in the format; kept far from overflow.
int ReadNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < INT_MAX / 10 - 10)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// True when the format continues with the two or three characters of a length word; the format
// is read no further than its end.
bool Continues(const char* p, std::string_view word) {
    for (char ch : word) {
        if (*p++ != ch)
            return false;
    }
    return true;
}

void ParseLength(const char*& p, Conversion& c) {
    if (Continues(p, "I64")) {
        c.size = ArgSize::Int64;
        p += 3;
    } else if (Continues(p, "I32")) {
        p += 3;
    } else if (Continues(p, "hh")) {
        c.size = ArgSize::Char;
        p += 2;
    } else if (Continues(p, "ll")) {
        c.size = ArgSize::Int64;
        p += 2;
    } else if (*p == 'I' || *p == 'z' || *p == 'j' || *p == 't') {
        c.size = ArgSize::Int64; // pointer-sized
        ++p;
    } else if (*p == 'h') {
        c.size = ArgSize::Short;
        ++p;
    } else if (*p == 'l' || *p == 'w') {
        c.wide = true; // long is 32 bits: only c and s change meaning
        ++p;
    } else if (*p == 'L') {
        ++p; // long double is double there
    }
}

// Parses the conversion that follows a '%', taking '*' widths and precisions from ap. Returns
// the position after it, or nullptr when the format ends inside it.
const char* ParseConversion(const char* p, Conversion& c, va_list& ap) {
    for (;; ++p) {
        if (*p == '-')
            c.left = true;
        else if (*p == '+')
            c.plus = true;
        else if (*p == ' ')
            c.space = true;
        else if (*p == '#')
            c.alt = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    if (*p == '*') {
        c.width = va_arg(ap, int);
        if (c.width < 0) {
            c.left = true;
            c.width = c.width == INT_MIN ? INT_MAX : -c.width;
        }
        ++p;
    } else if (*p >= '0' && *p <= '9') {
        c.width = ReadNumber(p);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            c.precision = va_arg(ap, int);
            if (c.precision < 0)
                c.precision = -1;
            ++p;
        } else {
            c.precision = ReadNumber(p);
        }
    }
    ParseLength(p, c);
    if (*p == '\0')
        return nullptr;
    c.type = *p;
    return p + 1;
}

template <typename T> std::string CFormat(const std::string& spec, T value) {
    const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (length <= 0)
        return {};
    std::string out(static_cast<size_t>(length), '\0');
    std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
    return out;
}

// The conversion as a C library spec, with the given flags, width, precision, length and type.
std::string NormalSpec(const Conversion& c, bool withWidth, const char* length, char type) {
    std::string spec = "%";
    if (c.left)
        spec += '-';
    if (c.plus)
        spec += '+';
    if (c.space)
        spec += ' ';
    if (c.alt)
        spec += '#';
    if (c.zero)
        spec += '0';
    if (withWidth && c.width >= 0)
        spec += std::to_string(c.width);
    if (c.precision >= 0)
        spec += '.' + std::to_string(c.precision);
    spec += length;
    spec += type;
    return spec;
}

void AppendPadded(std::string& out, const Conversion& c, std::string_view prefix, std::string_view body,
                  bool zeroAllowed) {
    const size_t length = prefix.size() + body.size();
    const size_t fill = c.width > 0 && static_cast<size_t>(c.width) > length ? c.width - length : 0;
    if (fill == 0) {
        out.append(prefix).append(body);
    } else if (c.left) {
        out.append(prefix).append(body).append(fill, ' ');
    } else if (c.zero && zeroAllowed) {
        out.append(prefix).append(fill, '0').append(body);
    } else {
        out.append(fill, ' ').append(prefix).append(body);
    }
}

// Integers are laid out here rather than by the C library: these conversions make up most of
// the generated controller code, and the C rules for them (the same on every runtime) are short.
void AppendInteger(std::string& out, const Conversion& c, va_list& ap) {
    const bool isSigned = c.type == 'd' || c.type == 'i';
    unsigned long long magnitude = 0;
    bool negative = false;
    if (isSigned) {
        long long value = 0;
        switch (c.size) {
        case ArgSize::Char:
            value = static_cast<signed char>(va_arg(ap, int));
            break;
        case ArgSize::Short:
            value = static_cast<short>(va_arg(ap, int));
            break;
        case ArgSize::Default:
            value = va_arg(ap, int);
            break;
        case ArgSize::Int64:
            value = va_arg(ap, long long);
            break;
        }
        negative = value < 0;
        magnitude =
            negative ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    } else {
        switch (c.size) {
        case ArgSize::Char:
            magnitude = static_cast<unsigned char>(va_arg(ap, unsigned));
            break;
        case ArgSize::Short:
            magnitude = static_cast<unsigned short>(va_arg(ap, unsigned));
            break;
        case ArgSize::Default:
            magnitude = va_arg(ap, unsigned);
            break;
        case ArgSize::Int64:
            magnitude = va_arg(ap, unsigned long long);
            break;
        }
    }

    const unsigned base = c.type == 'o' ? 8 : (c.type == 'x' || c.type == 'X') ? 16 : 10;
    const char* digitChars = c.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[24]; // 22 octal digits at most
    char* const end = buffer + sizeof buffer;
    char* first = end;
    for (unsigned long long rest = magnitude; rest != 0; rest /= base)
        *--first = digitChars[rest % base];
    const std::string_view digits(first, static_cast<size_t>(end - first));
    // No precision means at least one digit; a precision of 0 prints nothing for 0.
    const size_t minimumDigits = c.precision < 0 ? 1 : static_cast<size_t>(c.precision);
    size_t leadingZeros = minimumDigits > digits.size() ? minimumDigits - digits.size() : 0;
    // '#' makes an octal number start with 0.
    if (c.alt && c.type == 'o' && leadingZeros == 0)
        leadingZeros = 1;

    std::string_view prefix;
    if (isSigned)
        prefix = negative ? "-" : c.plus ? "+" : c.space ? " " : "";
    else if (c.alt && magnitude != 0 && base == 16)
        prefix = c.type == 'X' ? "0X" : "0x";
    const size_t length = prefix.size() + leadingZeros + digits.size();
    const size_t fill = c.width > 0 && static_cast<size_t>(c.width) > length ? c.width - length : 0;
    // The '0' flag pads after the sign, and only when no precision is given.
    const bool zeroFill = c.zero && !c.left && c.precision < 0;
    if (!c.left && !zeroFill)
        out.append(fill, ' ');
    out.append(prefix);
    out.append(leadingZeros + (zeroFill ? fill : 0), '0');
    out.append(digits);
    if (c.left)
        out.append(fill, ' ');
}

// A finite non-negative value as 17 significant decimal digits d0 d1 ... d16 standing for
// d0.d1...d16 x 10^exponent (zero: all zeros, exponent 0).
struct Decimal {
    static constexpr size_t kDigits = 17;
    char buffer[kDigits];
    int exponent = 0;
    std::string_view digits() const { return {buffer, kDigits}; }
};

Decimal ToDecimal(double magnitude) {
    // The exact value correctly rounded to 17 digits, as "%.16e" gives it: "d.ddddddddddddddddde+XX".
    char text[40];
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                    static_cast<int>(Decimal::kDigits) - 1)
                          .ptr;
    Decimal d;
    d.buffer[0] = text[0];
    std::memcpy(d.buffer + 1, text + 2, Decimal::kDigits - 1);
    const char* exponent = text + Decimal::kDigits + 3; // after the digits, the point, the e and the sign
    std::from_chars(exponent, end, d.exponent);
    if (exponent[-1] == '-')
        d.exponent = -d.exponent;
    if (magnitude == 0)
        d.exponent = 0;
    return d;
}

// The first count digits of d, rounded half away from zero on the digits that follow. A carry
// out of the first digit sets carry; the digits are then all zeros.
std::string KeepDigits(const Decimal& d, int count, bool& carry) {
    carry = false;
    if (count < 0)
        return {};
    const size_t n = static_cast<size_t>(count);
    const std::string_view digits = d.digits();
    if (n >= digits.size())
        return std::string(digits).append(n - digits.size(), '0');
    std::string kept(digits.substr(0, n));
    if (digits[n] < '5')
        return kept;
    for (size_t i = n; i-- > 0;) {
        if (kept[i] != '9') {
            ++kept[i];
            return kept;
        }
        kept[i] = '0';
    }
    carry = true;
    return kept;
}

// "e+000": the exponent with its sign and at least three digits (a double's exponent never needs four).
void AppendExponentText(std::string& out, int exponent, bool upper) {
    const int magnitude = std::abs(exponent);
    const char text[5] = {
        upper ? 'E' : 'e', exponent < 0 ? '-' : '+', static_cast<char>('0' + magnitude / 100 % 10),
        static_cast<char>('0' + magnitude / 10 % 10), static_cast<char>('0' + magnitude % 10)};
    out.append(text, sizeof text);
}

// digits stand for the positions high down to -fraction (any missing high positions are zero).
std::string LayoutFixed(const std::string& digits, int high, int fraction, bool point) {
    std::string out;
    std::string fractionDigits;
    if (high >= 0) {
        out = digits.substr(0, static_cast<size_t>(high) + 1);
        fractionDigits = digits.substr(static_cast<size_t>(high) + 1);
    } else {
        out = "0";
        fractionDigits = std::string(static_cast<size_t>(-high - 1), '0') + digits;
    }
    if (fraction > 0 || point)
        out += '.' + fractionDigits;
    return out;
}

void StripTrailingZeros(std::string& mantissa) {
    const size_t dot = mantissa.find('.');
    if (dot == std::string::npos)
        return;
    size_t end = mantissa.find_last_not_of('0');
    if (end == dot)
        --end;
    mantissa.erase(end + 1);
}

std::string FormatFixed(const Decimal& d, int precision, bool alt) {
    bool carry = false;
    std::string digits = KeepDigits(d, d.exponent + 1 + precision, carry);
    int high = d.exponent;
    if (carry) {
        digits.insert(0, 1, '1');
        ++high;
    }
    if (digits.empty())
        high = -precision - 1;
    return LayoutFixed(digits, high, precision, alt);
}

// The mantissa and exponent of a finite non-negative value in the exponent form, appended to
// out without a temporary: the first precision + 1 digits of d rounded half away from zero, a
// point when digits follow it (or alt asks for one) and a three-digit exponent.
void AppendExponentBody(std::string& out, const Decimal& d, int precision, bool alt, bool upper) {
    assert(precision >= 0);
    const size_t kept = static_cast<size_t>(precision) + 1;
    char digits[Decimal::kDigits];
    const size_t known = std::min(kept, Decimal::kDigits);
    std::memcpy(digits, d.buffer, known);
    int exponent = d.exponent;
    if (kept < Decimal::kDigits && d.buffer[kept] >= '5') {
        size_t i = kept;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            // A carry out of the first digit: 1 followed by zeros, one power of ten higher.
            digits[0] = '1';
            ++exponent;
        }
    }
    out += digits[0];
    if (kept > 1 || alt)
        out += '.';
    out.append(digits + 1, known - 1);
    if (kept > known)
        out.append(kept - known, '0');
    AppendExponentText(out, exponent, upper);
}

std::string FormatExponent(const Decimal& d, int precision, bool alt, bool upper) {
    std::string body;
    AppendExponentBody(body, d, precision, alt, upper);
    return body;
}

std::string FormatGeneral(const Decimal& d, int precision, bool alt, bool upper) {
    const int significant = precision == 0 ? 1 : precision;
    bool carry = false;
    std::string digits = KeepDigits(d, significant, carry);
    int exponent = d.exponent;
    if (carry) {
        digits = "1" + digits.substr(1);
        ++exponent;
    }
    std::string out;
    if (exponent < -4 || exponent >= significant) {
        out = digits.substr(0, 1);
        if (significant > 1 || alt)
            out += '.' + digits.substr(1);
        if (!alt)
            StripTrailingZeros(out);
        AppendExponentText(out, exponent, upper);
        return out;
    }
    out = LayoutFixed(digits, exponent, significant - 1 - exponent, alt);
    if (!alt)
        StripTrailingZeros(out);
    return out;
}

void AppendFloat(std::string& out, const Conversion& c, double value) {
    const bool upper = c.type == 'E' || c.type == 'G';
    const char* prefix = std::signbit(value) ? "-" : c.plus ? "+" : c.space ? " " : "";
    if (!std::isfinite(value)) {
        const char* body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        AppendPadded(out, c, prefix, body, /*zeroAllowed=*/false);
        return;
    }
    const Decimal d = ToDecimal(std::fabs(value));
    const int precision = c.precision < 0 ? 6 : c.precision;
    std::string body;
    if (c.type == 'f')
        body = FormatFixed(d, precision, c.alt);
    else if (c.type == 'e' || c.type == 'E')
        body = FormatExponent(d, precision, c.alt, upper);
    else
        body = FormatGeneral(d, precision, c.alt, upper);
    AppendPadded(out, c, prefix, body, /*zeroAllowed=*/true);
}

void AppendString(std::string& out, const Conversion& c, const char* text) {
    std::string_view body = text ? text : "(null)";
    if (c.precision >= 0 && body.size() > static_cast<size_t>(c.precision))
        body = body.substr(0, static_cast<size_t>(c.precision));
    AppendPadded(out, c, {}, body, /*zeroAllowed=*/true);
}

void AppendPointer(std::string& out, const Conversion& c, const void* pointer) {
    Conversion hex = c;
    hex.precision = 2 * sizeof(void*);
    hex.alt = hex.plus = hex.space = hex.zero = false;
    out += CFormat(NormalSpec(hex, /*withWidth=*/true, "ll", 'X'),
                   static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
}

void AppendConversion(std::string& out, const Conversion& c, std::string_view raw, va_list& ap) {
    // Wide characters: no text of ours uses them.
    const char type = c.wide && (c.type == 'c' || c.type == 's') ? '\0' : c.type;
    switch (type) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        AppendInteger(out, c, ap);
        return;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
        AppendFloat(out, c, va_arg(ap, double));
        return;
    case 'c': {
        const char ch = static_cast<char>(va_arg(ap, int));
        AppendPadded(out, c, {}, std::string_view(&ch, 1), /*zeroAllowed=*/true);
        return;
    }
    case 's':
        AppendString(out, c, va_arg(ap, const char*));
        return;
    case 'p':
        AppendPointer(out, c, va_arg(ap, const void*));
        return;
    case '%':
        out += '%';
        return;
    case 'n':
        // Writing through a format argument is refused, as the runtime of the formats does.
        va_arg(ap, void*);
        assert(!"NxFormat: %n is not supported");
        return;
    default:
        assert(!"NxFormat: unsupported conversion");
        out.append(raw);
        return;
    }
}

void FormatInto(std::string& out, const char* fmt, va_list& ap) {
    assert(fmt);
    if (!fmt)
        return;
    const char* p = fmt;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            out.append(p);
            return;
        }
        out.append(p, percent);
        Conversion c;
        const char* next = ParseConversion(percent + 1, c, ap);
        if (!next) {
            assert(!"NxFormat: format ends inside a conversion");
            out.append(percent);
            return;
        }
        AppendConversion(out, c, std::string_view(percent, next - percent), ap);
        p = next;
    }
}

} // namespace

std::string NxFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out;
    FormatInto(out, fmt, ap);
    va_end(ap);
    return out;
}

std::string NxVFormat(const char* fmt, va_list ap) {
    std::string out;
    NxAppendVFormat(out, fmt, ap);
    return out;
}

void NxAppendFormat(std::string& out, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatInto(out, fmt, ap);
    va_end(ap);
}

void NxAppendVFormat(std::string& out, const char* fmt, va_list ap) {
    va_list args;
    va_copy(args, ap);
    FormatInto(out, fmt, args);
    va_end(args);
}

void NxAppendExponent(std::string& out, double value, int precision) {
    if (!std::isfinite(value) || precision < 0) {
        NxAppendFormat(out, "%.*e", precision, value);
        return;
    }
    if (std::signbit(value))
        out += '-';
    AppendExponentBody(out, ToDecimal(std::fabs(value)), precision, /*alt=*/false, /*upper=*/false);
}
