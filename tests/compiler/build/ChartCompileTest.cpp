// The chart compiler: the controller text of every block kind against golden files, the task
// word and task line, online changes, and what a failed compile leaves behind.

#include "FlowchartCompileSupport.h"

#include "compiler/build/NxChartCompile.h"
#include "fakes/NxGoldenFile.h"
#include "fakes/NxTestLocalTime.h"
#include "platform/text/NxTextFileWriter.h"

#include <ctime>

namespace compile_test {
namespace {

// Compiles small charts put together in memory and compares the files written to the environment's
// folder with golden files or short texts. A test adds and fills blocks, stores them, makes the
// connections, and then calls the compiler, which returns 1 for success and 0 for failure. Results
// are read back from disk and from the chart's stored item, whose needs-compile flag tells whether
// the code file is up to date.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The chart "Main" with one block of every kind. Table order: 0 2 4 6 8 9 (actions, script,
// sync, continues) then the conditions 1 3.
void BuildEveryKind(CompileEnv& env) {
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0), {4, 159});   // an odd count of 159
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(2), {159, 159}); // an even count
    env.Add<NxScriptBlock>(4).SetCode("x = y + 1;\nBeep();\n");
    env.Add<NxCheckpointBlock>(6);
    // Continue blocks lead on through their target and not through a connection, so 8 and 9 appear
    // as the source of none below.
    env.Add<NxContinueBlock>(8).SetTarget(0);
    env.Add<NxContinueBlock>(9); // no target: to "DUMMY"
    auto& all = env.Add<NxConditionBlock>(1);
    all.SetOperatorType(0);
    CompileEnv::Fill<NxCondition>(all, {26, 40, 27, 115});
    auto& any = env.Add<NxConditionBlock>(3);
    any.SetOperatorType(1);
    CompileEnv::Fill<NxCondition>(any, {26, 40});
    env.Store();
    // The arguments are the kind of exit, the source block and the destination block. Kind 1
    // leaves an action block, 2 and 3 the TRUE and FALSE exit of a condition, 4 a script and 5 the
    // checkpoint. The FALSE exit of block 3 stays open.
    env.Connect(1, 0, 2);
    env.Connect(1, 2, 1);
    env.Connect(2, 1, 4); // TRUE
    env.Connect(3, 1, 3); // FALSE, backward from the last entry
    env.Connect(4, 4, 6);
    env.Connect(5, 6, 8);
    env.Connect(2, 3, 0);
}

struct GoldenCase {
    const char* name;
    int debugLevel;
    const char* golden;
};

class ChartGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ChartGolden, EveryBlockKindMatchesItsGoldenText) {
    CompileEnv env;
    BuildEveryKind(env);
    env.strategy.SetDebugLevel(GetParam().debugLevel);
    // The log is captured only to be printed if the compile fails.
    ScriptedLoggingProgressWindow log;
    ASSERT_EQ(CompileChartDocument(env.chart, &log), 1) << testing::PrintToString(log.Lines());
    const std::string written = ReadBytes(env.folder + "Main.ccd");
    EXPECT_EQ(Bytes(written),
              NxGoldenBytes(std::string("compiler/build/") + GetParam().golden, Bytes(written)));
    // The item is fetched again after the compile, so this sees the flag as the compiler stored
    // it.
    EXPECT_EQ(env.ChartItem()->m_bNeedsCompile, 0);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Levels, ChartGolden,
                         testing::Values(GoldenCase{"FullDebug", CStrategyDoc::FullDebug, "main-full.ccd"},
                                         GoldenCase{"MinimalDebug", CStrategyDoc::MinimalDebug,
                                                    "main-minimal.ccd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartCompile, TheInterruptChartSendsOpenExitsToDummy) {
    CompileEnv env;
    // Nothing but this file name marks the chart as the interrupt chart; it also decides the name
    // of the output. No connections follow, so the exits of all three blocks are open.
    env.chart.SetPathName(env.folder + "Interrupt.cht");
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0), {4});
    env.Add<NxCheckpointBlock>(1);
    env.Add<NxConditionBlock>(2).SetOperatorType(0);
    env.Store();
    ASSERT_EQ(CompileChartDocument(env.chart, nullptr), 1);
    const std::string written = ReadBytes(env.folder + "Interrupt.ccd");
    EXPECT_EQ(Bytes(written), NxGoldenBytes("compiler/build/interrupt.ccd", Bytes(written)));
}

TEST(ChartCompile, AnOnlineChangeAppendsADatedWordWithoutTaskLine) {
    CompileEnv env;
    BuildEveryKind(env);
    auto item = env.ChartItem();
    item->m_bOnlineChange = 1;
    // The flag is set on the item first and then written back, since the compiler works from the
    // stored item.
    env.db.UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    env.chart.SetModificationTimestamp(LocalTime(2026, 12, 14, 5, 6, 7));
    // The file already holds a line, which must still stand in front of the new text because an
    // online change appends.
    WriteBytes(env.folder + "Main.con", "\\ before\r\n");

    ASSERT_EQ(CompileChartDocument(env.chart, nullptr), 1);
    const std::string written = ReadBytes(env.folder + "Main.con");
    EXPECT_EQ(Bytes(written), NxGoldenBytes("compiler/build/main.con", Bytes(written)));
    // Searching backward from position 0 can match only at the very start, so this tests for a
    // prefix. The date in it is the modification time set above.
    EXPECT_EQ(written.rfind("\\ before\r\n: 'Main .\" 12/14/2026 05:06:07\" ;\r\n", 0), 0u);
    EXPECT_EQ(written.find("SETTASK"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(env.folder + "Main.ccd")));
}

// A failed compile leaves the previous code file whole and the chart marked for compiling.
struct FailureCase {
    const char* name;
    // Runs after the first action block has been stored, so a case that adds another block has to
    // store again.
    std::function<void(CompileEnv&)> arrange;
    // The message box texts expected, in order; empty where the failure shows no message box.
    std::vector<std::string> messages;
};

class ChartFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ChartFailure, KeepsThePreviousFileAndTheNeedsCompileFlag) {
    CompileEnv env;
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0), {4});
    env.Store();
    GetParam().arrange(env);
    // Written after the arranging step and before the compile, so any change to it comes from the
    // compile.
    WriteBytes(env.folder + "Main.ccd", "old code\r\n");
    auto item = env.ChartItem();
    // Cleared and stored beforehand, so the 1 found afterwards must have been set by the failed
    // compile.
    item->m_bNeedsCompile = 0;
    env.db.UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0);

    EXPECT_EQ(CompileChartDocument(env.chart, nullptr), 0);
    EXPECT_EQ(ReadBytes(env.folder + "Main.ccd"), "old code\r\n");
    EXPECT_EQ(env.ChartItem()->m_bNeedsCompile, 1);
    EXPECT_EQ(env.messages->Texts(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ChartFailure,
    testing::Values(FailureCase{"UnknownCommand",
                                [](CompileEnv& env) {
                                    // Block 0 stays valid, so one bad block is enough to fail the
                                    // whole chart.
                                    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(1), {9999});
                                    env.Store();
                                },
                                {}},
                    FailureCase{"ScriptError",
                                [](CompileEnv& env) {
                                    env.Add<NxScriptBlock>(1).SetCode("x = ;\n");
                                    env.Store();
                                },
                                {}},
                    FailureCase{"SubroutineNotIncluded",
                                [](CompileEnv& env) {
                                    // The list takes over the object. No block calls "Dose": the
                                    // entry in the used list alone makes the compile fail.
                                    auto used = std::make_unique<NxLumenObject>();
                                    used->SetName("Dose");
                                    env.chart.GetUsedSubroutines().Add(std::move(used));
                                },
                                {"Cannot locate the subroutine \"Dose\"\nreferenced in the strategy.\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartCompile, AFileThatCannotBeOpenedIsNamed) {
    CompileEnv env;
    // The folder in this path does not exist, so the run file cannot be created.
    env.chart.SetPathName(env.folder + "missing/Main.cht");
    env.Store();
    EXPECT_EQ(CompileChartDocument(env.chart, nullptr), 0);
    EXPECT_EQ(env.messages->Texts(), std::vector<std::string>{"Compile error: Cannot open the run file\n\"" +
                                                              env.folder + "missing/Main.ccd\""});
    // Stops the test unless there is exactly one message, as the next line reads element 0.
    ASSERT_EQ(env.messages->Messages().size(), 1u);
    // The mask leaves other flags, such as the buttons, out of the comparison.
    EXPECT_EQ(env.messages->Messages()[0].flags & MB_ICONSTOP, MB_ICONSTOP);
}

TEST(ChartCompile, AConnectionFromOutsideTheTableIsSkippedWithAWarning) {
    CompileEnv env;
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0), {4});
    env.Store();
    // Block 0 is the only block, so 77 cannot be found as a source. The compile drops this
    // connection, still returns 1 and writes the code of block 0.
    env.Connect(1, 77, 0); // its source block is gone
    ScriptedLoggingProgressWindow log;
    ASSERT_EQ(CompileChartDocument(env.chart, &log), 1);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"    WARNING - The connection #50 leaves block #77, which is "
                                       "not in the flowchart; the connection is skipped."});
    EXPECT_NE(ReadBytes(env.folder + "Main.ccd").find("0 JUMP ;"), std::string::npos);
}

TEST(ChartCompile, LocalAllocationIsTheDeepestNestingOfTheCalls) {
    CompileEnv env;
    env.Include("Dose");
    CSubroutineDoc& dose = env.OpenSubroutine("Dose", -20);
    // "Dose" gets a block of its own that calls nothing, which keeps the nesting at one level.
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0, NxScopeSubroutine, dose.GetId()), {4});
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0), {4});
    env.Store();

    std::string none;
    NxTextFileWriter withoutCalls(&none);
    // Having nothing to write counts as success, so the result is 1 although the text stays empty.
    EXPECT_EQ(WriteChartLocalAllocation(env.chart, withoutCalls), 1);
    withoutCalls.Close();
    EXPECT_EQ(none, "") << "a chart calling no subroutine has no line";

    // The chart now calls "Dose", which calls no further subroutine, so the deepest nesting is 1,
    // the number at the start of the expected line.
    CompileEnv::CallSubroutine(env.Add<NxActionBlock>(1), "Dose");
    env.Store();
    std::string one;
    NxTextFileWriter withCall(&one);
    EXPECT_EQ(WriteChartLocalAllocation(env.chart, withCall), 1);
    // The writer is closed before its text is read, so that nothing is still held back in it.
    withCall.Close();
    EXPECT_EQ(one, "1 &Main LOCAL.ALLOC\r\n");
}

} // namespace
} // namespace compile_test
