#include "core/NxNumberText.h"
#include "core/NxHexText.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(IsHex32Text("0x0"));
    EXPECT_TRUE(IsHex32Text("0XFFFFFFFF"));
    EXPECT_FALSE(IsHex32Text("0x"));
    EXPECT_FALSE(IsHex32Text("0x100000000"));
    EXPECT_FALSE(IsHex32Text("12"));
}

} // namespace
