/*
 * Checks how one script name becomes a token: which kind of item or command it is, which spelling
 * its value text takes and which message a refused name causes. The fixture opens a compile on the
 * test environment, pulls tokens with yylex and closes it again, because the scanner functions
 * share one state and refuse a second open compile. Later tests switch on modes that count
 * references, write cross references or collect feature bits while the tokens are read. Their
 * effect is then read back from the database, the recording app or the scanner.
 */
#include "ScriptTestSupport.h"

#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptNameClassifier.h"
#include "compiler/script/ScriptScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace {

class ScriptNameClassifierTest : public ::testing::Test {
protected:
    // The token and value text of one name, and the messages it caused.
    struct Classified {
        int token = 0;
        std::string text;
        std::vector<std::string> messages;
    };

    // Scans the name as a whole script and returns its first token. The value text is copied
    // before EndScriptCompile, while the scan that set it is still open. Scope kind 2 compiles as
    // the subroutine, other values as the chart.
    Classified Classify(const std::string& name, int scopeKind = 1) {
        Classified result;
        RecordingErrorList list;
        const int id = scopeKind == 2 ? kSubroutineId : kChartId;
        EXPECT_EQ(BeginScriptCompile(&env.block, name, &list, nullptr, scopeKind, id, nullptr), 1);
        result.token = yylex();
        result.text = GetScriptTokenValue().text;
        EndScriptCompile();
        result.messages = list.m_Lines;
        return result;
    }

    // Scans the script to its end in the modes the caller switches on.
    template <class SwitchModes> void Scan(const std::string& script, SwitchModes modes, int scopeKind = 1) {
        // The compile is opened before the modes are switched on, because a mode does not carry
        // over into the next compile. The loop must run to the end of the text, as the counting
        // happens while tokens are read.
        env.BeginScan(script, scopeKind);
        modes();
        while (yylex() != 0) {
        }
        EndScriptCompile();
    }

    // Looks the item up anew, so a call after a scan sees the counts that scan left in the
    // database. Callers mostly dereference the result unchecked, so the name has to exist in the
    // given scope.
    std::unique_ptr<NxLumenItem> Stored(const std::string& name, int scopeKind = 0, int scopeId = -1) {
        std::unique_ptr<NxLumenItem> item;
        env.db.FindItemByNameAnyKind(item, name, scopeKind, scopeId);
        return item;
    }

    ScriptEnv env;
};

// Items take the stored spelling, so MIXED gives Mixed and *PF gives *pf, while commands keep the
// written one: delay stays delay though it is defined as Delay. A star before a pointer gives the
// token of the kind pointed to, so pi is VAR_PTR and *pi is VAR_NUM. A command scans as a function
// when it has an operand beyond its argument count, as Add with 2 arguments and 3 operands, or
// when it is a condition, as IsOn.
TEST_F(ScriptNameClassifierTest, ItemsAndCommandsByTheirKinds) {
    struct Case {
        const char* name;
        int token;
        const char* text;
    } cases[] = {
        {"x", VAR_NUM, "x"},
        {"f", VAR_NUM, "f"},
        {"tDown", VAR_NUM, "tDown"},
        {"tUp", VAR_NUM, "tUp"},
        {"n64", VAR_NUM, "n64"},
        {"MIXED", VAR_NUM, "Mixed"},
        {"ti", TABLE_NUM, "ti"},
        {"tf", TABLE_NUM, "tf"},
        {"t64", TABLE_NUM, "t64"},
        {"ts", TABLE_STR, "ts"},
        {"s", VAR_STR, "s"},
        {"di", VAR_NUM, "di"},
        {"ai", VAR_NUM, "ai"},
        {"powerup", VAR_CHART, "Powerup"},
        {"unitA", VAR_DIO, "unitA"},
        {"unitB", VAR_AIO, "unitB"},
        {"unitC", VAR_MIO, "unitC"},
        {"er", VAR_ER, "er"},
        {"erg", VAR_ERG, "erg"},
        {"pid", VAR_PID, "pid"},
        {"com", VAR_COM, "com"},
        {"pi", VAR_PTR, "pi"},
        {"*pi", VAR_NUM, "*pi"},
        {"*PF", VAR_NUM, "*pf"},
        {"*pti", TABLE_NUM, "*pti"},
        {"*pdi", VAR_NUM, "*pdi"},
        {"tp", TABLE_PTR, "tp"},
        {"Beep", COMMAND_PROCEDURE_NO_ARGS, "Beep"},
        {"delay", COMMAND_PROCEDURE, "delay"},
        {"Add", COMMAND_FUNCTION, "Add"},
        {"GetTime", COMMAND_FUNCTION_NO_ARGS, "GetTime"},
        {"IsOn", COMMAND_FUNCTION, "IsOn"},
        {"IsTrue", COMMAND_FUNCTION_NO_ARGS, "IsTrue"},
        {"Fill", COMMAND_FUNCTION, "Fill"},
        {"Drain", COMMAND_PROCEDURE_NO_ARGS, "Drain"},
        {"SwapEngines", COMMAND_PROCEDURE_NO_ARGS, "SwapEngines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Classified result = Classify(c.name);
        EXPECT_EQ(result.token, c.token);
        EXPECT_EQ(result.text, c.text);
        EXPECT_TRUE(result.messages.empty());
    }
}

// The token is BAD_NAME with the written text in each case, and the message tells the reasons
// apart. VintraReset needs bit 0x8 and names its option, whereas OddOption needs 0x20 and is
// reported like an unknown name. FILL is refused in scope kind 2, where the subroutine being
// compiled is Fill itself.
TEST_F(ScriptNameClassifierTest, UnresolvedNamesAndTheirMessages) {
    // The message cuts this name to 63 characters while the token text keeps all 200. The fixed
    // words with the opening quote take 36 characters and the closing quote 1, so 36 + 63 + 1
    // gives 100.
    const std::string longName(200, 'q');
    struct Case {
        const char* caseName;
        std::string name;
        int scopeKind;
        std::vector<std::string> messages;
    } cases[] = {
        {"notAPointer", "*x", 1, {"Error on line 1: Unable to find variable or command \"*x\" @1"}},
        {"operandsFitNoForm", "Odd", 1, {"Error on line 1: Unable to find variable or command \"Odd\" @1"}},
        {"missingOption",
         "VintraReset",
         1,
         {"Error on line 1: \"VintraReset\" requires the Legacy Vintra option @1"}},
        {"unlistedRequirement",
         "OddOption",
         1,
         {"Error on line 1: Unable to find variable or command \"OddOption\" @1"}},
        {"strategyItemInASubroutine",
         "x",
         2,
         {"Error on line 1: Unable to find variable or command \"x\" @1"}},
        {"recursiveCall", "FILL", 2, {"Error on line 1: Recursive call not allowed - FILL @1"}},
        {"longName",
         longName,
         1,
         {"Error on line 1: Unable to find variable or command \"" + longName.substr(0, 63) + "\" @1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caseName);
        const Classified result = Classify(c.name, c.scopeKind);
        EXPECT_EQ(result.token, BAD_NAME);
        EXPECT_EQ(result.text, c.name);
        EXPECT_EQ(result.messages, c.messages);
    }
    // The cut keeps the whole message at 100 characters.
    EXPECT_EQ(std::string("Unable to find variable or command \"" + longName.substr(0, 63) + "\"").size(),
              100u);
}

// A search for one name looks up only its spellings: the others scan as BAD_NAME without a
// message, while a wanted spelling is classified and reported as a compile would.
TEST_F(ScriptNameClassifierTest, OnlyWantedNamesAreLookedUp) {
    RecordingErrorList list;
    ASSERT_EQ(BeginScriptCompile(&env.block, "x = Odd + *x + ti[1];", &list, nullptr, 1, kChartId, nullptr), 1);
    // Set after the compile is opened, since a new compile starts without such a filter, as the
    // last check of this test shows.
    SetScriptWantedNames(
        [](std::string_view written) { return written == "x" || written == "*x" ? kLookUpScriptName : 0; });
    std::vector<std::pair<std::string, int>> names;
    // Operators, brackets and the literal are passed over, and the end token 0 stops the loop. The
    // name comes from the token location, so the spelling in the script is what gets compared.
    for (int token; (token = yylex()) > 0;)
        if (token == BAD_NAME || token == VAR_NUM || token == TABLE_NUM)
            names.emplace_back(GetScriptTokenLocation().text, token);
    EndScriptCompile();
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{
                         {"x", VAR_NUM}, {"Odd", BAD_NAME}, {"*x", BAD_NAME}, {"ti", BAD_NAME}}));
    // Odd and ti are BAD_NAME too but were not wanted, so *x is the one name reported.
    EXPECT_EQ(list.m_Lines,
              std::vector<std::string>{"Error on line 1: Unable to find variable or command \"*x\" @1"});

    // A spelling answered with the token found before scans as that token, unlooked-up.
    ASSERT_EQ(BeginScriptCompile(&env.block, "x + Odd", &list, nullptr, 1, kChartId, nullptr), 1);
    SetScriptWantedNames([](std::string_view written) { return written == "x" ? VAR_STR : 0; });
    EXPECT_EQ(yylex(), VAR_STR);
    EXPECT_EQ(yylex(), '+');
    EXPECT_EQ(yylex(), BAD_NAME);
    EndScriptCompile();
    // The list still holds the line of the first compile, so the unwanted Odd added nothing.
    EXPECT_EQ(list.m_Lines.size(), 1u);

    // The next compile looks every name up again.
    EXPECT_EQ(Classify("ti").token, TABLE_NUM);
}

// nLocal and the parameter nLevel live in the subroutine's own item lists, so the chart cannot
// find nLocal. In turn the chart may call Fill, which the subroutine itself may not.
TEST_F(ScriptNameClassifierTest, ASubroutineSeesItsOwnScope) {
    EXPECT_EQ(Classify("nLocal", 2).token, VAR_NUM);
    EXPECT_EQ(Classify("NLEVEL", 2).text, "nLevel");
    EXPECT_EQ(Classify("nLocal", 1).token, BAD_NAME);
    EXPECT_EQ(Classify("Fill", 1).token, COMMAND_FUNCTION)
        << "only the subroutine itself is a recursive call";
}

TEST_F(ScriptNameClassifierTest, RequirementsFollowTheStrategyOptions) {
    env.strategy.ClearFeatureFlags(); // no QA asserts option
    Classified qa = Classify("QaAssert");
    EXPECT_EQ(qa.token, BAD_NAME);
    EXPECT_EQ(qa.messages,
              std::vector<std::string>{"Error on line 1: \"QaAssert\" requires the QA Asserts option @1"});
    // This bit works the other way round: SwapEngines is defined with Requires(0x10000), yet it
    // scans without a message while the bit is clear and is refused once it is set.
    env.strategy.AddFeatureFlags(0x10000);
    EXPECT_EQ(
        Classify("SwapEngines").messages,
        std::vector<std::string>{
            "Error on line 1: \"SwapEngines\" cannot be used with the Controller Redundancy option @1"});
    // The strategy still lacks 0x1 here, so the subroutine's own flag is what lets QaAssert pass.
    env.subroutine.AddFeatureFlags(0x1);
    EXPECT_EQ(Classify("QaAssert", 2).token, COMMAND_PROCEDURE) << "a subroutine has its own options";
}

// The steps build on each other, as counts stay in the database between scans: x goes from 0 to 2
// and then 1, y from 0 to 1, 0 and at last 2. An x inside a comment or a string is no name token
// and adds nothing.
TEST_F(ScriptNameClassifierTest, ReferenceCountingPerOccurrenceAndScope) {
    Scan("x = x + y; // x in a comment\n s = \"x\"; Beep();",
         [] { SetScriptReferenceCountMode(/*add=*/1, nullptr); });
    EXPECT_EQ(Stored("x")->GetReferenceCount(), 2);
    EXPECT_EQ(Stored("y")->GetReferenceCount(), 1);
    EXPECT_EQ(Stored("s")->GetReferenceCount(), 1);

    Scan("x = y;", [] { SetScriptReferenceCountMode(/*add=*/0, nullptr); });
    EXPECT_EQ(Stored("x")->GetReferenceCount(), 1);
    EXPECT_EQ(Stored("y")->GetReferenceCount(), 0);

    // With a filter item only items of its kind and name count.
    std::unique_ptr<NxLumenItem> filter = Stored("y");
    // The filter is passed as a raw pointer, so the item must outlive the scan.
    Scan("x = y + y;", [&] { SetScriptReferenceCountMode(/*add=*/1, filter.get()); });
    EXPECT_EQ(Stored("x")->GetReferenceCount(), 1);
    EXPECT_EQ(Stored("y")->GetReferenceCount(), 2);

    // A subroutine counts its references under its own id.
    Scan(
        "nLocal = nLocal;", [] { SetScriptReferenceCountMode(/*add=*/1, nullptr); }, 2);
    std::unique_ptr<NxLumenItem> local = Stored("nLocal", NxScopeSubroutine, kSubroutineId);
    EXPECT_EQ(local->GetReferenceCount(), 2);
    // Two occurrences raise the count to 2 but share one document entry.
    ASSERT_EQ(local->GetDocumentReferences().GetCount(), 1u);
    EXPECT_EQ(local->GetDocumentReferences().GetAt(0)->GetId(), kSubroutineId);
}

// Calls of commands that come from a subroutine or an extension file are recorded, while Beep,
// defined without such an origin, leaves no entry. In an entry 1/5 is the owner kind and the
// chart's id, and -2, -4 and -5 are the definition ids of Fill, ExtBeep and ExtReady.
TEST_F(ScriptNameClassifierTest, InstructionUsesOfSubroutinesAndExtensionCommands) {
    Scan("x = Fill(1, f); ExtBeep(); Beep(); if (ExtReady()) then x = 1; endif",
         [] { SetScriptReferenceCountMode(/*add=*/1, nullptr); });
    EXPECT_EQ(env.app.m_Uses,
              (std::vector<std::string>{"add action -2 by 1/5 tree 1", "add action -4 by 1/5 tree 1",
                                        "add condition -5 by 1/5 tree 1"}));

    env.app.m_Uses.clear();
    Scan(
        "Drain(); Drain();", [] { SetScriptReferenceCountMode(/*add=*/1, nullptr); }, 2);
    EXPECT_EQ(env.subroutine.GetNumSubsCalledByThisSub(), 2);
    // Three removals meet a count of 2, so it goes to 1, to 0 and stays there, yet the app is
    // still told of the third.
    Scan(
        "Drain(); Drain(); Drain();", [] { SetScriptReferenceCountMode(/*add=*/0, nullptr); }, 2);
    EXPECT_EQ(env.subroutine.GetNumSubsCalledByThisSub(), 0) << "the count stops at 0";
    EXPECT_EQ(env.app.m_Uses,
              (std::vector<std::string>{"add action -3 by 2/-7 tree 1", "add action -3 by 2/-7 tree 1",
                                        "remove action -3 by 2/-7", "remove action -3 by 2/-7",
                                        "remove action -3 by 2/-7"}));

    env.app.m_Uses.clear();
    std::unique_ptr<NxLumenItem> filter = Stored("x");
    Scan("Drain();", [&] { SetScriptReferenceCountMode(/*add=*/1, filter.get()); });
    EXPECT_TRUE(env.app.m_Uses.empty()) << "a filtered count records no uses";
}

TEST_F(ScriptNameClassifierTest, CrossReferencesNameDocumentBlockAndLine) {
    // The star in the title is expected back as a space in the cross reference.
    env.chart.SetTitle("Main*Loop");
    Scan("x = 1;\n\ny = x;", [] { SetScriptCrossReferenceMode(); });
    std::unique_ptr<NxLumenItem> x = Stored("x");
    ASSERT_NE(x->GetCrossReferences(), nullptr);
    ASSERT_EQ(x->GetCrossReferences()->size(), 2u);
    const NxXrefDatum& second = x->GetCrossReferences()->at(1);
    EXPECT_EQ(second.GetFirstText(), "Main Loop");
    EXPECT_EQ(second.GetSecondText(), "Block 3");
    EXPECT_EQ(second.GetThirdText(), "Line #3");
}

// The strategy already has bit 0x1, but the scan starts from no bits and gathers what the script
// itself needs: er brings 0x8.
TEST_F(ScriptNameClassifierTest, FeatureScanCollectsFromZero) {
    env.AddItem("oldUnit", W2(0x40000));
    Scan("er = 1; x = 2;", [] { SetScriptFeatureScanMode(); });
    EXPECT_EQ(GetScriptFeatureScanBits(), 0x8u) << "the strategy's own QA bit is not collected";
    // With er absent, 0x2 comes from oldUnit and 0x8 from VintraReset. The strategy lacks 0x8, so
    // outside this mode the command would be refused.
    Scan("oldUnit; VintraReset();", [] { SetScriptFeatureScanMode(); });
    EXPECT_EQ(GetScriptFeatureScanBits(), 0x2u | 0x8u);
    EXPECT_EQ(GetScriptErrorCount(), 0) << "the collected bits let the command pass";
    // Without the mode the result is 0, so the bits of the scan before are gone.
    Scan("x = 1;", [] {});
    EXPECT_EQ(GetScriptFeatureScanBits(), 0u);
}

} // namespace
