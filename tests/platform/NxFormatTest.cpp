/*
 * Checks a printf-style formatter by comparing its whole output with expected text. Integer
 * layouts are also compared with the C library's snprintf over a grid of flags, widths and
 * precisions, while floating-point and pointer cases use fixed text, because those results differ
 * between runtimes. NxFormat returns a new string; NxAppendFormat and NxAppendExponent write
 * behind what the string already holds, and the exponent writer is held to the same text as the %e
 * conversion.
 */
#include "platform/text/NxFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

} // namespace

TEST(NxFormat, IntegerSizesFollowTheWindowsRuntime) {
    EXPECT_EQ(NxFormat("%I64d", INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(NxFormat("%I64u", UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(NxFormat("%I64X|%I64x", uint64_t(0xFFFFFFFF00000001), int64_t(255)), "FFFFFFFF00000001|ff");
    EXPECT_EQ(NxFormat("%016I64X", int64_t(0x1234)), "0000000000001234");
    EXPECT_EQ(NxFormat("%lld", -5LL), "-5");
    // long is 32 bits there: the same argument reads as -1 signed and 4294967295 unsigned.
    EXPECT_EQ(NxFormat("%ld|%lu|%lx", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu), "-1|4294967295|ffffffff");
    // A 64-bit value after a 32-bit one is still found in its place.
    EXPECT_EQ(NxFormat("%ld %I64d %d", int32_t(-2), int64_t(1) << 40, 3), "-2 1099511627776 3");
    // The h prefix keeps the low 16 bits: 70000 - 65536 = 4464, which is below 32768 and so reads
    // the same signed and unsigned.
    EXPECT_EQ(NxFormat("%hd|%hu", 70000, 70000), "4464|4464");
}

TEST(NxFormat, IntegerFlagsWidthAndPrecision) {
    struct Case {
        const char* format;
        int value;
        const char* expected;
    } cases[] = {
        {"%08X", 0xBEEF, "0000BEEF"}, {"%08X", -1, "FFFFFFFF"}, {"%2.2d", 5, "05"}, {"% ld", 7, " 7"},
        {"% ld", -7, "-7"},           {"%-5d|", 42, "42   |"},  {"%+d", 3, "+3"},   {"%02u", 9, "09"},
        {"%#x", 255, "0xff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxFormat(c.format, c.value), c.expected) << c.format;
    // Each star takes an int ahead of the value it formats: 5 then 1, -3 then 2, 2 then 3.14159. A
    // negative width means left-aligned, so -3 gives three places with the 2 in front.
    EXPECT_EQ(NxFormat("%*d|%-*d|%.*f", 5, 1, -3, 2, 2, 3.14159), "    1|2  |3.14");
}

// Integer conversions are laid out without the C library; their rules are the same on every
// runtime, so every combination of flags, width and precision must match the C library's.
TEST(NxFormat, IntegerLayoutMatchesTheCRules) {
    // Some sets hold competing flags: in C, - overrides 0, + overrides the space, and a precision
    // makes an integer ignore 0.
    const char* flagSets[] = {"", "-", "+", " ", "#", "0", "-0", "+0", " 0", "#0", "-#", "-+ #0"};
    const char* widths[] = {"", "1", "6", "22"};
    // A lone "." means precision 0, under which the value 0 prints no decimal digits.
    const char* precisions[] = {"", ".", ".0", ".1", ".4", ".21"};
    const long long values[] = {0, 1, -1, 7, 8, 255, -4096, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
    for (const char* flags : flagSets)
        for (const char* width : widths)
            for (const char* precision : precisions)
                for (const char type : {'d', 'i', 'u', 'o', 'x', 'X'})
                    for (const long long value : values) {
                        const std::string spec = std::string("%") + flags + width + precision;
                        // The longest text is 23 characters, such as 22 octal digits with the zero
                        // that # adds, so 128 holds every row.
                        char expected[128];
                        std::snprintf(expected, sizeof expected, (spec + "ll" + type).c_str(), value);
                        EXPECT_EQ(NxFormat((spec + "I64" + type).c_str(), value), expected)
                            << spec << "I64" << type << " of " << value;
                        // The second comparison passes the low 32 bits: INT64_MAX becomes -1 and
                        // INT64_MIN becomes 0.
                        std::snprintf(expected, sizeof expected, (spec + type).c_str(),
                                      static_cast<int>(value));
                        EXPECT_EQ(NxFormat((spec + type).c_str(), static_cast<int>(value)), expected)
                            << spec << type << " of " << static_cast<int>(value);
                    }
}

// %g takes the exponent form when the exponent is below -4 or reaches the precision, 6 by default:
// 0.0001 stays plain but 1e-5 does not, 100000 stays plain but 1e6 does not. The # flag keeps
// trailing zeros, so 25 with precision 3 is 25.0.
TEST(NxFormat, FloatsPrintThreeExponentDigits) {
    const FloatCase cases[] = {
        {"%e", 5, "5.000000e+000"},
        {"%e", 1, "1.000000e+000"},
        {"%.8e", 5, "5.00000000e+000"},
        {"%1.8e", -0.001, "-1.00000000e-003"},
        {"%E", 1e100, "1.000000E+100"},
        {"%e", 0, "0.000000e+000"},
        {"%g", 1e-5, "1e-005"},
        {"%g", 1e6, "1e+006"},
        {"%g", 100000, "100000"},
        {"%g", 0.0001, "0.0001"},
        {"%G", 2.5e-7, "2.5E-007"},
        {"%-1.7g", 3.25, "3.25"},
        {"%-1.7g", 12345678, "1.234568e+007"},
        {"%.7g", 0.1f, "0.1"},
        {"%#2.8g", 1.5, "1.5000000"},
        {"%#2.8g", 0, "0.0000000"},
        {"%#2.8g", 1e10, "1.0000000e+010"},
        {"%-#10.3G|", 25, "25.0      |"},
        {"%-#10.3G|", 12345, "1.23E+004 |"},
        {"%012.3e", -5, "-05.000e+000"},
        {"%-20.3f|", 3.14159, "3.142               |"},
        {"%9.4f", -2.5, "  -2.5000"},
        {"%.2f", 1e-9, "0.00"},
        {"%f", -0.0000001, "-0.000000"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(NxFormat(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

// Only exact ties are pushed outward. 9.995 and 0.95 are stored slightly below their decimal text
// and round down. 999.5 is a true tie: it becomes 1000, whose exponent 3 reaches the precision of
// %.3g and switches it to the exponent form.
TEST(NxFormat, FloatsRoundHalfAwayFromZero) {
    // Exactly representable ties round away from zero, as the runtime of the formats did.
    const FloatCase cases[] = {
        {"%.2f", 0.125, "0.13"}, {"%.0f", 2.5, "3"},
        {"%.0f", -0.5, "-1"},    {"%#2.8g", 1048576.25, "1048576.3"},
        {"%.0e", 9.5, "1e+001"}, {"%.2f", 9.995, "9.99"},
        {"%.1f", 0.95, "0.9"},   {"%.3g", 999.5, "1e+003"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(NxFormat(c.format, c.value), c.expected) << c.format << " of " << c.value;
    // Digits beyond the seventeenth significant one are zeros.
    EXPECT_EQ(NxFormat("%f", 1e23), "99999999999999992000000.000000");
}

TEST(NxFormat, AppendExponentWritesWhatTheExponentConversionWrites) {
    struct Case {
        const char* name;
        double value;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0.0, 8, "0.00000000e+000"},
        {"negative zero", -0.0, 8, "-0.00000000e+000"},
        {"float literal", static_cast<double>(2.5f), 8, "2.50000000e+000"},
        {"float with a long expansion", static_cast<double>(0.1f), 8, "1.00000001e-001"},
        {"carry into a new power of ten", 9.9999999951, 8, "1.00000000e+001"},
        {"tie rounds away from zero", 1.5, 0, "2e+000"},
        {"negative tie", -2.5, 0, "-3e+000"},
        {"more digits than are significant", 1.0 / 3.0, 20, "3.33333333333333310000e-001"},
        {"largest float", static_cast<double>(3.402823466e38f), 8, "3.40282347e+038"},
        {"smallest normal float", static_cast<double>(1.17549435e-38f), 8, "1.17549435e-038"},
        {"subnormal double", 4.9406564584124654e-324, 3, "4.941e-324"},
        {"infinity", std::numeric_limits<double>::infinity(), 8, "inf"},
    };
    for (const Case& c : cases) {
        // Text already in the string must survive, as the writer appends.
        std::string out = "x";
        NxAppendExponent(out, c.value, c.precision);
        EXPECT_EQ(out, std::string("x") + c.expected) << c.name;
        EXPECT_EQ(NxFormat("%1.*e", c.precision, c.value), c.expected) << c.name;
    }
}

// A precision on %s is an upper limit, so .2 takes ab from abc. Zero padding of a string and a
// null string pointer have no defined result in standard C; here they give leading zeros and
// (null).
TEST(NxFormat, StringsCharactersAndPercent) {
    EXPECT_EQ(NxFormat("%5s|%-5s|%.2s", "ab", "ab", "abc"), "   ab|ab   |ab");
    EXPECT_EQ(NxFormat("%-32s|", "NAME:"), "NAME:                           |");
    EXPECT_EQ(NxFormat("%08s", "101"), "00000101");
    EXPECT_EQ(NxFormat("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(NxFormat("%c%3c", 'A', 'B'), "A  B");
    EXPECT_EQ(NxFormat("100%% %s", "done"), "100% done");
    EXPECT_EQ(NxFormat("%p", reinterpret_cast<void*>(0xABC)), "0000000000000ABC");
    EXPECT_EQ(NxFormat("%I64d.. ^%s @!\n", int64_t(-3), "Total"), "-3.. ^Total @!\n");
}

TEST(NxFormat, AppendKeepsWhatIsThere) {
    std::string out = "x=";
    NxAppendFormat(out, "%d;", 1);
    NxAppendFormat(out, "%s", "y");
    EXPECT_EQ(out, "x=1;y");
}
