#include "platform/text/NxNoCase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
int Sign(int v) {
    return (v > 0) - (v < 0);
}
} // namespace

TEST(NxNoCase, CompareFoldsOnlyAsciiLetters) {
    struct Case {
        std::string a;
        std::string b;
        int sign;
    } cases[] = {
        {"Software\\Velkor", "software\\velkor", 0},
        {"abc", "ABD", -1},
        {"ab", "AB ", -1}, // a prefix sorts first
        {"", "", 0},
        // Letters fold to lower case before comparing: '_' (0x5F) sorts after 'Z' but before 'a'.
        {"_", "Z", -1},
        // Bytes from 0x80 compare unsigned, unfolded, after every ASCII byte.
        {"\xC0", "z", 1},
        {"\xC0", "\xE0", -1},
        {"\x80", "\x7F", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(NxCompareNoCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(NxCompareNoCase(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
        EXPECT_EQ(NxEqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    }
}

// Long names are compared several bytes at a time: whatever byte differs first, wherever it
// lies in the text, decides as it does alone, and a difference of case alone decides nothing.
TEST(NxNoCase, CompareDecidesOnTheFirstFoldedDifferenceAtAnyPlace) {
    const std::string stem = "Tank_Level_Pressure_Sensor"; // 26 bytes: three words and a tail
    // Bytes at the edges of the folded letters and on both sides of 0x80.
    const char bytes[] = {'@', 'A', 'Z', '[', '_', '`', 'a', 'z', '{', '\x7F', '\x80', '\xC0', '\xFF', '0'};
    const auto folded = [](char c) { return static_cast<unsigned char>(NxToLowerAscii(c)); };
    for (size_t at = 0; at < stem.size(); ++at) {
        for (char x : bytes) {
            for (char y : bytes) {
                std::string a = stem;
                std::string b = stem;
                a[at] = x;
                b[at] = y;
                // A difference of case before the place passes.
                for (size_t k = 0; k < at; ++k)
                    if (NxIsAsciiAlpha(b[k]))
                        b[k] = NxIsAsciiUpper(b[k]) ? NxToLowerAscii(b[k]) : NxToUpperAscii(b[k]);
                // A later difference the other way decides only when the place does not.
                int later = 0;
                if (at + 1 < stem.size()) {
                    a[at + 1] = 'z';
                    b[at + 1] = '0';
                    later = 1;
                }
                const int expected = folded(x) == folded(y) ? later : folded(x) < folded(y) ? -1 : 1;
                ASSERT_EQ(Sign(NxCompareNoCase(a, b)), expected) << "at " << at << ": " << a << " / " << b;
                ASSERT_EQ(Sign(NxCompareNoCase(b, a)), -expected) << "at " << at;
                // A text that stops at the place sorts before one that goes on.
                ASSERT_EQ(Sign(NxCompareNoCase(a.substr(0, at), b)), -1) << "at " << at;
            }
        }
    }
}

TEST(NxNoCase, HashesAlikeExactlyWhatComparesEqual) {
    // Every pair of bytes, at places in and across the words the hash takes at a time, in a
    // text longer than a word and in one shorter.
    const struct {
        std::string text;
        size_t at;
    } places[] = {{"Tank_Level_07", 0},
                  {"Tank_Level_07", 7},
                  {"Tank_Level_07", 8},
                  {"Tank_Level_07", 13},
                  {"ab", 0},
                  {"ab", 2}};
    for (const auto& [text, at] : places) {
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                std::string one = text;
                std::string other = one;
                one.insert(at, 1, static_cast<char>(a));
                other.insert(at, 1, static_cast<char>(b));
                ASSERT_EQ(NxHashNoCase(one) == NxHashNoCase(other), NxEqualsNoCase(one, other))
                    << text << " at " << at << ": " << a << " / " << b;
            }
        }
    }
    // A shorter text padded with zero bytes is another text.
    EXPECT_NE(NxHashNoCase("a"), NxHashNoCase(std::string("a\0", 2)));
    EXPECT_NE(NxHashNoCase(""), NxHashNoCase(std::string(8, '\0')));
}

TEST(NxNoCase, ByteClassesOfTheNameRules) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool alpha = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        const bool digit = b >= '0' && b <= '9';
        EXPECT_EQ(NxIsAsciiAlpha(c), alpha) << b;
        EXPECT_EQ(NxIsAsciiDigit(c), digit) << b;
        EXPECT_EQ(NxIsAsciiAlnum(c), alpha || digit) << b;
        EXPECT_EQ(NxIsSpace(c), b == ' ' || (b >= 9 && b <= 13)) << b;
        EXPECT_EQ(NxToLowerAscii(c) != c, b >= 'A' && b <= 'Z') << b;
        EXPECT_EQ(NxToUpperAscii(c) != c, b >= 'a' && b <= 'z') << b;
    }
    EXPECT_EQ(NxHexDigitValue('7'), 7);
    EXPECT_EQ(NxHexDigitValue('b'), 11);
    EXPECT_EQ(NxHexDigitValue('F'), 15);
    EXPECT_EQ(NxHexDigitValue('g'), -1);
    EXPECT_EQ(NxToLowerAscii("PLANT.IDB\xC9"), "plant.idb\xC9");
    EXPECT_EQ(NxToUpperAscii("plant.idb\xE9"), "PLANT.IDB\xE9");
}

TEST(NxNoCase, FindNoCase) {
    struct Case {
        std::string text;
        std::string word;
        size_t start;
        size_t found;
    } cases[] = {
        {"Hello World", "WORLD", 0, 6},        {"abcABC", "abc", 1, 3},
        {"abc", "abcd", 0, std::string::npos}, {"abc", "", 2, 2},
        {"abc", "a", 9, std::string::npos},    {"\xC9t\xE9", "\xE9", 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxFindNoCase(c.text, c.word, c.start), c.found) << c.text << " / " << c.word;
}

TEST(NxNoCase, EndsWithNoCase) {
    EXPECT_TRUE(NxEndsWithNoCase("Main.CHT", ".cht"));
    EXPECT_TRUE(NxEndsWithNoCase(".cht", ".cht"));
    EXPECT_FALSE(NxEndsWithNoCase("cht", ".cht")) << "shorter than the suffix";
    EXPECT_FALSE(NxEndsWithNoCase("Main.cht.bak", ".cht"));
}

TEST(NxNoCase, LessNoCaseKeysAMap) {
    std::map<std::string, int, NxLessNoCase> map;
    map["Plant.IDB"] = 1;
    map["PLANT.idb"] = 2;
    map["other"] = 3;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(std::string_view("plant.idb"))->second, 2);
    EXPECT_EQ(map.begin()->first, "other");
}
