// The shipped command catalogue in scripts: every command with a script name is called with
// arguments of every kind its operands allow and compiles without a message; the four command
// tokens all have commands; selector commands pick their word by the argument's type; and the
// option requirements refuse their commands until the strategy has the option.

#include "ScriptTestSupport.h"

#include "NxTestPaths.h"
#include "compiler/script/ScriptScanner.h"
#include "compiler/script/ScriptTokens.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/NxKindMasks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace script_test;

namespace {

constexpr uint32_t kPointerBit = 0x80000000u;

class ScriptCatalogueTest : public ::testing::Test {
protected:
    ScriptCatalogueTest() {
        // The shipped catalogue in place of the fixture's commands.
        NxDefinitionLists& lists = env.app.GetDefinitionLists();
        while (lists.m_Actions.GetCount() > 0)
            lists.m_Actions.RemoveById(lists.m_Actions.GetAt(0)->GetId());
        while (lists.m_Conditions.GetCount() > 0)
            lists.m_Conditions.RemoveById(lists.m_Conditions.GetAt(0)->GetId());
        const std::string def = NxDefDir();
        EXPECT_EQ(lists.m_Actions.ReadFile(NxFileName(NxLumenString(def + "/actions.zel.def")), 1, 0), 1);
        EXPECT_EQ(lists.m_Conditions.ReadFile(NxFileName(NxLumenString(def + "/conds.zel.def")), 1, 0), 1);
        env.strategy.AddFeatureFlags(0x1 | 0x2 | 0x4 | 0x8);
    }

    struct Command {
        const NxInstructionDefinition* definition;
        bool isCondition;
    };
    std::vector<Command> ScriptCommands() {
        std::vector<Command> commands;
        NxDefinitionLists& lists = env.app.GetDefinitionLists();
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i) {
            if (lists.m_Actions.GetAt(i)->GetScriptName().size() > 1)
                commands.push_back({lists.m_Actions.GetAt(i), false});
        }
        for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i) {
            if (lists.m_Conditions.GetAt(i)->GetScriptName().size() > 1)
                commands.push_back({lists.m_Conditions.GetAt(i), true});
        }
        return commands;
    }

    // The text of an argument of that kind: a literal, or the name of an item of the kind
    // (stored on first use); a pointer argument names a pointer to an integer 32 variable.
    std::string Argument(const NxTypeMask& kind) {
        if (kind == KindMask(3, 0x1))
            return "5";
        if (kind == KindMask(3, 0x2))
            return "2.5";
        if (kind == KindMask(3, 0x8000))
            return "5i64";
        if (kind == KindMask(3, 0x4))
            return "\"text\"";
        // Scripts find points by their point kind: a feature is a digital input's or output's,
        // and an extended analog point is also an analog input or output.
        NxTypeMask mask = kind == KindMask(3, kPointerBit) ? KindMask(3, kPointerBit | 0x8) : kind;
        const uint32_t w0 = mask.GetWord(0), w1 = mask.GetWord(1);
        if (w0 != 0 && !(w0 & 0xF0000000u))
            mask.SetWord(0, w0 | (w0 & 0x3FF ? 0x40000000u : 0x10000000u));
        if (w1 & 0x30000000u)
            mask.SetWord(1, w1 | (w1 & 0x10000000u ? 0x1 : 0x2));
        // Named after the kind: "k3x80000008" is a pointer to an integer 32 variable.
        std::string name;
        for (int w = 0; w < 5; ++w) {
            if (mask.GetWord(w) != 0) {
                char text[16];
                std::snprintf(text, sizeof text, "k%dx%X", w, mask.GetWord(w));
                name = text;
            }
        }
        if (m_names.insert(name).second)
            env.AddItem(name, mask);
        return name;
    }

    // A call of the command with the given argument kinds, as a statement: procedures stand
    // alone, functions give their value to an integer 32 variable.
    std::string Statement(const Command& command, const std::vector<NxTypeMask>& kinds) {
        const NxInstructionDefinition& d = *command.definition;
        std::string call = d.GetScriptName() + "(";
        for (size_t i = 0; i < kinds.size(); ++i)
            call += (i ? ", " : "") + Argument(kinds[i]);
        call += ")";
        const int results = d.GetOperandCount() + (command.isCondition ? 1 : 0) - d.GetWordPosition();
        return (results == 1 ? "x = " : "") + call + ";\n";
    }

    std::vector<NxTypeMask> FirstKinds(const NxInstructionDefinition& d) {
        std::vector<NxTypeMask> kinds;
        for (int i = 0; i < d.GetWordPosition(); ++i)
            kinds.push_back(KindsOf(d.GetOperands().GetAt(static_cast<size_t>(i))->GetTypeMask()).front());
        return kinds;
    }

    ScriptEnv env;
    std::set<std::string> m_names;
};

TEST_F(ScriptCatalogueTest, EveryCommandCompilesWithArgumentsOfEveryAllowedKind) {
    const std::vector<Command> commands = ScriptCommands();
    ASSERT_GT(commands.size(), 200u);
    for (const Command& command : commands) {
        const NxInstructionDefinition& d = *command.definition;
        std::string script = Statement(command, FirstKinds(d));
        for (int i = 0; i < d.GetWordPosition(); ++i) {
            for (const NxTypeMask& kind :
                 KindsOf(d.GetOperands().GetAt(static_cast<size_t>(i))->GetTypeMask())) {
                std::vector<NxTypeMask> kinds = FirstKinds(d);
                kinds[static_cast<size_t>(i)] = kind;
                script += Statement(command, kinds);
            }
        }
        SCOPED_TRACE(script);
        const CompileResult result = env.Compile(script);
        EXPECT_EQ(result.errors, 0);
        EXPECT_EQ(result.warnings, 0);
        EXPECT_EQ(result.messages, std::vector<std::string>{});
    }
}

TEST_F(ScriptCatalogueTest, EveryCommandTokenHasCommands) {
    std::map<int, int> byToken;
    for (const Command& command : ScriptCommands()) {
        env.BeginScan(command.definition->GetScriptName());
        const int token = yylex();
        EndScriptCompile();
        ++byToken[token];
    }
    for (int token :
         {COMMAND_PROCEDURE, COMMAND_PROCEDURE_NO_ARGS, COMMAND_FUNCTION, COMMAND_FUNCTION_NO_ARGS})
        EXPECT_GT(byToken[token], 0) << "token " << token;
    EXPECT_EQ(byToken[COMMAND_PROCEDURE] + byToken[COMMAND_PROCEDURE_NO_ARGS] + byToken[COMMAND_FUNCTION] +
                  byToken[COMMAND_FUNCTION_NO_ARGS],
              static_cast<int>(ScriptCommands().size()))
        << "every script name is a command";
}

TEST_F(ScriptCatalogueTest, SelectorCommandsPickTheWordOfTheArgumentsType) {
    struct Case {
        const char* name;
        const char* script;
        const char* word;
    };
    const Case cases[] = {
        {"increment 32-bit", "IncrementVariable(x);", " 1+@!"},
        {"increment 64-bit", "IncrementVariable(n64);", " D1+@!"},
        {"increment float", "IncrementVariable(f);", " F1+@!"},
        {"number to string 64-bit", "NumberToString(n64, s);", " D>$"},
        {"number to string float", "NumberToString(2.5, s);", " F>$"},
        {"add to a float table element", "AddToNumTableElement(5, 1, tf);", " TABLE.F+!"},
        {"add to a 64-bit table element", "AddToNumTableElement(5, 1, t64);", " TABLE.D+!"},
        {"clamp a 32-bit variable", "ClampNumericVariable(x, 1, 9);", " CLAMP!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompileResult result = env.Compile(c.script);
        EXPECT_EQ(result.errors, 0);
        EXPECT_NE(result.text.find(std::string(c.word) + " "), std::string::npos) << result.text;
    }
}

TEST_F(ScriptCatalogueTest, RequirementsRefuseTheirCommandsUntilTheStrategyHasTheOption) {
    struct Case {
        const char* name;
        uint32_t bit;
        int32_t refusing;
        int32_t allowing;
        const char* text;
    };
    const Case cases[] = {
        {"QA asserts", 0x1, 0, 0x1, "requires the QA Asserts option"},
        {"legacy Ethernet I/O", 0x2, 0, 0x2, "requires the Legacy Ethernet I/O option"},
        {"legacy drive", 0x4, 0, 0x4, "requires the Legacy HDD option"},
        {"legacy Vintra", 0x8, 0, 0x8, "requires the Legacy Vintra option"},
        {"redundancy", 0x10000, 0x10000, 0, "cannot be used with the Controller Redundancy option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int commands = 0;
        for (const Command& command : ScriptCommands()) {
            if (!(command.definition->GetFlags() & c.bit))
                continue;
            ++commands;
            const std::string name = command.definition->GetScriptName();
            const std::string statement = Statement(command, FirstKinds(*command.definition));
            SCOPED_TRACE(statement);
            env.strategy.ClearFeatureFlags();
            env.strategy.AddFeatureFlags(c.refusing);
            const CompileResult refused = env.Compile(statement);
            EXPECT_GT(refused.errors, 0);
            ASSERT_FALSE(refused.messages.empty());
            // The line is the command name's own, also when it opens the script.
            const std::string line = "1";
            EXPECT_EQ(refused.messages.front(),
                      "Error on line " + line + ": \"" + name + "\" " + c.text + " @" + line);
            env.strategy.ClearFeatureFlags();
            env.strategy.AddFeatureFlags(c.allowing);
            const CompileResult allowed = env.Compile(statement);
            EXPECT_EQ(allowed.errors, 0);
            EXPECT_EQ(allowed.messages, std::vector<std::string>{});
        }
        EXPECT_GT(commands, 0) << "no script command carries the bit";
    }
}

} // namespace
