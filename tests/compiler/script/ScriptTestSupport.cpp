/*
 * Builds the small world the script tests compile in: a strategy, one chart, one subroutine, a
 * database of items and lists of commands, with an app that writes instruction uses down as text.
 * The ScriptEnv constructor links the documents to the app, creates the item lists of both scopes
 * and then adds items and commands whose masks and operand counts steer how their names scan.
 * Tests either run a whole compile through Compile, which gathers output, counts and messages, or
 * open one with BeginScan and pull the tokens themselves.
 */
#include "ScriptTestSupport.h"

#include "compiler/script/ScriptParser.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "instructions/NxCondition.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

namespace script_test {

// The test item copies in place in every kind word.
NX_REGISTER_ITEM_COPY(99, NxTypeMask(0, 0, 0, 0xFFFFFFFF, 0), ScriptTestItem);
// This registration also sets the fifth argument to 7, the same pairing as in the operand mask of
// UnitValue, W2(0xFFFF733F, 7).
NX_REGISTER_ITEM_COPY(99, NxTypeMask(0, 0, 0xFFFFFFFF, 0, 7), ScriptTestItem);
NX_REGISTER_ITEM_COPY(99, NxTypeMask(0, 0xFFFFFFFF, 0, 0, 0), ScriptTestItem);
NX_REGISTER_ITEM_COPY(99, NxTypeMask(0xFFFFFFFF, 0, 0, 0, 0), ScriptTestItem);

namespace {

// Gives texts such as "action -2" or "condition -5". An instruction that is not an NxCondition
// counts as an action.
std::string DescribeCall(const NxInstruction& instruction) {
    const char* kind = dynamic_cast<const NxCondition*>(&instruction) ? "condition " : "action ";
    return kind + std::to_string(instruction.GetIdOfDefinition());
}

} // namespace

// When chart 5 calls Fill the line reads "add action -2 by 1/5 tree 1". Tests compare it word for
// word, so a change of wording here breaks them.
int ScriptTestApp::AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                           int addReference) {
    m_Uses.push_back("add " + DescribeCall(instruction) + " by " + std::to_string(ownerKind) + "/" +
                     std::to_string(documentId) + " tree " + std::to_string(addReference));
    return 1;
}

// A removal gets no addReference, so its line ends after the document: "remove action -3 by 2/-7".
void ScriptTestApp::RemoveInstructionReference(int ownerKind, int documentId,
                                               const NxInstruction& instruction) {
    m_Uses.push_back("remove " + DescribeCall(instruction) + " by " + std::to_string(ownerKind) + "/" +
                     std::to_string(documentId));
}

namespace {

// Operand kinds of the test commands.
const NxTypeMask kAnyNumber = W3(0x8003 | 0x6038);
// 0x6038 joins the bits of items added below: 0x8 of x, 0x10 of f, 0x20 of tDown, 0x2000 of tUp
// and 0x4000 of n64. kAnyNumber holds the same bits plus 0x8003, so a kind that fits here fits
// there as well.
const NxTypeMask kNumericVariable = W3(0x6038);
// 0x4008 is 0x8 and 0x4000 together, the kinds of x and n64.
const NxTypeMask kIntResult = W3(0x4008);
const NxTypeMask kStringOperand = W3(0x44);

} // namespace

// db is taken from app, so app has to be declared before db in the class. The app then holds plain
// pointers to members of this object, which must stay in place while the app is used.
ScriptEnv::ScriptEnv() : db(app.GetDataDude()) {
    app.m_strategy = &strategy;
    app.m_charts[kChartId] = &chart;
    app.m_subroutines[kSubroutineId] = &subroutine;
    app.m_parameters[kSubroutineId] = &parameters;
    chart.SetTitle("Main");
    chart.SetPathName("C:\\Strategies\\Main.cht");
    // The title matches the command Fill defined further down, so a call of Fill compiled in this
    // subroutine is the recursive call that the tests expect to be refused.
    subroutine.SetTitle("Fill");
    subroutine.SetPathName("C:\\Strategies\\Fill.isb");
    strategy.AddFeatureFlags(0x1); // QA asserts
    app.GetTypeMaskDefinitions().Add(
        std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, W3(0x8)));
    app.GetTypeMaskDefinitions().Add(std::make_unique<NxTypeMaskDefinition>("Float Variable", 0, W3(0x10)));
    // The lists of both scopes are set up before items are added under the same scope kinds and
    // ids.
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(2), NxScopeSubroutine, kSubroutineId);

    AddItem("x", W3(0x8));
    AddItem("y", W3(0x8));
    AddItem("Mixed", W3(0x8));
    AddItem("f", W3(0x10));
    AddItem("g", W3(0x10));
    AddItem("tDown", W3(0x20));
    AddItem("tUp", W3(0x2000));
    AddItem("n64", W3(0x4000));
    AddItem("s", W3(0x40));
    AddItem("t", W3(0x40));
    AddItem("u", W3(0x40));
    AddItem("ti", W3(0x100));
    AddItem("tf", W3(0x200));
    AddItem("t64", W3(0x10000));
    AddItem("ts", W3(0x800));
    AddItem("tp", W3(0x1000));
    AddItem("di", W0(0x40000000));
    AddItem("ai", W1(0x1));
    AddItem("Powerup", W1(0x100));
    AddItem("unitA", W2(0x1));
    AddItem("unitB", W2(0x8));
    AddItem("unitC", W2(0x10));
    AddItem("unitX", W2(0x10000000));
    AddItem("er", W1(0x8));
    AddItem("erg", W1(0x80));
    AddItem("pid", W1(0x4));
    AddItem("com", W3(0x40000));
    // The top bit 0x80000000 marks a pointer and the other bits say what it points to: pi adds the
    // 0x8 of x, pf the 0x10 of f and pti the 0x100 of ti.
    AddItem("pi", W3(0x80000008));
    AddItem("pf", W3(0x80000010));
    AddItem("pti", W3(0x80000100));
    // The kind pointed to sits in a different word from the pointer bit: 0xF0000000 in the first,
    // which includes the 0x40000000 of di.
    AddItem("pdi", NxTypeMask(0xF0000000, 0, 0, 0x80000000, 0));
    // The subroutine: parameter 0 (id -3) by reference, parameter 1 (id -2) by value.
    parameters.m_Masks = {W3(0x10), W3(0x8 | 0x1)};
    // Parameters get fixed ids instead of one from nextId. For these two the id is the index minus
    // 3, so 0 gives -3 and 1 gives -2.
    db.AddItem(*std::make_unique<ScriptTestItem>("fResult", -3, W3(0x10)), nullptr, 0, NxScopeSubroutine,
               kSubroutineId, 0);
    db.AddItem(*std::make_unique<ScriptTestItem>("nLevel", -2, W3(0x8)), nullptr, 0, NxScopeSubroutine,
               kSubroutineId, 0);
    AddItem("nLocal", W3(0x8), NxScopeSubroutine, kSubroutineId);

    // Procedures and functions.
    const int fromSubroutine = NxInstructionDefinition::FromSubroutineFile;
    // The number after the command's word is its argument count, and operands beyond it are
    // results. Add has count 2 and three operands, so it scans as a function, while Delay with 1
    // and 1 is a procedure.
    AddCommand(TestCommand("Delay", 1, "DELAY", 1, {{kAnyNumber, 3}}));
    AddCommand(TestCommand("Add", 2, "ADD", 2, {{kAnyNumber, 1}, {kAnyNumber, 1}, {W3(0x4018), 4}})
                   .Words("DADD", "FADD"));
    AddCommand(TestCommand("StartChart", 3, "START.T", 1, {{W1(0x100), 0}, {kIntResult, 10}}));
    AddCommand(TestCommand("Beep", 4, "BEEP"));
    AddCommand(TestCommand("GetTime", 5, "TIME@", 0, {{kIntResult, 10}}));
    AddCommand(TestCommand("GetTicks", 6, "TICKS@", 0, {{W3(0x4000), 11}}));
    AddCommand(TestCommand("Show", 7, "SHOW", 1, {{kAnyNumber, 1}}).Words("DSHOW", "FSHOW").Selector(0));
    AddCommand(TestCommand("Move", 8, "MOVE", 2, {{kAnyNumber, 1}, {kNumericVariable, 0}}));
    AddCommand(TestCommand("SetText", 9, "$MOVE", 2, {{kStringOperand, 0, "", " %%LEN"}, {W3(0x40), 0}}));
    AddCommand(
        TestCommand("PtrFromName", 560, "NAME>POINTER", 2, {{kStringOperand, 0}, {W3(0x80000000), 13}}));
    AddCommand(TestCommand("ClearPointer", 11, "CLR.PTR", 1, {{W3(0x80000000), 0}}));
    AddCommand(TestCommand("TablePlusChart", 12, "TPC", 2, {{W1(0x100), 0}, {W1(0x3), 100}}));
    AddCommand(TestCommand("SetPid", 13, "PID!", 2, {{W1(0x204), 0}, {kAnyNumber, 7}}));
    AddCommand(TestCommand("UnitValue", 531, "UNIT@", 1, {{W2(0xFFFF733F, 7), 2}, {W3(0x4008), 5}})
                   .Words("UNIT64@", " "));
    AddCommand(TestCommand("Wide", 14, "WIDE", 14, std::vector<TestOperand>(14, TestOperand(kAnyNumber, 3))));
    // Count 3 with a single operand fits neither a procedure nor a function, so the name scans as
    // BAD_NAME.
    AddCommand(TestCommand("Odd", 15, "ODD", 3, {{kAnyNumber, 1}}));
    // QA asserts.
    AddCommand(TestCommand("QaAssert", 710, "QA.ASSERT", 1, {{kAnyNumber, 3}}).Requires(0x1));
    AddCommand(TestCommand("QaAssertText", 719, "QA.TEXT", 1, {{kStringOperand, 0}}).Requires(0x1));
    AddCommand(TestCommand("QaAssertJoin", 720, "QA.JOIN", 2, {{kStringOperand, 0}, {kStringOperand, 0}})
                   .Requires(0x1));
    // Options.
    AddCommand(TestCommand("VintraReset", 16, "V.RESET").Requires(0x8));
    // Unlike the other requirements, this bit forbids the command when the strategy has it.
    AddCommand(TestCommand("SwapEngines", 17, "SWAP.ENGINES").Requires(0x10000));
    // 0x20 has no option message of its own, so a script using this name gets the message for an
    // unknown one.
    AddCommand(TestCommand("OddOption", 18, "ODD.OPT").Requires(0x20));
    // A subroutine with a value parameter, a reference parameter and its status; one without
    // parameters; a command of an extension file.
    AddCommand(TestCommand("Fill", -2, "_s1234", 2, {{W3(0x8 | 0x1), 1}, {W3(0x10), 0}, {kIntResult, 10}})
                   .Origin(fromSubroutine));
    // Having no operands, Drain scans as a procedure without arguments in spite of the count 255.
    AddCommand(TestCommand("Drain", -3, "_s77", 255).Origin(fromSubroutine));
    AddCommand(TestCommand("ExtBeep", -4, "EXT.BEEP").Origin(NxInstructionDefinition::FromExtensionFile));
    AddCommand(TestCommand("ExtReady", -5, "EXT.READY?").Origin(NxInstructionDefinition::FromExtensionFile),
               /*condition=*/true);

    // Conditions (their truth value counts as an operand).
    AddCommand(TestCommand("IsOn", 101, "ON?", 1, {{W0(0xF0000000), 0}}), true);
    // Beep, an action, also has no operands and is a procedure; being a condition makes IsTrue a
    // function without arguments.
    AddCommand(TestCommand("IsTrue", 102, "TRUE?"), true);
    AddCommand(TestCommand("QaTrue", 118, "QA.TRUE?", 1, {{kAnyNumber, 1}}).Requires(0x1), true);
    AddCommand(
        TestCommand("QaEqual", 119, "QA.EQ?", 2, {{kStringOperand, 0}, {kStringOperand, 0}}).Requires(0x1),
        true);
    AddCommand(TestCommand("QaText", 120, "QA.TEXT?", 1, {{kStringOperand, 0}}).Requires(0x1), true);
}

// Closes a compile that a test left open, for example after a failed ASSERT. Otherwise the next
// test could not open its own, as a nested compile is refused.
ScriptEnv::~ScriptEnv() {
    EndScriptCompile();
}

// Ids are handed out in call order, so moving an AddItem line in the constructor changes the ids
// of the items after it.
void ScriptEnv::AddItem(const std::string& name, NxTypeMask mask, int scopeKind, int scopeId) {
    AddItem(std::make_unique<ScriptTestItem>(name, nextId++, mask), scopeKind, scopeId);
}

// Owns the item and frees it on return; the database is handed a reference.
void ScriptEnv::AddItem(std::unique_ptr<NxLumenItem> item, int scopeKind, int scopeId) {
    // A failed ASSERT returns from this function but not from its caller, so the constructor would
    // go on with the next item.
    ASSERT_EQ(db.AddItem(*item, nullptr, 0, scopeKind, scopeId, 0), 1) << item->GetName();
}

void ScriptEnv::AddCommand(const TestCommand& command, bool condition) {
    NxDefinitionLists& lists = app.GetDefinitionLists();
    if (condition)
        lists.m_Conditions.Add(std::make_unique<TestDefinition<NxConditionDefinition>>(command));
    else
        lists.m_Actions.Add(std::make_unique<TestDefinition<NxActionDefinition>>(command));
}

// Runs scanner and parser over the whole script and returns the results by value, so they stay
// valid after the compile is closed. parseResult is what yyparse returned; the error count is kept
// apart from it.
CompileResult ScriptEnv::Compile(const std::string& script, int scopeKind) {
    CompileResult result;
    std::string sink;
    NxTextFileWriter file(&sink);
    RecordingErrorList list;
    ScriptedLoggingProgressWindow report;
    const int id = scopeKind == 2 ? kSubroutineId : kChartId;
    // ASSERT needs a function that returns void, so this is an EXPECT, and the parser still runs
    // after a failed start.
    EXPECT_EQ(BeginScriptCompile(&block, script, &list, &file, scopeKind, id, &report), 1);
    result.parseResult = yyparse();
    result.errors = GetScriptErrorCount();
    result.warnings = GetScriptWarningCount();
    EndScriptCompile();
    // The writer fills sink through a pointer, so it is closed before the text is copied.
    file.Close();
    result.output = sink;
    // Drops a \r directly before a \n and keeps a lone one: "a\r\nb\r" becomes "a\nb\r". output
    // keeps the text as written.
    for (size_t i = 0; i < sink.size(); ++i) {
        if (!(sink[i] == '\r' && i + 1 < sink.size() && sink[i + 1] == '\n'))
            result.text += sink[i];
    }
    result.messages = list.m_Lines;
    result.report = report.Lines();
    return result;
}

// Leaves the compile open for the caller, who pulls tokens and then calls EndScriptCompile. No
// error list is passed, so tests that compare messages open their compile themselves.
void ScriptEnv::BeginScan(const std::string& script, int scopeKind) {
    const int id = scopeKind == 2 ? kSubroutineId : kChartId;
    ASSERT_EQ(BeginScriptCompile(&block, script, nullptr, nullptr, scopeKind, id, nullptr), 1);
}

} // namespace script_test
