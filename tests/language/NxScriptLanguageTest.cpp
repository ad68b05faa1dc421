// The script editor's language file: what a file must hold, and the shipped file against the
// language's reserved words and the catalogue's script names.

#include "language/NxScriptLanguage.h"
#include "NxTestPaths.h"
#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionLists.h"
#include "language/NxReservedWords.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr const char* kGood =
    "; a comment\n"
    "[Language]\nName=VelkScript\n"
    "[Colors]\n0=000000 Text\n1=0000FF Reserved\n2=800080 Commands\n3=008000 Comments\n"
    "4=A31515 Strings\n5=C05800 Numbers\n6=000080 Operators\n7=808080 Inline\n"
    "8=123456 Marked\n"
    "[Reserved Words]\nif\nthen\n"
    "[Commands]\nMove\n";

// Replaces the first occurrence only. The text to replace must be present: otherwise find gives
// npos and replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

TEST(NxScriptLanguageTest, AFileGivesItsColoursAndWordsWithoutRegardToCase) {
    NxScriptLanguage language;
    std::string error;
    ASSERT_TRUE(language.Parse(kGood, error)) << error;
    EXPECT_EQ(language.GetName(), "VelkScript");
    EXPECT_EQ(language.GetColor(NxScriptLanguage::colorMarkedLine), 0x123456u);
    // An index without a colour gives 0 rather than failing, which cannot be told from a colour
    // that is black.
    EXPECT_EQ(language.GetColor(99), 0u);
    EXPECT_EQ(language.Classify("IF"), NxScriptLanguage::reservedWord);
    EXPECT_EQ(language.Classify("move"), NxScriptLanguage::commandWord);
    EXPECT_EQ(language.Classify("Level"), NxScriptLanguage::plainWord);
}

// Each text has one fault, and the message must match exactly. Faults tied to a line carry its
// number; a missing colour or name belongs to no line, so those messages have none.
TEST(NxScriptLanguageTest, ADamagedFileIsRefusedWithItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The text with the NUL is built with an explicit length of 19, that is 11 characters for the
    // first line and 8 for the second. Without the length the string would end at the NUL and the
    // case would test something else.
    const std::vector<Case> cases = {
        {"unknownSection", Replaced(kGood, "[Commands]", "[Keywords]"), "line 17: an unknown section"},
        {"badColour", Replaced(kGood, "8=123456", "8=12345G"), "line 13: a colour is six hexadecimal digits"},
        {"colourIndexOutOfRange", Replaced(kGood, "8=123456", "9=123456"),
         "line 13: a colour index out of range"},
        {"missingColour", Replaced(kGood, "8=123456 Marked\n", ""), "a colour of [Colors] is missing"},
        {"notAWord", Replaced(kGood, "then\n", "th en\n"),
         "line 16: a word of letters, digits and \"_\" expected"},
        {"textBeforeASection", "Name=VelkScript\n", "line 1: text outside a section"},
        {"noName", Replaced(kGood, "Name=VelkScript", "Name="), "no [Language] name"},
        {"empty", "", "no [Language] name"},
        {"binary", std::string("[Language]\nName=\0x\n", 19), "line 2: a NUL character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxScriptLanguage language;
        std::string error;
        EXPECT_FALSE(language.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(language.IsLoaded());
        EXPECT_EQ(language.Classify("if"), NxScriptLanguage::plainWord) << "nothing kept of a refused file";
    }
    NxScriptLanguage missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/nonexistent/VelkScript.ini", error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

TEST(NxScriptLanguageTest, TheShippedFileNamesTheLanguagesWordsAndTheCataloguesCommands) {
    NxScriptLanguage language;
    std::string error;
    ASSERT_TRUE(language.Load(QString::fromStdString(NxDefDir() + "/VelkScript.ini"), error)) << error;
    const std::vector<std::string> reserved(kReservedScriptWords.begin(), kReservedScriptWords.end());
    // Comparing vectors makes the order count as well: the file has to list the reserved words in
    // the same sequence as kReservedScriptWords.
    EXPECT_EQ(language.GetReservedWords(), reserved);

    NxLumenApp app;
    ASSERT_EQ(app.LoadDefinitionFiles(NxFileName(NxDefDir() + "/")), 1);
    // A blank script name is none.
    std::set<std::string> scriptNames;
    // Works on a copy of the name, so trimming leaves the definition as it was. The set merges a
    // script name that occurs in more than one definition, for example in an action and a
    // condition.
    const auto collect = [&scriptNames](const NxInstructionDefinition& command) {
        NxLumenString name = command.GetScriptName();
        name.Trim();
        if (!name.empty())
            scriptNames.insert(name);
    };
    const NxDefinitionLists& lists = app.GetDefinitionLists();
    for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i)
        collect(*lists.m_Actions.GetAt(i));
    for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i)
        collect(*lists.m_Conditions.GetAt(i));
    const std::set<std::string> commands(language.GetCommands().begin(), language.GetCommands().end());
    // Equal sets mean that neither side has a name the other lacks, whatever the order. A set
    // hides repeats, so the size check that follows is needed to find a command listed twice in
    // the file.
    EXPECT_EQ(commands, scriptNames);
    EXPECT_EQ(commands.size(), language.GetCommands().size()) << "each command once";
}

} // namespace
