/*
 * Pins down the text helpers of NxLumenString: escaping, searching, number formatting, hashing,
 * parsing and the everyday slicing and replacing. Most tests walk a table of inputs and expected
 * results, building a new string for each row so that no row depends on another. Character
 * handling is ASCII only, so bytes from 0x80 up are never case-folded, trimmed or taken as
 * alphanumeric. The parsers also have their output arguments checked after a failure, since some
 * are changed even then.
 */
#include "core/NxLumenString.h"
#include "application/NxLumenApp.h"
#include "core/NxVintraString.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The length is passed explicitly so that zero bytes count as content. It is narrowed to 16 bits,
// so input beyond 65535 bytes would wrap; the longest here is 256.
NxVintraString Bytes(std::string_view bytes) {
    return NxVintraString(bytes.data(), static_cast<uint16_t>(bytes.size()));
}

} // namespace

TEST(NxLumenString, AssignEscapedWritesBackslashesAndHexForUnprintableBytes) {
    // Inputs holding a NUL need an explicit string_view length, or they would end at it. A
    // backslash doubles and an unprintable byte becomes a backslash with two uppercase hex digits,
    // so A, backslash, LF, 0xFF gives 1 + 2 + 3 + 3 = 9 characters.
    struct Case {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {std::string_view("A\\\n\xFF", 4), "A\\\\\\0A\\FF"},
        {"", ""},
        {std::string_view("\0", 1), "\\00"},
        {"\x1F \x7E\x7F", "\\1F ~\\7F"},
        {"\x80\xE4z", "\\80\\E4z"},
    };
    for (const Case& c : cases) {
        NxLumenString text("old");
        text.AssignEscaped(Bytes(c.bytes));
        EXPECT_EQ(text, c.text);
    }
    NxLumenString nine;
    nine.AssignEscaped(Bytes(std::string_view("A\\\n\xFF", 4)));
    EXPECT_EQ(nine.size(), 9u);
}

TEST(NxLumenString, EscapedTextDecodesBackToEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const NxVintraString original = Bytes(all);
    NxLumenString text;
    text.AssignEscaped(original);
    NxVintraString decoded;
    ASSERT_TRUE(decoded.SetFromEscapedText(text));
    EXPECT_TRUE(NxVintraString::IsEqual(decoded, original));
}

TEST(NxLumenString, FindNoCaseFoldsAsciiOnly) {
    // The start index is inclusive: a search from 6 finds the word at 6, one from 7 does not. A
    // start below zero or past the end gives -1 instead of being clamped.
    struct Case {
        std::string_view text;
        std::string_view word;
        int start;
        int expected;
    } cases[] = {
        {"Hello World", "WORLD", 0, 6}, {"Hello World", "world", 6, 6},  {"Hello World", "world", 7, -1},
        {"Hello World", "o", 5, 7},     {"Hello World", "o", -1, -1},    {"Hello World", "o", 12, -1},
        {"Hello World", "xyz", 0, -1},  {"\xC4pfel", "\xE4pfel", 0, -1}, {"x\xC4y", "\xC4Y", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxLumenString(c.text).FindNoCase(c.word, c.start), c.expected) << c.text << " / " << c.word;
}

TEST(NxLumenString, FindCommandWordNeedsAWordBreakOnBothSides) {
    // A match ignores case and here is followed by an opening parenthesis, directly or after a
    // space. Before it may stand the start of the text, a space, a newline or one of = ~ ; but not
    // a plus sign. A rejected hit does not end the search: in "xabc (1) abc (2)" the one at 1
    // fails and the one at 9 is returned.
    struct Case {
        std::string_view text;
        int expected;
    } cases[] = {
        {"x=Abc (1)", 2},        {"AbcX (1)", -1}, {"xAbc (1)", -1}, {"x = Abc", -1}, {"abc(1)", 0},
        {"ABC (1)", 0},          {"y~abc (", 2},   {"y\nabc(", 2},   {"a;abc(", 2},   {"x+abc (", -1},
        {"xabc (1) abc (2)", 9}, {"abcabc (", -1}, {"abc\n", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxLumenString(c.text).FindCommandWord("Abc"), c.expected) << c.text;
    EXPECT_EQ(NxLumenString("abc (").FindCommandWord(""), -1);
}

TEST(NxLumenString, FormatByteSize) {
    // A unit changes only above its limit, so 1024 stays in bytes and 1048576 is still 1024.00 KB.
    // Sizes from 0x80000000 up must be treated as unsigned, or they would turn negative; the
    // largest rounds up to 4096.00 MB.
    struct Case {
        uint32_t size;
        std::string_view text;
    } cases[] = {
        {0, "0 bytes"},
        {1024, "1024 bytes"},
        {1025, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"},
        {1572864, "1.50 MB"},
        {0x80000000u, "2048.00 MB"},
        {3000000000u, "2861.02 MB"},
        {0xFFFFFFFFu, "4096.00 MB"},
    };
    for (const Case& c : cases) {
        NxLumenString text;
        text.FormatByteSize(c.size);
        EXPECT_EQ(text, c.text) << c.size;
    }
}

TEST(NxLumenString, EnsureDecimalPoint) {
    // The missing ".0" goes before an exponent if there is one, otherwise at the end. An existing
    // point is enough, even with no digit after it.
    struct Case {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"1e5", "1.0e5"}, {"12", "12.0"}, {"1.5", "1.5"}, {"-3E-2", "-3.0E-2"}, {"2.e5", "2.e5"},
    };
    for (const Case& c : cases) {
        NxLumenString text(c.before);
        text.EnsureDecimalPoint();
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(NxLumenString, FormatFixed3GoesThroughSinglePrecision) {
    struct Case {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"3.14159", "3.142"},
        {"  -2.5xyz", "-2.500"},
        {"abc", "0.000"},
        // 16777217 has no float of its own: the nearest is 16777216.
        {"16777217", "16777216.000"},
    };
    for (const Case& c : cases) {
        NxLumenString text(c.before);
        text.FormatFixed3();
        std::string expected(c.after);
        // The result is left-aligned and padded with spaces to 20 characters, so "3.142" is
        // followed by 15 of them.
        expected.resize(20, ' ');
        EXPECT_EQ(text, expected) << c.before;
    }
}

TEST(NxLumenString, CharacterReplacementsAndTrim) {
    NxLumenString name("a-b_c9 \xE4\x80");
    name.ReplaceNonAlnum('_');
    EXPECT_EQ(name, "a_b_c9___");

    NxLumenString title("a*b*");
    title.ReplaceChar('*', ' ');
    EXPECT_EQ(title, "a b ");

    struct Case {
        std::string_view before;
        std::string_view after;
    } trims[] = {{"  \t x y \r\n", "x y"}, {" \v\f ", ""}, {"", ""}, {"\xA0x\xA0", "\xA0x\xA0"}};
    for (const Case& c : trims) {
        NxLumenString text(c.before);
        text.Trim();
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(NxLumenString, JoinLinesReplacesOnlyCrLfPairs) {
    const NxLumenString text("a\r\nb\rc\nd\r\n");
    EXPECT_EQ(text.JoinLines(), "a b\rc\nd ");
    EXPECT_EQ(text, "a\r\nb\rc\nd\r\n");
}

TEST(NxLumenString, Hash16TakesBytesAsSigned) {
    // The hash starts at 5381 and for each byte multiplies by 33 and adds the byte, keeping 16
    // bits. For "abc" it runs 46598, then 30504, then 23691.
    struct Case {
        std::string_view text;
        uint16_t hash;
    } cases[] = {
        {"", 5381},
        // 5381 * 33 + 97 = 177670, low 16 bits 46598.
        {"a", 46598},
        {"abc", 23691},
        // 0xFF counts as -1: 5381 * 33 - 1 = 177572, low 16 bits 46500 (46755 if unsigned).
        {"\xFF", 46500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NxLumenString(c.text).Hash16(), c.hash) << c.text;
}

TEST(NxLumenString, ParseChartWord) {
    // Without a leading ampersand the output keeps its old value. Once the ampersand is seen the
    // output can change even on failure: "&Main" has no dot, so it returns false and leaves the
    // name empty.
    struct Case {
        std::string_view text;
        bool parsed;
        std::string_view name;
    } cases[] = {
        {"&Main.123", true, "Main"}, {"&.x", true, ""},    {"Main.1", false, "keep"},
        {"", false, "keep"},         {"&Main", false, ""},
    };
    for (const Case& c : cases) {
        NxLumenString name("keep");
        EXPECT_EQ(NxLumenString(c.text).ParseChartWord(name), c.parsed) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
}

TEST(NxLumenString, ParseCodeLocation) {
    // The engine knows the included subroutine "Filter" as "_s77"; its id is -5.
    struct App : NxLumenApp {
        int FindIncludedSubroutineId(const NxLumenString& name) const override {
            return name == "_s77" ? -5 : -1;
        }
    } app;
    // A failed parse still sets flowchart and block to -1 but leaves the line at its initial -8.
    // An unknown subroutine name is no failure: "&Other.9 3" parses, with the -1 from the lookup
    // as its flowchart.
    struct Case {
        const char* text;
        bool parsed;
        int flowchart, block, line;
    } cases[] = {
        {"12_34 5", true, 12, 34, 5},   {"0_7 0 ", true, 0, 7, 0},    {"&_s77.9 3", true, -5, 9, 3},
        {"&Other.9 3", true, -1, 9, 3}, {"12_34", false, -1, -1, -8}, {"&_s77.9", false, -1, -1, -8},
        {"", false, -1, -1, -8},        {"x_1 2", false, -1, -1, -8},
    };
    for (const Case& c : cases) {
        int flowchart = -8, block = -8, line = -8;
        // The block pointer comes before the flowchart pointer, although the text and the table
        // put the flowchart first.
        EXPECT_EQ(NxLumenString(c.text).ParseCodeLocation(&block, &flowchart, &line), c.parsed) << c.text;
        EXPECT_EQ(std::vector<int>({flowchart, block, line}),
                  std::vector<int>({c.flowchart, c.block, c.line}))
            << c.text;
    }
    EXPECT_TRUE(NxLumenString("1_2 3").ParseCodeLocation(nullptr, nullptr, nullptr));
}

TEST(NxLumenString, EverydayHelpersClampToTheText) {
    const NxLumenString text("Hello");
    EXPECT_EQ(text.Left(2), "He");
    EXPECT_EQ(text.Left(9), "Hello");
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Mid(3), "lo");
    EXPECT_EQ(text.Mid(1, 3), "ell");
    EXPECT_EQ(text.Mid(4, 9), "o");
    EXPECT_EQ(text.Mid(9), "");
    // A negative start is clamped to 0 and the count stays 2, so the result is "He", not an empty
    // string.
    EXPECT_EQ(text.Mid(-2, 2), "He");
    EXPECT_EQ(text.Right(3), "llo");
    EXPECT_EQ(text.Right(9), "Hello");

    NxLumenString s("aXa\xE4");
    EXPECT_EQ(s.MakeUpper(), "AXA\xE4");
    EXPECT_EQ(s.MakeLower(), "axa\xE4");

    NxLumenString r("abcabcab");
    EXPECT_EQ(r.Replace("ab", "X"), 3);
    EXPECT_EQ(r, "XcXcX");
    EXPECT_EQ(r.Replace("x", "y"), 0);
    // An empty search text matches nothing; it must neither insert text nor loop.
    EXPECT_EQ(r.Replace("", "y"), 0);
    EXPECT_EQ(r, "XcXcX");

    EXPECT_EQ(NxLumenString("PUMP").CompareNoCase("pump"), 0);
    // Folded, p sorts before t. A plain byte comparison would give the opposite order, as
    // uppercase T is below lowercase p.
    EXPECT_LT(NxLumenString("pump").CompareNoCase("Tank"), 0);

    NxLumenString f;
    f.Format("%d-%s %.2f", 5, "x", 1.5);
    EXPECT_EQ(f, "5-x 1.50");
}

TEST(NxLumenString, CloneIsAnIndependentCopy) {
    NxLumenString text("abc");
    std::unique_ptr<NxLumenString> copy(text.Clone());
    text += "d";
    EXPECT_EQ(*copy, "abc");
}
