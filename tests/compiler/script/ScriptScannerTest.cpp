/*
 * Checks the scanner token by token, from keywords, literals and comments to inline code, line
 * counting and source positions. ScanAll opens a compile, turns the tokens into short texts
 * through Describe and closes the compile, and the tests compare texts, lines and messages with
 * what they expect. Describe reads the value of the current token from the scanner's shared state,
 * so it has to run before the next yylex. Later tests call yylex themselves, as they look at the
 * state between tokens or at a compile opened inside another.
 */
#include "ScriptTestSupport.h"

#include "compiler/script/ScriptScanner.h"
#include "platform/text/NxFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace {

// One token as text: keywords and operators by code, one-character tokens quoted, literals
// and names with their values.
std::string Describe(int token) {
    const ScriptTokenValue& value = GetScriptTokenValue();
    switch (token) {
    case LIT_INT32:
        return "i32 " + std::to_string(value.int32);
    case LIT_INT64:
        return "i64 " + std::to_string(value.int64);
    case LIT_FLOAT:
        // %g keeps six significant digits, so 3.402823e+38 is expected as 3.40282e+038, with a
        // three-digit exponent, and a value beyond the float range as inf.
        return NxFormat("f %g", static_cast<double>(value.real));
    case LIT_STRING:
        return "str " + value.text;
    case INLINE_FORTH:
        return "inline " + value.text;
    default:
        break;
    }
    // Tokens below 256 are the character itself, which is why + is expected as '+' while == is
    // 310. The end token 0 does not get here, since ScanAll stops on it.
    if (token < 256)
        return std::string("'") + static_cast<char>(token) + "'";
    // Names carry their text after the code, so "262 x" is a numeric variable and "263 endcase" a
    // BAD_NAME. Keywords fall through to the bare number.
    if (IsScriptItemToken(token) || IsScriptCommandToken(token) || token == BAD_NAME)
        return std::to_string(token) + " " + value.text;
    return std::to_string(token);
}

// tokens and lines run in parallel, with one entry per token, while messages has a length of its
// own.
struct Scan {
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    std::vector<int> lines;
};

Scan ScanAll(ScriptEnv& env, const std::string& script) {
    Scan scan;
    RecordingErrorList list;
    EXPECT_EQ(BeginScriptCompile(&env.block, script, &list, nullptr, 1, kChartId, nullptr), 1);
    // The guard stops a scan that does not reach the end token after 10000 tokens, so a scanner
    // stuck on one spot fails the check below instead of hanging the test.
    for (int token = yylex(), guard = 0; token != 0 && guard < 10000; token = yylex(), ++guard) {
        scan.tokens.push_back(Describe(token));
        scan.lines.push_back(GetScriptTokenLocation().line);
    }
    EXPECT_EQ(yylex(), 0) << "the end of the text stays the end";
    EndScriptCompile();
    scan.messages = list.m_Lines;
    return scan;
}

// One row of the table: a script with the tokens and messages it must give, both compared in full
// and in order. The name labels a failure.
struct TokenCase {
    const char* name;
    std::string script;
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
};

class ScriptScannerTest : public ::testing::Test {
protected:
    ScriptEnv env;
};

TEST_F(ScriptScannerTest, TokenStreams) {
    // 1024 characters is the longest string literal: string1024 passes unchanged, while string1025
    // is cut to the same 1024 characters and reported.
    const std::string k1024(1024, 'k');
    // 0xFFFFFFFF wraps to -1 in 32 bits, and '\xE9' is 233 read as a signed character, 233 - 256 =
    // -23. Unclosed text differs by case: a string stopped by a line break still gives its text
    // with a message, a quote with no line break after it is an unexpected character, and an open
    // block comment swallows the rest silently. In inline code the two markers give empty entries,
    // while blank lines and text beside the end marker are dropped.
    const TokenCase cases[] = {
        {"keywordsInAnyCase", "IF x == 1 THEN", {"283", "262 x", "310", "i32 1", "284"}, {}},
        {"keywordsLowerCase", "if x == 1 then", {"283", "262 x", "310", "i32 1", "284"}, {}},
        {"chrInAnyCase", "Chr CHR chr", {"282", "282", "282"}, {}},
        {"everyKeyword",
         "if then else elseif endif null for to step next switch endswitch case break default while do wend "
         "repeat until",
         {"283", "284", "285", "286", "287", "288", "289", "290", "291", "292",
          "293", "294", "295", "297", "298", "299", "300", "301", "302", "303"},
         {}},
        {"wordOperators",
         "and or xor bitand bitor bitxor not BitNot",
         {"304", "305", "306", "307", "308", "309", "319", "320"},
         {}},
        {"symbolOperators",
         "== <> < <= > >= << >> += = - + * / % ; ( ) , [ ] &  :",
         {"310", "311", "312", "313", "314", "315", "316", "317", "318", "'='", "'-'", "'+'",
          "'*'", "'/'", "'%'", "';'", "'('", "')'", "','", "'['", "']'", "'&'", "':'"},
         {}},
        {"minusEqualsIsTwoTokens", "x -= 1", {"262 x", "'-'", "'='", "i32 1"}, {}},
        {"endcaseIsAName",
         "endcase",
         {"263 endcase"},
         {"Error on line 1: Unable to find variable or command \"endcase\" @1"}},
        {"leadingZerosAreSeparateLiterals", "007 08", {"i32 0", "i32 0", "i32 7", "i32 0", "i32 8"}, {}},
        {"hexLiterals",
         "0x1F 0X1f 0xFFFFFFFF 0x1Fi64 0XaI64",
         {"i32 31", "i32 31", "i32 -1", "i64 31", "i64 10"},
         {}},
        {"zeroXAloneIsZeroAndAName", "0x", {"i32 0", "262 x"}, {}},
        {"decimalLiterals",
         "123 2147483647 5i64 9223372036854775807i64",
         {"i32 123", "i32 2147483647", "i64 5", "i64 9223372036854775807"},
         {}},
        {"floatLiterals", "12.5.3 .25 1.5e3 2.5E-2", {"f 12.5", "f 0.3", "f 0.25", "f 1500", "f 0.025"}, {}},
        {"oneEFiveIsOneAndAName",
         "1e5",
         {"i32 1", "263 e5"},
         {"Error on line 1: Unable to find variable or command \"e5\" @1"}},
        {"pointAfterDigitsIsUnexpected", "1.", {"i32 1"}, {"Error on line 1: Unexpected character \".\" @1"}},
        {"characterLiterals", "'A' '\xE9' ''' '\n'", {"i32 65", "i32 -23", "i32 39", "i32 10"}, {}},
        {"twoCharactersInQuotes",
         "'ab'",
         {"263 ab"},
         {"Error on line 1: Unexpected character \"'\" @1",
          "Error on line 1: Unable to find variable or command \"ab\" @1",
          "Error on line 1: Unexpected character \"'\" @1"}},
        {"starBeforeALetterDereferences", "x*pi", {"262 x", "262 *pi"}, {}},
        {"starBeforeANonPointer",
         "x*y",
         {"262 x", "263 *y"},
         {"Error on line 1: Unable to find variable or command \"*y\" @1"}},
        {"spacedStarMultiplies", "x * y", {"262 x", "'*'", "262 y"}, {}},
        {"leadingUnderscoreIsUnexpected",
         "_x",
         {"262 x"},
         {"Error on line 1: Unexpected character \"_\" @1"}},
        {"exclamationIsUnexpected",
         "x ! y",
         {"262 x", "262 y"},
         {"Error on line 1: Unexpected character \"!\" @1"}},
        {"highCharactersAreUnexpected",
         "x \xE9",
         {"262 x"},
         {"Error on line 1: Unexpected character \"\xE9\" @1"}},
        {"lineComment", "x = 5;// note", {"262 x", "'='", "i32 5", "';'"}, {}},
        {"blockCommentsDoNotNest", "/* a /* b */ x */", {"262 x", "'*'", "'/'"}, {}},
        {"unterminatedBlockComment", "x /* y", {"262 x"}, {}},
        {"strings", "\"a\\b\" \"\"", {"str a\\b", "str "}, {}},
        {"unterminatedString", "\"abc\nx", {"str abc", "262 x"}, {"Error on line 1: Unterminated string @1"}},
        {"quoteAtTheEnd",
         "x \"ab",
         {"262 x", "263 ab"},
         {"Error on line 1: Unexpected character \"\"\" @1",
          "Error on line 1: Unable to find variable or command \"ab\" @1"}},
        {"string1024", "\"" + k1024 + "\"", {"str " + k1024}, {}},
        {"string1025",
         "x \"" + k1024 + "k\"",
         {"262 x", "str " + k1024},
         {"Error on line 1: String literal too long. Must be 1024 characters or less. @1"}},
        {"largestFloat", "3.402823e+38", {"f 3.40282e+038"}, {}},
        {"floatBeyondRange",
         "x 3.5e+38",
         {"262 x", "f inf"},
         {"Error on line 1: Invalid float literal 3.5e+38. Must be between -3.402823e+38 and 3.402823e+38. "
          "@1"}},
        {"tinyFloatIsZero", "1.0e-50", {"f 0"}, {}},
        {"specialNames",
         "__LINE_NUM__\n__line_str__ __CHART_NUM__ __CHART_STR__\n\n__BLOCK_NUM__ __Block_Str__",
         {"i32 1", "str 2", "i32 5", "str Main", "i32 3", "str Block 3"},
         {}},
        {"storedCaseOfAName", "MIXED mixed", {"262 Mixed", "262 Mixed"}, {}},
        {"inlineCode",
         "x __velkforth__ \n  1 2 +\n\t \nA __EndVelkForth__ junk\ny",
         {"262 x", "inline ", "inline   1 2 +\n", "inline ", "262 y"},
         {}},
        {"inlineRestOfTheFirstLine",
         "__VELKFORTH__ 7 .\n__endvelkforth__",
         {"inline ", "inline  7 .\n", "inline "},
         {}},
        {"lastInlineLineKeptWithALineBreak", "__velkforth__\n1 2 +", {"inline ", "inline 1 2 +\n"}, {}},
        {"inlineToTheEnd", "__velkforth__\n1\n", {"inline ", "inline 1\n"}, {}},
    };
    // The rows share one environment, and a compile left open by one row would make the next
    // BeginScriptCompile return 0, so ScanAll has to close it on each pass.
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan scan = ScanAll(env, c.script);
        EXPECT_EQ(scan.tokens, c.tokens);
        EXPECT_EQ(scan.messages, c.messages);
    }
}

TEST_F(ScriptScannerTest, CrLfAndLfGiveTheSameLines) {
    const Scan lf = ScanAll(env, "x\ny /* a\nb */\n\n'\n' z\n__velkforth__\n 1\n__endvelkforth__\ns");
    // The character literal keeps a bare \n in this script too, because two characters between the
    // quotes would not scan as a literal.
    const Scan crlf =
        ScanAll(env, "x\r\ny /* a\r\nb */\r\n\r\n'\n' z\r\n__velkforth__\r\n 1\r\n__endvelkforth__\r\ns");
    EXPECT_EQ(lf.lines, (std::vector<int>{1, 2, 5, 5, 6, 7, 8, 9}));
    EXPECT_EQ(crlf.lines, lf.lines);
    EXPECT_EQ(crlf.tokens, lf.tokens);
}

TEST_F(ScriptScannerTest, LocationsAndCharactersScanned) {
    // With its \r the text is 13 characters long, but the final count is 12: nine up to the
    // semicolon, then \n, the tab and f.
    env.BeginScan("  x = 10;\r\n\tf");
    // The column is that of the token's last character, counted from 1, so 10 fills columns 7 and
    // 8 and reports 8. A tab counts as one column, which puts f at 2. The end token leaves the
    // location and both remembered tokens as they were.
    struct Step {
        int token;
        int line;
        int column;
        int64_t scanned;
        const char* last;
        const char* previous;
    } steps[] = {
        {VAR_NUM, 1, 3, 3, "x", ""}, {'=', 1, 5, 5, "=", "x"},      {LIT_INT32, 1, 8, 8, "10", "="},
        {';', 1, 9, 9, ";", "10"},   {VAR_NUM, 2, 2, 12, "f", ";"}, {0, 2, 2, 12, "f", ";"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.last);
        EXPECT_EQ(yylex(), step.token);
        EXPECT_EQ(GetScriptTokenLocation().line, step.line);
        EXPECT_EQ(GetScriptTokenLocation().column, step.column);
        EXPECT_EQ(GetScriptCharactersScanned(), step.scanned);
        EXPECT_EQ(GetScriptLastToken().text, step.last);
        EXPECT_EQ(GetScriptPreviousToken().text, step.previous);
    }
    EndScriptCompile();
    // The counters stay readable after the scan.
    EXPECT_EQ(GetScriptCharactersScanned(), 12);
    EXPECT_EQ(GetScriptLastToken().line, 2);
}

// The item name depends on the kind of token: a dereferenced *pi yields pi, while a command or a
// literal stands for no item and yields an empty name.
TEST_F(ScriptScannerTest, ItemNameOfATokenDropsTheStar) {
    env.BeginScan("*pi pi Beep 5");
    int token = yylex();
    EXPECT_EQ(GetScriptTokenItemName(token), "pi");
    // The value text keeps its star; dropping it affects the returned name alone.
    EXPECT_EQ(GetScriptTokenValue().text, "*pi");
    token = yylex();
    EXPECT_EQ(token, VAR_PTR);
    EXPECT_EQ(GetScriptTokenItemName(token), "pi");
    token = yylex();
    EXPECT_EQ(token, COMMAND_PROCEDURE_NO_ARGS);
    EXPECT_EQ(GetScriptTokenItemName(token), "");
    EXPECT_EQ(GetScriptTokenItemName(yylex()), "");
    EndScriptCompile();
}

// The refused call returns 0 and must leave the open scan as it was. The x read afterwards shows
// this, since a replaced text would give y.
TEST_F(ScriptScannerTest, ANestedCompileIsRefused) {
    env.BeginScan("x");
    EXPECT_EQ(BeginScriptCompile(&env.block, "y", nullptr, nullptr, 1, kChartId, nullptr), 0);
    EXPECT_EQ(yylex(), VAR_NUM);
    EXPECT_EQ(GetScriptTokenValue().text, "x");
    EndScriptCompile();
    EXPECT_EQ(yylex(), 0) << "no text once the compile is closed";
}

} // namespace
