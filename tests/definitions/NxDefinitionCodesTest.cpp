// The normalisation of old point and serial channel definition codes, and the channel arithmetic
// of the tag database file.

#include "definitions/NxDefinitionCodes.h"

#include <gtest/gtest.h>

namespace {

// Takes the code by value, so the in-place rewrite stays in the local copy and a caller can still
// compare it with the code it passed.
int32_t Normalized(int32_t code) {
    NormalizeDefinitionCode(code);
    return code;
}

TEST(DefinitionCodes, OldPointCodesBecomeCurrentOnes) {
    // The expected codes are unsigned because values such as 0xA000001B do not fit int32_t; the
    // untouched -1 therefore reads as 0xFFFFFFFF.
    const struct {
        int32_t code;
        uint32_t expected;
    } cases[] = {
        {3000, 0x60000014},
        {3093, 0x60000002},
        {3001, 0x60000002},
        {4999, 0xA000001B},
        {1016, 2222},
        {2001, 2000},
        {3999, 0x60000018},
        {4004, 0xA000001F},
        {5005, 0x50000068},
        {6504, 0x94000000},
        {1001, 1001},
        {3016, 3016},
        {4003, 4003},
        {4009, 4009},
        {0x60000014, 0x60000014},
        {0, 0},
        {-1, 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(Normalized(c.code)), c.expected) << c.code;
}

TEST(DefinitionCodes, ASecondApplicationChangesNothing) {
    int changed = 0;
    for (int32_t code = -10; code <= 7000; ++code) {
        const int32_t once = Normalized(code);
        changed += once != code;
        // A code produced by the rewrite must not itself be an old code, or reading and
        // normalising the same value again would change it once more.
        EXPECT_EQ(Normalized(once), once) << code;
    }
    EXPECT_EQ(changed, 212); // every old code of the table, and nothing else
}

TEST(DefinitionCodes, SerialChannelCodes) {
    // In these rows the codes from 10 to 18 move by a fixed offset, 14 giving 0x08000026 + 4 =
    // 0x0800002A, while the neighbours 9 and 19 stay.
    const struct {
        int32_t code;
        int32_t expected;
    } cases[] = {{9, 9},           {10, 0x08000026}, {14, 0x0800002A},
                 {18, 0x0800002E}, {19, 19},         {0x0800002A, 0x0800002A}};
    for (const auto& c : cases) {
        int32_t code = c.code;
        NormalizeSerialChannelCode(code);
        EXPECT_EQ(code, c.expected) << c.code;
        NormalizeSerialChannelCode(code);
        EXPECT_EQ(code, c.expected) << c.code << " twice";
    }
}

TEST(DefinitionCodes, ChannelArithmetic) {
    int quotient = 0;
    int remainder = 0;
    EXPECT_TRUE(DivideWithRemainder(13, 8, quotient, remainder));
    EXPECT_EQ(quotient, 1);
    EXPECT_EQ(remainder, 5);
    EXPECT_TRUE(DivideWithRemainder(-13, 8, quotient, remainder)); // toward zero
    EXPECT_EQ(quotient, -1);
    EXPECT_EQ(remainder, -5);
    // A zero divisor is reported by the result, with the quotient set to 0.
    EXPECT_FALSE(DivideWithRemainder(13, 0, quotient, remainder));
    EXPECT_EQ(quotient, 0);
    EXPECT_EQ(MultiplyAdd(2, 16, 1), 33);
    // 13 / 8 gives 1 remainder 5, and 1 * 4 + 5 = 9; a divisor of 0 ends in -1 below.
    EXPECT_EQ(ToLegacyChannel(13, 8, 4), 9);
    EXPECT_EQ(ToLegacyChannel(5, 1, 4), 20);
    EXPECT_EQ(ToLegacyChannel(5, 0, 4), -1);
}

} // namespace
