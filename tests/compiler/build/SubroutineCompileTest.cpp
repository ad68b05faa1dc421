// The subroutine compiler against golden files, its code names and failures, and the check of
// the nesting of subroutine calls.

#include "FlowchartCompileSupport.h"

#include "compiler/build/NxSubroutineCompile.h"
#include "fakes/NxGoldenFile.h"
#include "instructions/NxSubOperandDescription.h"

namespace compile_test {
namespace {

// The golden files are compared as raw bytes, so a changed line end counts as a difference.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Parameters are appended, so the order of the calls is their order in the subroutine. A result of
// 1 marks the parameter that receives the status.
void AddParameter(CSubroutineDoc& document, const NxTypeMask& mask, const char* pseudoName, int result = 0) {
    auto parameter = std::make_unique<NxSubOperandDescription>();
    parameter->SetTypeMask(mask);
    parameter->SetOperandPseudoName(pseudoName);
    parameter->SetSubResult(result);
    document.GetParameters().AddTail(std::move(parameter));
}

// The subroutine "My Sub-1" (id -7): an integer literal p1, a string literal p2, the status
// result; an action block, a condition block with OR, a script block and a continue block
// without target. Table order: 0 2 3, then 1.
void BuildSubroutine(CompileEnv& env, const std::string& title) {
    // Replaces the "Fill.isb" path set by CompileEnv, so the code file is named after the title
    // too.
    env.subroutine.SetPathName(env.folder + title + ".isb");
    env.subroutine.SetTitle(title);
    AddParameter(env.subroutine, W3(0x1), "p1");
    AddParameter(env.subroutine, W3(0x4), "p2");
    AddParameter(env.subroutine, W3(0x8), "Not Available", /*result=*/1);
    const int scope = NxScopeSubroutine;
    CompileEnv::Fill<NxAction>(env.Add<NxActionBlock>(0, scope, kSubroutineId), {4, 159});
    auto& any = env.Add<NxConditionBlock>(1, scope, kSubroutineId);
    // Operator type 1 is the OR. It joins conditions 26 and 40, which CompileEnv adds as Latch and
    // Ready.
    any.SetOperatorType(1);
    CompileEnv::Fill<NxCondition>(any, {26, 40});
    env.Add<NxScriptBlock>(2, scope, kSubroutineId).SetCode("nLocal = nLevel;\n");
    env.Add<NxContinueBlock>(3, scope, kSubroutineId);
    env.Store();
    // Block 0 leads to block 1, whose two exits, told apart by source kinds 2 and 3, go to block 2
    // and back to block 0. The golden text therefore covers a loop as well as a forward jump.
    env.Connect(1, 0, 1, scope, kSubroutineId);
    env.Connect(2, 1, 2, scope, kSubroutineId);
    env.Connect(3, 1, 0, scope, kSubroutineId);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The output is looked for in the temporary folder, the golden name among the stored golden files.
struct GoldenCase {
    const char* name;
    std::string title;
    bool shortNames;
    std::string output;
    std::string golden;
};

class SubroutineGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(SubroutineGolden, MatchesItsGoldenText) {
    const GoldenCase& c = GetParam();
    CompileEnv env;
    BuildSubroutine(env, c.title);
    // The short name changes only the name inside the code: the output file is still expected
    // under the title, as "abc.isc".
    if (c.shortNames) {
        env.strategy.SetUseShortSubroutineNames(1);
        env.Include(c.title);
    }
    ScriptedLoggingProgressWindow log;
    // Stops here on failure, with the log lines in the report, so the later checks never judge the
    // file of a failed compile.
    ASSERT_EQ(CompileSubroutineDocument(env.subroutine, &log), 1) << testing::PrintToString(log.Lines());
    const std::string written = ReadBytes(env.folder + c.output);
    EXPECT_EQ(Bytes(written), NxGoldenBytes("compiler/build/" + c.golden, Bytes(written)));
    EXPECT_EQ(env.subroutine.GetNeedsToBeCompiled(), 0);
    // Nothing in the test writes the ".isb" file, so its presence shows that compiling saved the
    // document.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(env.folder + c.title + ".isb"))) << "saved";
}

INSTANTIATE_TEST_SUITE_P(Names, SubroutineGolden,
                         testing::Values(GoldenCase{"FileTitle", "My Sub-1", false, "My Sub-1.isc",
                                                    "my-sub-1.isc"},
                                         GoldenCase{"ShortName", "abc", true, "abc.isc", "abc-short.isc"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The code name is worked out from the file name in the path, since no title is set here. The
// space and the hyphen of "My Sub-1" each become an underscore.
TEST(SubroutineCompile, CodeNames) {
    CompileEnv env;
    env.subroutine.SetPathName(env.folder + "My Sub-1.isb");
    EXPECT_EQ(env.subroutine.GetCodeName(), "My_Sub_1");
    env.subroutine.SetPathName(env.folder + "abc.isb");
    env.Include("abc");
    EXPECT_EQ(env.subroutine.GetCodeName(), "abc") << "short names not in use";
    env.strategy.SetUseShortSubroutineNames(1);
    // The short form is "_s" followed by the name's 16-bit hash in decimal. Turning the option on
    // takes effect at the next call, with no need to set the path again.
    EXPECT_EQ(env.subroutine.GetCodeName(), "_s23691");
}

TEST(SubroutineCompile, WithoutParametersTheKindsLineIsEmptyAndNoParameterIsCopied) {
    CompileEnv env;
    env.Add<NxContinueBlock>(0, NxScopeSubroutine, kSubroutineId);
    env.Store();
    // The progress window is optional: with null the compile runs without a log.
    ASSERT_EQ(CompileSubroutineDocument(env.subroutine, nullptr), 1);
    const std::string written = ReadBytes(env.folder + "Fill.isc");
    EXPECT_NE(written.find("\r\nSUB.CODE &Fill\r\n"), std::string::npos) << written;
    // Searches the whole file, so the word must not appear anywhere in the code, block names
    // included.
    EXPECT_EQ(written.find("PARAM"), std::string::npos) << written;
}

// A failed compile leaves the previous code file whole and the subroutine still to compile.
struct FailureCase {
    // The arrange function runs on a fresh environment before the old code file is written. The
    // messages are the complete list expected, so an empty list means that no message may be
    // shown.
    const char* name;
    std::function<void(CompileEnv&)> arrange;
    std::vector<std::string> messages;
};

class SubroutineFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SubroutineFailure, KeepsThePreviousFile) {
    CompileEnv env;
    // Set beforehand, so that the 1 found at the end shows that the failed compile did not clear
    // it.
    env.subroutine.SetNeedsCompile(1);
    GetParam().arrange(env);
    // Known content goes where the compiler would write, so a truncated or partly written file
    // shows up in the comparison.
    WriteBytes(env.folder + "Fill.isc", "old code\r\n");
    EXPECT_EQ(CompileSubroutineDocument(env.subroutine, nullptr), 0);
    EXPECT_EQ(ReadBytes(env.folder + "Fill.isc"), "old code\r\n");
    EXPECT_EQ(env.subroutine.GetNeedsToBeCompiled(), 1);
    EXPECT_EQ(env.messages->Texts(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SubroutineFailure,
    testing::Values(FailureCase{"UnknownCommand",
                                [](CompileEnv& env) {
                                    CompileEnv::Fill<NxAction>(
                                        env.Add<NxActionBlock>(0, NxScopeSubroutine, kSubroutineId), {9999});
                                    env.Store();
                                },
                                {}},
                    FailureCase{"SameShortName",
                                [](CompileEnv& env) {
                                    // List entries are enough for this clash: "wqgx" has neither a
                                    // file nor an open document, so the names alone decide it.
                                    env.strategy.SetUseShortSubroutineNames(1);
                                    env.Include("Fill");
                                    env.Include("wqgx"); // the same 16-bit hash as "Fill"
                                },
                                {"Compile error: The subroutines \"Fill\" and \"wqgx\" have the same short "
                                 "name \"_s" +
                                 std::to_string(NxLumenString("Fill").Hash16()) +
                                 "\".\nRename one of them."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubroutineCompile, AFileThatCannotBeOpenedIsNamed) {
    CompileEnv env;
    // Only the strategy moves to a folder that does not exist, while the subroutine keeps its
    // path. The expected message names "missing/Fill.isc", which shows that the code file goes to
    // the strategy's folder and not to the subroutine's.
    env.strategy.SetStrategyPath(NxFileName(env.folder + "missing/Plant.idb"));
    EXPECT_EQ(CompileSubroutineDocument(env.subroutine, nullptr), 0);
    EXPECT_EQ(env.messages->Texts(),
              std::vector<std::string>{"Compilation error : Could not open run file. \nFile: " + env.folder +
                                       "missing/Fill.isc"});
}

// Subroutines S1..Sn, each calling the next.
void BuildChain(CompileEnv& env, int length) {
    // S1 gets id -21, S2 gets -22 and so on, clear of the fixture's own -7. Every block can have
    // id 0 because each lies in a scope of its own.
    for (int i = 1; i <= length; ++i) {
        const std::string name = "S" + std::to_string(i);
        env.Include(name);
        CSubroutineDoc& document = env.OpenSubroutine(name, -20 - i);
        auto& block = env.Add<NxActionBlock>(0, NxScopeSubroutine, document.GetId());
        // The last subroutine keeps an empty block, which ends the chain.
        if (i < length)
            CompileEnv::CallSubroutine(block, "S" + std::to_string(i + 1));
    }
    env.Store();
}

// Dereferences the result of the search, so the subroutine must have been opened under this name
// before.
CSubroutineDoc& Find(CompileEnv& env, const std::string& name) {
    return *static_cast<CSubroutineDoc*>(
        env.app.FindSubroutineDocByPath(NxFileName(env.folder + name + ".isb")));
}

TEST(CallDepth, SixteenLevelsPass) {
    CompileEnv env;
    BuildChain(env, 16);
    std::vector<NxLumenString> names{"Main"};
    // The last argument is the level of the subroutine passed in, and the result is the deepest
    // level reached: S1 at 1 gives S16 at 16. "Main" is already in the list of names but does not
    // count as a level.
    EXPECT_EQ(CheckSubroutineCallDepth(Find(env, "S1"), names, 1), 16);
    EXPECT_EQ(names, std::vector<NxLumenString>{"Main"}) << "the stack is left as it was";
    EXPECT_TRUE(env.messages->Texts().empty());
}

TEST(CallDepth, TheSeventeenthLevelIsRefused) {
    CompileEnv env;
    BuildChain(env, 17);
    std::vector<NxLumenString> names{"Main"};
    // A refusal gives -1 in place of a depth. S17 would stand at level 17, one past the limit.
    EXPECT_EQ(CheckSubroutineCallDepth(Find(env, "S1"), names, 1), -1);
    // The refusal passes back through all the callers, yet it may be reported only once.
    ASSERT_EQ(env.messages->Messages().size(), 1u);
    EXPECT_EQ(env.messages->Messages()[0].text,
              "Maximum Call Depth Reached!\n\nThe subroutine S16 is attempting to call S17 which exceeds the "
              "maximum nested subroutine call depth of 16.");
    // Compares the whole icon value, since MB_ICONEXCLAMATION has two bits and shares one of them
    // with MB_ICONSTOP; a test for any bit would accept both.
    EXPECT_EQ(env.messages->Messages()[0].flags & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION)
        << "found in a block";
}

TEST(CallDepth, RecursionIsRefusedNamingCallerAndCallee) {
    CompileEnv env;
    env.Include("A");
    env.Include("B");
    CSubroutineDoc& a = env.OpenSubroutine("A", -30);
    CSubroutineDoc& b = env.OpenSubroutine("B", -31);
    CompileEnv::CallSubroutine(env.Add<NxActionBlock>(0, NxScopeSubroutine, a.GetId()), "B");
    // B calls A from a script; a mention inside a comment alone would not count.
    env.Add<NxScriptBlock>(0, NxScopeSubroutine, b.GetId()).SetCode("// B();\r\nA();\r\n");
    env.Store();
    // Starts empty, so A counts as part of the calling sequence only because the check adds the
    // subroutine it is given.
    std::vector<NxLumenString> names;
    EXPECT_EQ(CheckSubroutineCallDepth(a, names, 1), -1);
    ASSERT_EQ(env.messages->Messages().size(), 1u);
    EXPECT_EQ(
        env.messages->Messages()[0].text,
        "Zel Control does not support subroutine recursion.\n\nThe subroutine B is attempting to call A "
        "which is already in the calling sequence.");
    EXPECT_EQ(env.messages->Messages()[0].flags & MB_ICONSTOP, MB_ICONSTOP) << "found in a script";
}

TEST(CallDepth, ACallMentionedOnlyInACommentIsNoCall) {
    CompileEnv env;
    env.Include("A");
    env.Include("B");
    CSubroutineDoc& a = env.OpenSubroutine("A", -30);
    // B is open and could be found, so a counted call would give depth 2 instead of 1.
    env.OpenSubroutine("B", -31);
    env.Add<NxScriptBlock>(0, NxScopeSubroutine, a.GetId()).SetCode("// B();\r\n/* B(); */ x = 1;\r\n");
    env.Store();
    std::vector<NxLumenString> names;
    EXPECT_EQ(CheckSubroutineCallDepth(a, names, 1), 1);
}

} // namespace
} // namespace compile_test
