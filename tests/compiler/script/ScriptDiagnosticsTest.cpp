/*
 * Checks what the script compiler reports and how its small text and tree helpers behave. Reports
 * go to an error list, to a progress report and to counters. Tests that call the reporters or the
 * reference formatter by hand first open a compile with BeginScriptCompile and close it with
 * EndScriptCompile, because those functions work on the state of the current compile. The others
 * run a whole script through ScriptEnv or call a helper on plain data.
 */
#include "ScriptTestSupport.h"

#include "compiler/script/ScriptScanner.h"
#include "compiler/script/ScriptTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace {

class ScriptDiagnosticsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so nothing compiled or added in one test
    // reaches the next.
    ScriptEnv env;
};

TEST_F(ScriptDiagnosticsTest, ReportersWriteBothListsAndCount) {
    RecordingErrorList list;
    ScriptedLoggingProgressWindow report;
    ASSERT_EQ(BeginScriptCompile(&env.block, "x\n= y", &list, nullptr, 1, kChartId, &report), 1);
    yylex();
    yylex();
    yylex(); // y on line 2 is the last token, "=" on line 2 the previous, x on line 1 before them
    TreeNodeStruct* node = MakeVariableNode("y", ScriptNodeLocation{7, 1});
    // The bare text "parse error" is replaced by one that names the last token, here y. Other
    // texts pass unchanged.
    ReportScriptError("parse error");
    ReportScriptError("Bad thing");
    ReportScriptErrorArg("Bad %s here", "x");
    ReportScriptNodeError("Node thing", node);
    ReportScriptNodeErrorArg("Node \"%s\" thing", node);
    // A null node drops the report from both outputs and from the counter, so six error calls
    // count as five.
    ReportScriptNodeError("Not reported", nullptr);
    ReportScriptWarning("Careful");
    // A raw line gets the "@2" suffix but no prefix, stays out of the progress report and moves no
    // counter.
    AddScriptErrorListLine("Raw line");
    EXPECT_EQ(GetScriptErrorCount(), 5);
    EXPECT_EQ(GetScriptWarningCount(), 1);
    EndScriptCompile();
    EXPECT_EQ(list.m_Lines, (std::vector<std::string>{
                                "Error on line 2: syntax error at or near \"y\" @2",
                                "Error on line 2: Bad thing @2",
                                "Error on line 2: Bad x here @2",
                                "Error on line 7: Node thing @7",
                                "Error on line 7: Node \"y\" thing @7",
                                "Warning on line 2: Careful @2",
                                "Raw line @2",
                            }));
    EXPECT_EQ(report.Lines(), (std::vector<std::string>{
                                  "    ERROR - Block #3 'Block 3', line 2: syntax error at or near \"y\"",
                                  "    ERROR - Block #3 'Block 3', line 2: Bad thing",
                                  "    ERROR - Block #3 'Block 3', line 2: Bad x here",
                                  "    ERROR - Block #3 'Block 3', line 7: Node thing",
                                  "    ERROR - Block #3 'Block 3', line 7: Node \"y\" thing",
                                  "    WARNING - Block #3 'Block 3', line 2: Careful",
                              }));
    EXPECT_EQ(report.GetErrorCount(), 5);
    EXPECT_EQ(report.GetWarningCount(), 1);
}

TEST_F(ScriptDiagnosticsTest, ASyntaxErrorNamesItsTokenButListsTheLineBefore) {
    const CompileResult result = env.Compile("x = 1;\n\n\ny = 2;\n) x = 3;");
    EXPECT_EQ(result.messages, std::vector<std::string>{"Error on line 5: syntax error at or near \")\" @4"});
    EXPECT_EQ(result.report, std::vector<std::string>{
                                 "    ERROR - Block #3 'Block 3', line 5: syntax error at or near \")\""});
}

TEST_F(ScriptDiagnosticsTest, WithoutListOrReportOnlyTheCountersMove) {
    ASSERT_EQ(BeginScriptCompile(nullptr, "", nullptr, nullptr, 1, kChartId, nullptr), 1);
    ReportScriptError("one");
    ReportScriptWarning("two");
    EndScriptCompile();
    // The counters are read after the compile has ended: EndScriptCompile must leave them
    // standing.
    EXPECT_EQ(GetScriptErrorCount(), 1);
    EXPECT_EQ(GetScriptWarningCount(), 1);
}

// A block comment shrinks to the line breaks inside it, so later lines keep their numbers. An
// unclosed block gives one break more than it contained. Quotes do not protect a "//", so a string
// holding one is cut there.
TEST(StripScriptComments, KeepsTheLineCount) {
    struct Case {
        const char* name;
        const char* text;
        const char* stripped;
    } cases[] = {
        {"lineComment", "x = 1; // one\r\ny = 2;", "x = 1; \r\ny = 2;"},
        {"lineCommentAtTheEnd", "x = 1; // one", "x = 1; "},
        {"blockOverThreeLines", "a /* one\r\ntwo\r\nthree */ b", "a \r\n\r\n b"},
        {"unclosedBlock", "a /* one\r\ntwo", "a \r\n\r\n"},
        {"blockThenLine", "a /* x */ b // y\r\nc", "a  b \r\nc"},
        {"lineCommentHidesTheBlockEnd", "a // /* b\r\nc */ d", "a \r\nc */ d"},
        {"stringsAreNotRecognised", "s = \"http://x\";\r\n", "s = \"http:\r\n"},
        {"noComment", "x = 1;", "x = 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxLumenString text = c.text;
        StripScriptComments(text);
        EXPECT_EQ(text, c.stripped);
    }
}

TEST(IsScriptLineEmpty, AfterComments) {
    const NxLumenString script = "x = 1;\r\n// only a comment\r\n   \r\n/* a\r\nb */\r\ny";
    struct Case {
        int line;
        bool empty;
    } cases[] = {{0, false}, {1, true},  {2, false}, {3, true},
                 {4, true},  {5, false}, {6, false}, {-1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsScriptLineEmpty(script, c.line), c.empty) << "line " << c.line;
    EXPECT_FALSE(IsScriptLineEmpty("", 0));
    EXPECT_TRUE(IsScriptLineEmpty("x\r\n\r\n", 1));
}

TEST_F(ScriptDiagnosticsTest, ItemReferencesOfParameters) {
    ASSERT_EQ(BeginScriptCompile(&env.block, "", nullptr, nullptr, 2, kSubroutineId, nullptr), 1);
    struct Case {
        const char* name;
        int id;
        const char* reference;
    } cases[] = {
        {"byValue", -2, "^nLevel"},
        {"byReference", -3, "0 PARAM"},
        {"item", 4, "^nLevel"},
        {"noId", -1, ""},
    };
    for (const Case& c : cases) {
        // The id decides the form: -2 and the ordinary id 4 use the caller's "^%s" pattern, -3
        // ignores it, and -1 leaves the output empty.
        ScriptTestItem item("nLevel", c.id, W3(0x8));
        std::string output;
        FormatScriptItemReference(output, item, "nLevel", "^%s");
        EXPECT_EQ(output, c.reference) << c.name;
    }
    EndScriptCompile();
}

TEST(AppendTreeNode, ChainsPartsWithBackLinks) {
    TreeNodeStruct a, b, c;
    EXPECT_EQ(AppendTreeNode(&a, &b), &a);
    // Appending to the head again must walk to the end of the chain, so c lands behind b and its
    // back link names b, not the head.
    EXPECT_EQ(AppendTreeNode(&a, &c), &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, &c);
    EXPECT_EQ(c.parent, &b);
    EXPECT_EQ(b.parent, &a);
}

} // namespace

namespace {

TEST_F(ScriptDiagnosticsTest, ParseTraceOnlyWhenTheEnvironmentAsks) {
    ::testing::internal::CaptureStderr();
    env.Compile("x = 1;");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    setenv("ZEL_PARSE_TRACE", "1", 1);
    ::testing::internal::CaptureStderr();
    env.Compile("x = 1;");
    const std::string trace = ::testing::internal::GetCapturedStderr();
    // The variable belongs to the whole process, so it is removed before the checks to keep later
    // compiles silent.
    unsetenv("ZEL_PARSE_TRACE");
    EXPECT_EQ(trace.rfind("Starting parse\n", 0), 0u) << trace;
    EXPECT_NE(trace.find("Reducing"), std::string::npos);
    EXPECT_NE(trace.find("Now at end of input."), std::string::npos);
}

} // namespace
