/*
 * Pins down NxScan, which reads text by a scanf-style format and returns the number of fields
 * stored, or -1 when the input ends before the first conversion. Integers, floats, strings and
 * sets are checked for both the count and the stored value. NxScanDecimal, NxScanHex and
 * NxScanFloat are held to the same answers as the one-field formats, so a change on either side
 * must keep both in step.
 */
#include "platform/text/NxScan.h"
#include "platform/text/NxFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

TEST(NxScan, Integers32Bit) {
    struct Case {
        const char* text;
        const char* format;
        // A lone "-" is a mismatch and gives 0, while an empty or all-blank text gives -1.
        int result;
        // Holds the raw 32 bits, so signed and unsigned rows share one column. The wrapping row
        // works out as 99999999999 - 23 * 4294967296 = 1215752191.
        uint32_t value;
    } cases[] = {
        {"-5", "%d", 1, uint32_t(-5)},
        {"  +17 rest", "%d", 1, 17},
        {"1A2B\n", "%X\n", 1, 0x1A2B},
        {"0x1f", "%x", 1, 0x1F},
        {"ffffffff", "%x", 1, 0xFFFFFFFF},
        {"123456789A", "%X", 1, 0x3456789A},  // wraps to the low 32 bits
        {"99999999999", "%d", 1, 1215752191}, // likewise
        {"-1", "%lu", 1, 0xFFFFFFFF},
        {"0x1F", "%i", 1, 31},
        {"017", "%i", 1, 15},
        {"12345", "%3d", 1, 123},
        {"abc", "%d", 0, 0},
        {"-", "%d", 0, 0},
        {"", "%d", -1, 0},
        {" \n\t", "%X", -1, 0},
        {"a=5", "b=%d", 0, 0},
    };
    for (const Case& c : cases) {
        // Rows that store nothing expect this 0 back.
        uint32_t value = 0;
        EXPECT_EQ(NxScan(c.text, c.format, &value), c.result) << c.text << " " << c.format;
        EXPECT_EQ(value, c.value) << c.text << " " << c.format;
    }
}

TEST(NxScan, LongAndShortStoreTheirOwnWidth) {
    // long is 32 bits in the formats' runtime: %ld must not write past an int32_t.
    struct {
        int32_t value = 0;
        // Lies right behind the value, so an 8-byte store would overwrite it.
        int32_t guard = 0x55555555;
    } target;
    EXPECT_EQ(NxScan("-7", "%ld", &target.value), 1);
    EXPECT_EQ(target.value, -7);
    EXPECT_EQ(target.guard, 0x55555555);

    struct {
        int16_t value = 0;
        int16_t guard = 0x5555;
    } small;
    EXPECT_EQ(NxScan("70000", "%hd", &small.value), 1);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(small.value, 4464);
    EXPECT_EQ(small.guard, 0x5555);
}

TEST(NxScan, Integers64Bit) {
    struct Case {
        const char* text;
        const char* format;
        uint64_t value;
    } cases[] = {
        {"FFFFFFFF00000001", "%I64X", 0xFFFFFFFF00000001},
        {"abFFFFFFFF00000001", "%I64x", 0xFFFFFFFF00000001}, // 18 digits keep the low 64 bits
        {"-9223372036854775808", "%I64d", uint64_t(INT64_MIN)},
        {"18446744073709551615", "%I64u", UINT64_MAX},
        {"-2", "%lld", uint64_t(-2)},
    };
    for (const Case& c : cases) {
        uint64_t value = 0;
        EXPECT_EQ(NxScan(c.text, c.format, &value), 1) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(NxScan, Floats) {
    float f = 0;
    double d = 0;
    EXPECT_EQ(NxScan("3.5 1e-5", "%f %lf", &f, &d), 2);
    EXPECT_EQ(f, 3.5f);
    EXPECT_EQ(d, 1e-5);
    // The digit before the point may be missing, and reading stops at the x: -0.5 * 10 = -5.
    EXPECT_EQ(NxScan("-.5e1x", "%lf", &d), 1);
    EXPECT_EQ(d, -5.0);
    EXPECT_EQ(NxScan("2e", "%lf", &d), 1); // an exponent mark without digits is taken and ignored
    EXPECT_EQ(d, 2.0);
    // A number out of range still counts as read: too large gives infinity, too small gives 0.
    EXPECT_EQ(NxScan("1e400", "%lf", &d), 1);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(NxScan("1e-400", "%f", &f), 1);
    EXPECT_EQ(f, 0.0f);
    // Only digits, sign, point and exponent belong to a number.
    EXPECT_EQ(NxScan("inf", "%f", &f), 0);
    EXPECT_EQ(NxScan(".", "%f", &f), 0);
}

// The single conversions read as the format would.
TEST(NxScan, SingleConversionsFollowTheFormatRules) {
    for (const char* text : {"-5", "  +17 rest", "99999999999", "0x1f", "abc", "-", "", " \n"}) {
        // Both start at the same odd value, so if only one side writes on a failed conversion, the
        // comparison below shows it.
        int32_t byFormat = 7;
        int32_t single = 7;
        // Results 0 and -1 both correspond to false from the single conversion.
        EXPECT_EQ(NxScan(text, "%d", &byFormat) == 1, NxScanDecimal(text, single)) << text;
        EXPECT_EQ(single, byFormat) << text;
    }
    for (const char* text : {"0x2A", "2a", "ffffffff", "0x", "-1", "g"}) {
        uint32_t byFormat = 7;
        uint32_t single = 7;
        EXPECT_EQ(NxScan(text, "%x", &byFormat) == 1, NxScanHex(text, single)) << text;
        EXPECT_EQ(single, byFormat) << text;
    }
    for (const char* text : {"12.500000", " -1.074000e-007", "+2.5", "+-5", "-.5e1x", "3.4e38", "1e400",
                             "1e-400", "2e", "0x1p3", "inf", ".", ""}) {
        float byFormat = 7;
        float single = 7;
        EXPECT_EQ(NxScan(text, "%f", &byFormat) == 1, NxScanFloat(text, single)) << text;
        EXPECT_EQ(single, byFormat) << text;
    }
}

// The short decimals a "%f" writes, over a spread of magnitudes and digits, read to the same
// float as the format reads them.
TEST(NxScan, SingleFloatConversionRoundsAsTheFormat) {
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so they are dropped and 24 bits remain.
        return seed >> 8;
    };
    for (int i = 0; i < 20000; ++i) {
        // The remainder 0 to 13 less 6 gives powers of ten from -6 to 7.
        const double scale = std::pow(10.0, static_cast<int>(next() % 14) - 6);
        // The draw divided by 2^24 lies in [0, 1), so after the shift by 0.5 both signs occur.
        const double value = (static_cast<double>(next()) / (1 << 24) - 0.5) * scale;
        for (const char* format : {"%f", "%.2f", "%.0f", "%g", "%e"}) {
            const std::string text = NxFormat(format, value);
            float byFormat = 7;
            float single = 7;
            ASSERT_EQ(NxScan(text, "%f", &byFormat) == 1, NxScanFloat(text, single)) << text;
            // Compares bits because 0.0f == -0.0f would hide a lost sign, as with the text "-0".
            ASSERT_EQ(std::bit_cast<uint32_t>(single), std::bit_cast<uint32_t>(byFormat)) << text;
        }
    }
}

TEST(NxScan, CharactersStringsAndSets) {
    // Room for the ten characters of %10s and the terminator.
    char word[11] = {};
    EXPECT_EQ(NxScan("  abcdefghijklmno", "%10s", word), 1);
    EXPECT_STREQ(word, "abcdefghij");

    // The dashes make a terminator written by %3c visible in the fourth place.
    char chars[4] = {'-', '-', '-', '-'};
    EXPECT_EQ(NxScan("xyz", "%3c", chars), 1);
    EXPECT_EQ(std::string(chars, 4), "xyz-"); // no terminator

    char name[10] = {};
    int32_t number = 0;
    // The set stops before the comma, the comma in the format consumes it, and %d goes on at 12.
    EXPECT_EQ(NxScan("abc,12", "%9[^,],%d", name, &number), 2);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(number, 12);
    EXPECT_EQ(NxScan("ABC", "%9[a-z]", name), 0);
    // A ] directly after the opening bracket belongs to the set instead of closing it, so reading
    // stops at b.
    EXPECT_EQ(NxScan("]a]b", "%9[]a]", name), 1);
    EXPECT_STREQ(name, "]a]");
}

TEST(NxScan, CountsAndSuppression) {
    int32_t value = 0;
    int32_t consumed = 0;
    EXPECT_EQ(NxScan("  42xyz", "%d%n", &value, &consumed), 1); // %n is not a field
    EXPECT_EQ(value, 42);
    // Two blanks and two digits: skipped white space counts as consumed.
    EXPECT_EQ(consumed, 4);
    // The suppressed field consumes the 1 but takes no argument and is not counted.
    EXPECT_EQ(NxScan("1 2", "%*d %d", &value), 1);
    EXPECT_EQ(value, 2);
    // The input runs out after one field was stored, so the answer is 1 and not -1.
    EXPECT_EQ(NxScan("5", "%d %d", &value, &value), 1);
    EXPECT_EQ(NxScan("7", std::string("%d").c_str(), &value), 1);
    EXPECT_EQ(NxScan(std::string("8 rest"), "%d", &value), 1);
    EXPECT_EQ(value, 8);
}

TEST(NxScan, UnboundedStringIsRefused) {
    char buffer[4] = {'x', 0, 0, 0};
    // Without a width nothing bounds the write into four bytes. In a debug build the call must
    // die, which happens in a child process; with NDEBUG it runs here and must return 0. The
    // buffer must be unchanged either way.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(NxScan("toolongforthebuffer", "%s", buffer), 0), "");
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_DEBUG_DEATH(EXPECT_EQ(NxScan("abc", "%[a-z]", buffer), 0), "");
}
