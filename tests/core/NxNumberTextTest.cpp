/*
 * Judges number texts in two ways: by spelling, where a mode decides which characters may stand
 * where, and by range, where the value must also lie within inclusive limits. Later cases convert
 * binary text to decimal in place, format integers as binary groups, parse hex byte lists into a
 * caller's buffer and classify raw float bits. Refused conversions are also checked for what they
 * leave behind.
 */
#include "core/NxNumberText.h"
#include "core/NxHexText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A true result does not promise a complete number: "1e" and "0x" pass although no digit follows.
// A mantissa digit is required, so "5." and ".5" pass while "." and ".e5" fail, and a point after
// the exponent, as in "1e5.", is refused.
TEST(NxNumberText, SyntaxByMode) {
    struct Case {
        const char* text;
        int mode;
        bool valid;
    } cases[] = {
        {"5", NxFloatText, true},         {"-5", NxFloatText, true},       {".5", NxFloatText, true},
        {"5.", NxFloatText, true},        {"1.e5", NxFloatText, true},     {"1e-5", NxFloatText, true},
        {"-1.5E+10", NxFloatText, true},  {"1e", NxFloatText, true},       {" 2.5E+ ", NxFloatText, true},
        {"e5", NxFloatText, false},       {"1e5e", NxFloatText, false},    {"1.2.3", NxFloatText, false},
        {"1-2", NxFloatText, false},      {"+-1", NxFloatText, false},     {"--1", NxFloatText, false},
        {".e5", NxFloatText, false},      {".", NxFloatText, false},       {"-", NxFloatText, false},
        {"1e5.", NxFloatText, false},     {"", NxFloatText, false},        {"-7", NxSignedDecimal, true},
        {"1+", NxSignedDecimal, false},   {"-+1", NxSignedDecimal, false}, {"1.5", NxSignedDecimal, false},
        {"-1", NxUnsignedDecimal, false}, {"17", NxUnsignedDecimal, true}, {"FF", NxHexadecimal, true},
        {"0x1f", NxHexadecimal, true},    {"0x", NxHexadecimal, true},     {"x1", NxHexadecimal, false},
        {"0xx1", NxHexadecimal, false},   {"00x1", NxHexadecimal, false},  {"0x1g", NxHexadecimal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNumberText(c.text, c.mode), c.valid) << '"' << c.text << "\" mode " << c.mode;
}

TEST(NxNumberText, IntegerRangesAcceptOnlyTextsThatSpellTheirValue) {
    struct Case {
        const char* text;
        int32_t low, high;
        // Expected results of the decimal and the hex check for one text and range. "100" is 100
        // in decimal but 256 in hex and so above the limit; "007" fails in decimal for its leading
        // zeros yet is 7 in hex; "0xFFFFFFFF" counts as -1 because its 32 bits are read as signed.
        bool decimal, hex;
    } cases[] = {
        {"100", 0, 100, true, false},
        {"101", 0, 100, false, false},
        {"007", 0, 100, false, true},
        {"+7", 0, 100, false, false},
        {"-0", -5, 5, false, false},
        {" 42 ", 0, 100, true, true},
        {"0x64", 0, 100, false, true},
        {"0x65", 0, 100, false, false},
        {"0X00ff", 0, 300, false, true},
        {"0xFFFFFFFF", -1, -1, false, true},
        {"2147483647", INT32_MIN, INT32_MAX, true, false},
        {"2147483648", INT32_MIN, INT32_MAX, false, false},
        {"-2147483648", INT32_MIN, INT32_MAX, true, false},
        {"0x100000000", INT32_MIN, INT32_MAX, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsIntegerTextInRange(c.text, c.low, c.high), c.decimal) << c.text;
        EXPECT_EQ(IsHex32TextInRange(c.text, c.low, c.high), c.hex) << c.text;
    }
    // Unlike the range check above, which takes "007" as hex, this one needs the 0x prefix and a
    // digit after it; 0x100000000 fails because it needs a 33rd bit.
    EXPECT_TRUE(IsHex32Text("0x0"));
    EXPECT_TRUE(IsHex32Text("0XFFFFFFFF"));
    EXPECT_FALSE(IsHex32Text("0x"));
    EXPECT_FALSE(IsHex32Text("0x100000000"));
    EXPECT_FALSE(IsHex32Text("12"));
}

TEST(NxNumberText, WideUnsignedAndFloatRanges) {
    struct Case {
        const char* name;
        bool (*test)(const char*);
        bool expected;
    } cases[] = {
        {"int64 highest", [](const char* t) { return IsInt64TextInRange(t, INT64_MIN, INT64_MAX); }, true},
        {"int64 above", [](const char* t) { return IsInt64TextInRange(t, INT64_MIN, INT64_MAX); }, false},
        {"int64 leading zero", [](const char* t) { return IsInt64TextInRange(t, 0, 100); }, false},
        {"hex64 all ones is -1", [](const char* t) { return IsHex64TextInRange(t, -1, -1); }, true},
        {"hex64 too long", [](const char* t) { return IsHex64TextInRange(t, INT64_MIN, INT64_MAX); }, false},
        {"unsigned highest", [](const char* t) { return IsUnsignedTextInRange(t, 0, UINT32_MAX); }, true},
        {"unsigned above", [](const char* t) { return IsUnsignedTextInRange(t, 0, UINT32_MAX); }, false},
        {"unsigned minus", [](const char* t) { return IsUnsignedTextInRange(t, 0, UINT32_MAX); }, false},
        {"unsigned hex as unsigned", [](const char* t) { return IsUnsignedHexTextInRange(t, 1, UINT32_MAX); },
         true},
        {"unsigned hex below", [](const char* t) { return IsUnsignedHexTextInRange(t, 0x20, 0x30); }, false},
        {"float in range", [](const char* t) { return IsFloatTextInRange(t, 0, 1); }, true},
        {"float outside", [](const char* t) { return IsFloatTextInRange(t, 0, 1); }, false},
        {"float syntax", [](const char* t) { return IsFloatTextInRange(t, -10, 10); }, false},
    };
    // Paired with the rows of cases by index, so a row added to one array needs its partner at the
    // same place in the other; the loop is bounded by cases alone.
    const char* texts[] = {"9223372036854775807",
                           "9223372036854775808",
                           "007",
                           "0xFFFFFFFFFFFFFFFF",
                           "0x10000000000000000",
                           "4294967295",
                           "4294967296",
                           "-1",
                           "0xFFFFFFFF",
                           "0x10",
                           " .5 ",
                           "1.5",
                           "1.2.3"};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].test(texts[i]), cases[i].expected) << cases[i].name << ": " << texts[i];
}

TEST(NxNumberText, BinaryHexByteAndFloatBitConversions) {
    NxLumenString text = "1111 0000";
    EXPECT_TRUE(BinaryTextToDecimal32(text));
    EXPECT_EQ(text, "240");
    text = "10000000 00000000 00000000 00000001";
    EXPECT_TRUE(BinaryTextToDecimal32(text));
    EXPECT_EQ(text, "-2147483647");
    // One text has a digit other than 0 and 1, the other has 33 digits; both must come back
    // unchanged.
    for (const char* refused : {"1012", "1 00000000 00000000 00000000 00000000"}) {
        text = refused;
        EXPECT_FALSE(BinaryTextToDecimal32(text)) << refused;
        EXPECT_EQ(text, refused);
    }
    // The 64-bit form accepts what the 32-bit one refused: the 2 adds no bit, so the digits count
    // as 1010, which is 10.
    text = "1012";
    EXPECT_TRUE(BinaryTextToDecimal64(text));
    EXPECT_EQ(text, "10");
    text = std::string(64, '1');
    EXPECT_TRUE(BinaryTextToDecimal64(text));
    EXPECT_EQ(text, "-1");

    NxLumenString high, low;
    // The upper 16 bits go to the first string and the lower 16 to the second, with a blank
    // between bytes.
    FormatBinary32(0x80FF0102u, high, low);
    EXPECT_EQ(high, "10000000 11111111");
    EXPECT_EQ(low, "00000001 00000010");
    NxLumenString groups[4];
    FormatBinary64(0x8000000000000001ull, groups);
    EXPECT_EQ(groups[0], "10000000 00000000");
    EXPECT_EQ(groups[3], "00000000 00000001");

    struct Case {
        const char* name;
        const char* text;
        int maxCount;
        bool parsed;
        // Bytes stored before the parse ended, even when it failed: "0A ff 7" returns false but
        // still reports 10 and 255.
        std::vector<int> bytes;
    } cases[] = {
        {"a one-digit piece ends the parse", "0A ff 7", 8, false, {10, 255}},
        {"blanks and tabs between", " 01\t02  03 ", 8, true, {1, 2, 3}},
        {"stops at the maximum", "01 02 03", 2, true, {1, 2}},
        {"empty text", "", 4, true, {}},
        {"not hexadecimal", "0g", 4, false, {}},
    };
    for (const Case& c : cases) {
        // Room for the largest maxCount, 8, plus the closing zero. The filler is not zero, so that
        // zero must have been written by the parser.
        uint8_t buffer[9];
        std::fill(std::begin(buffer), std::end(buffer), 0xEE);
        int count = -1;
        EXPECT_EQ(ParseHexByteList(c.text, buffer, c.maxCount, &count), c.parsed) << c.name;
        // Stops here on a wrong count, because count indexes both arrays below.
        ASSERT_EQ(count, static_cast<int>(c.bytes.size())) << c.name;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(buffer[i], c.bytes[static_cast<size_t>(i)]) << c.name;
        EXPECT_EQ(buffer[count], 0) << c.name << ": the zero after the last byte";
    }

    // Exponent bits that are all ones mean infinity or NaN: 0x7F7FFFFF is the largest finite
    // float, 0x7F800000 is infinity, 0xFFC00000 a NaN.
    EXPECT_TRUE(IsFiniteFloatBits(0x3F800000u));
    EXPECT_TRUE(IsFiniteFloatBits(0x7F7FFFFFu));
    EXPECT_FALSE(IsFiniteFloatBits(0x7F800000u));
    EXPECT_FALSE(IsFiniteFloatBits(0xFFC00000u));
}

} // namespace
