/*
 * Checks how a version text such as R10.5b packs into one number, how two texts compare, and how a
 * firmware word becomes text again.
 */
#include "platform/system/NxVersionText.h"

#include <gtest/gtest.h>

namespace {

TEST(NxVersionText, PacksMajorMinorAndLetter) {
    EXPECT_EQ(ParseVersionText("R10.5b"), (10u << 24) | (5u << 16) | 'b');
    EXPECT_EQ(ParseVersionText("R 10 . 5 b"), ParseVersionText("R10.5b"));
    EXPECT_EQ(ParseVersionText("A7.2a"), (7u << 24) | (2u << 16) | 'a');
}

TEST(NxVersionText, TextsWithoutTheFormPackToZero) {
    // Major and minor take one byte each, so 256 and 300 fail; the last letter must be lower case,
    // and a leading blank is refused although inner ones pass.
    for (const char* text :
         {"", "R10.5B", "R10.5", "X10.5b", " R10.5b", "R10,5b", "R.5b", "R256.1a", "R1.300a"})
        EXPECT_EQ(ParseVersionText(text), 0u) << text;
}

TEST(NxVersionText, ComparesWithoutTheReleaseLetter) {
    EXPECT_TRUE(VersionsEqual("R10.5b", "A10.5b"));
    EXPECT_TRUE(IsVersionOlder("R9.5a", "R10.5c"));
    EXPECT_FALSE(IsVersionOlder("R10.5c", "R10.5b"));
    EXPECT_TRUE(IsVersionNewer("R10.5c", "R10.5b"));
    EXPECT_TRUE(IsVersionAtLeast("R10.5b", "B10.5b"));
    EXPECT_FALSE(IsVersionAtLeast("R10.5a", "R10.5b"));
    // An unreadable text is older than every valid one.
    EXPECT_TRUE(IsVersionOlder("R10.5B", "A0.0a"));
}

TEST(NxVersionText, FormatsFirmwareWords) {
    // The third byte selects the release letter and the lowest counts from a: 0x19 is z, 0x1A is
    // out of range.
    EXPECT_EQ(FormatFirmwareVersion(0x09020200u), "R9.2a");
    EXPECT_EQ(FormatFirmwareVersion(0x09020500u), "?9.2a");
    EXPECT_EQ(FormatFirmwareVersion(0x0A05011Au), "B10.5?");
    EXPECT_EQ(FormatFirmwareVersion(0xFFFF0319u), "S255.255z");
}

} // namespace
