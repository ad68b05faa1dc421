/*
 * Tests which names a script may not use: the fixed words of the language and the script names of
 * the commands in the application's definition lists. Command records are built as text, parsed
 * and added to the lists of a local application object, which the lookup then consults without
 * being handed it. Each test creates its own application or none at all, so commands added in one
 * are not expected in another.
 */
#include "language/NxReservedWords.h"

#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds a definition by parsing a record, as text in the comma-separated form, and gives it to
// the caller. With an empty script name the record ends after its eleventh field. The origin marks
// the command as coming from a definition file or a subroutine file, which the lookup
// distinguishes.
template <class Definition>
std::unique_ptr<Definition> Command(const std::string& name, const std::string& scriptName,
                                    int origin = NxInstructionDefinition::FromDefinitionFile) {
    // Eleven fields end before the script name; a twelfth holds it.
    std::string record = name + ",1,1,0,W, ,0,0,0,W1,FF,";
    if (!scriptName.empty())
        record += scriptName + ",";
    auto definition = std::make_unique<Definition>();
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_EQ(definition->ParseRecord(record, origin, 1), 1) << record;
    EXPECT_EQ(definition->GetScriptName(), scriptName);
    return definition;
}

// Only whole words match: "endif" is reserved, but "if_" and "end if" are not. Both flag values
// must agree, because the subroutine flag has no bearing on the fixed words.
TEST(IsReservedScriptName, ReservedWordsInAnyCase) {
    NxLumenApp app;
    struct Case {
        const char* name;
        bool reserved;
    } cases[] = {
        {"ENDIF", true},
        {"endif", true},
        {"__velkforth__", true},
        {"__VELKFORTH__", true},
        {"__endVelkForth__", true},
        {"Chr", true},
        {"chr", true},
        {"__LINE_NUM__", true},
        {"__block_str__", true},
        {"bitNot", true},
        {"_endcase_", false},
        {"endcase", false},
        {"if_", false},
        {"", false},
        {"Pump", false},
        {"end if", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsReservedScriptName(c.name, 1), c.reserved) << c.name;
        EXPECT_EQ(IsReservedScriptName(c.name, 0), c.reserved) << c.name;
    }
    // Pins the order of the list at its two ends and at index 6, so a word inserted before "Chr"
    // or a reordering of these places is noticed.
    EXPECT_EQ(kReservedScriptWords.front(), "__LINE_NUM__");
    EXPECT_EQ(kReservedScriptWords[6], "Chr");
    EXPECT_EQ(kReservedScriptWords.back(), "__endvelkforth__");
}

TEST(IsReservedScriptName, ScriptNamesOfCommands) {
    NxLumenApp app;
    NxDefinitionLists& lists = app.GetDefinitionLists();
    lists.m_Actions.Add(Command<NxActionDefinition>("Start Pump", "StartPump"));
    lists.m_Actions.Add(
        Command<NxActionDefinition>("Fill", "FillTank", NxInstructionDefinition::FromSubroutineFile));
    lists.m_Actions.Add(Command<NxActionDefinition>("Quiet", ""));
    lists.m_Conditions.Add(Command<NxConditionDefinition>("Is On", "IsOn"));

    struct Case {
        const char* name;
        int includeSubroutines;
        bool reserved;
    } cases[] = {
        {"startpump", 1, true},   {"STARTPUMP", 0, true}, // an action of the definition files
        {"FillTank", 1, true},    {"filltank", 0, false}, // a subroutine counts only when asked
        {"isON", 0, true},                                // a condition
        {"Start Pump", 1, false},                         // the command's name is not its script name
        {"Quiet", 1, false},      {"", 1, false},         // an empty script name reserves nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedScriptName(c.name, c.includeSubroutines), c.reserved)
            << c.name << " " << c.includeSubroutines;
}

// No application object is created here, so there are no definition lists to search. The lookup
// must still answer from the fixed words, and "StartPump", reserved in the test above, is free.
TEST(IsReservedScriptName, WithoutAnApplicationOnlyTheWords) {
    EXPECT_TRUE(IsReservedScriptName("Repeat", 1));
    EXPECT_FALSE(IsReservedScriptName("StartPump", 1));
}

} // namespace
