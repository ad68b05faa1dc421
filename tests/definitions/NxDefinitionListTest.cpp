/*
 * Exercises the definition lists in two stages: reading them from small files written to a
 * temporary folder, and then searching them or filling list boxes from them. Counted files
 * announce how many records follow, while command files run to an END record, and both drop
 * records flagged 0x10000000. A failed read returns 0 but leaves the records already taken in the
 * list, so callers have to look at the result and not at the count. The fill and lookup tests
 * build their lists in memory and need no folder.
 */
#include "definitions/NxDefinitionList.h"
#include "application/NxLumenApp.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxInstructionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "fakes/NxFakeItemDataList.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets its own folder, which QTemporaryDir deletes with the fixture, so tests can reuse
// file names without seeing each other's content.
class DefinitionFiles : public ::testing::Test {
protected:
    // Writes a file into the temporary folder and returns its path.
    NxFileName Write(const QString& name, const std::string& content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
        return NxFileName(path.toStdString());
    }

    // A template, so the same helper serves counted lists and command lists; comparing the names
    // checks content and order at once.
    template <class List> static std::vector<std::string> Names(List& list) {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetCount(); ++i)
            names.push_back(list.GetAt(i)->GetName());
        return names;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DefinitionFiles, CountedFileKeepsRecordOrderAndDropsFlaggedRecords) {
    // A record is a hexadecimal bit, the index of the mask word, hexadecimal flags and a name. The
    // name runs to the end of the line, so it may contain commas, and the blanks around it are
    // trimmed.
    const NxFileName path = Write("bitmskid.zel.def", "1F2E3D4C\n"
                                                      "4\n"
                                                      "8,3,0,Integer 32 Variable\n"
                                                      "10,3,10000000,Hidden Kind\n"
                                                      "10,3,4,  Float Variable  \n"
                                                      "40000000,0,1,Digital Input, plain\n");
    NxDefinitionList<NxTypeMaskDefinition> list;
    // The count of 4 includes the hidden record: it is read like the others and then left out,
    // which moves the later records up by one.
    ASSERT_EQ(list.ReadFile(path, 1), 1);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Integer 32 Variable", "Float Variable", "Digital Input, plain"}));
    EXPECT_EQ(list.GetAt(1)->GetFlags(), 0x4u);
    EXPECT_EQ(list.GetAt(1)->GetDescription(), "Float Variable");
    // Bit 40000000 in word 0 becomes the first argument of the mask; the other four words stay 0.
    EXPECT_EQ(list.GetAt(2)->GetTypeMask(), NxTypeMask(0x40000000, 0, 0, 0, 0));
    EXPECT_EQ(list.GetAt(0)->GetId(), -1) << "the record sets no id";
}

// The kept column holds the records stored before the reading stopped. With a count of 2 and one
// good record the result is 0, yet that record remains in the list.
TEST_F(DefinitionFiles, CountedFileFailures) {
    const struct {
        const char* what;
        std::string content;
        int result;
        size_t kept;
    } cases[] = {
        {"a count of 0 loads nothing", "0\n", 1, 0},
        {"an unreadable count", "two\n8,3,0,A\n", 0, 0},
        {"fewer records than counted", "2\n8,3,0,A\n", 0, 1},
        {"a record with three fields", "2\n8,3,0,A\n10,3,0\n", 0, 1},
        {"a bit that is not hexadecimal", "1\nzz,3,0,A\n", 0, 0},
        {"flags that are not hexadecimal", "1\n8,3,zz,A\n", 0, 0},
        {"any white space separates the count", "  2  8,3,0,A\n10,3,0,B\n", 1, 2},
    };
    for (const auto& c : cases) {
        // A new list for each case, since records kept from a failed read would otherwise add to
        // the next count.
        NxDefinitionList<NxTypeMaskDefinition> list;
        EXPECT_EQ(list.ReadFile(Write("masks.zel.def", c.content), 0), c.result) << c.what;
        EXPECT_EQ(list.GetCount(), c.kept) << c.what;
    }
    NxDefinitionList<NxTypeMaskDefinition> list;
    EXPECT_EQ(list.ReadFile(NxFileName((m_dir.path() + "/missing.zel.def").toStdString()), 0), 0);
}

TEST_F(DefinitionFiles, TypeMaskRecordWordIndexOutsideTheMaskLeavesItEmpty) {
    // The mask has five words, so index 7 names none of them. The record is still accepted with
    // its name, and the definition simply has an empty mask.
    NxTextFileReader file("80,7,0,Nowhere\n");
    NxTypeMaskDefinition definition;
    EXPECT_EQ(definition.ReadRecord(file), 1);
    EXPECT_FALSE(definition.GetTypeMask().IsNonEmpty());
    EXPECT_EQ(definition.GetName(), "Nowhere");
}

TEST_F(DefinitionFiles, TypeMaskLineHoldsUpTo350Characters) {
    const std::string head = "8,3,0,";
    // The head takes 6 characters, so 343 times N and the closing Z fill the line to exactly 350.
    // The X is character 351 and must not appear in the name.
    const std::string name = std::string(350 - head.size() - 1, 'N') + "Z";
    NxTextFileReader file(head + name + "X\n");
    NxTypeMaskDefinition definition;
    ASSERT_EQ(definition.ReadRecord(file), 1);
    EXPECT_EQ(definition.GetName(), name) << "the 350th character belongs to the line";
}

TEST_F(DefinitionFiles, UnitTypeFileHeaderIsPassedOver) {
    // Only the file of that exact name has the column header.
    const std::string content = "ABCD\n3\nPart Number   Brain\n1\n8,3,0,A\n";
    NxDefinitionList<NxTypeMaskDefinition> list;
    // After the check word, 3 announces three column names separated by white space: Part, Number
    // and Brain. The record count 1 follows them; without the header step, 3 would be taken for
    // that count.
    ASSERT_EQ(list.ReadFile(Write("boards.zel.def", content), 1), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A"}));

    NxDefinitionList<NxTypeMaskDefinition> tooLong;
    EXPECT_EQ(
        tooLong.ReadFile(Write("boards.zel.def", "ABCD\n1\n" + std::string(80, 'C') + "\n1\n8,3,0,A\n"), 1),
        0)
        << "a column name longer than 79 characters";
    NxDefinitionList<NxTypeMaskDefinition> longest;
    EXPECT_EQ(
        longest.ReadFile(Write("boards.zel.def", "ABCD\n1\n" + std::string(79, 'C') + "\n1\n8,3,0,A\n"), 1),
        1);
}

TEST_F(DefinitionFiles, CommandFileReadsUntilEndAndDropsFlaggedCommands) {
    // A command ends at the semicolon and not at the line break, so the check word and the comment
    // after it form one record, which yields no command. Text after END is not read.
    const NxFileName path = Write("actions.zel.def", "0\n/* check word */;\n"
                                                     "Move,1,1,0,MOVE, ,0,0,0;\n"
                                                     "Hidden,2,1,10000000,HIDE, ,0,0,0;\n"
                                                     "Add,3,2,1,ADD, ,0,0,0;\n"
                                                     "END;\n"
                                                     "After,4,2,0,AFTER, ,0,0,0;\n");
    NxInstructionList<NxActionDefinition> list;
    ASSERT_EQ(list.ReadFile(path, 1, 0), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Move", "Add"}));
    // The fields after the name are id, group and flags, so Add has id 3, group 2 and flags 1.
    EXPECT_EQ(list.FindById(3)->GetFlags(), 0x1u);
    EXPECT_EQ(list.GetAt(0)->GetOrigin(), NxInstructionDefinition::FromDefinitionFile);
    // A command from a definition file carries no path, in contrast to one from an extension file,
    // which remembers where it came from.
    EXPECT_TRUE(list.GetAt(0)->GetFileName().empty());
}

TEST_F(DefinitionFiles, ExtensionFileRemembersItsPath) {
    // An extension file starts directly with its commands, without a check word record, and may
    // hold them all on one line.
    const NxFileName path = Write("extra.xid", "Blink,900,5,BLINK, ,0,0,0;END;");
    NxInstructionList<NxInstructionDefinition> list;
    ASSERT_EQ(list.ReadFile(path, 0, 1), 1);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0)->GetFileName(), path);
    EXPECT_EQ(list.GetAt(0)->GetOrigin(), NxInstructionDefinition::FromExtensionFile);
}

TEST_F(DefinitionFiles, CommandFileFailuresKeepWhatWasRead) {
    NxInstructionList<NxActionDefinition> list;
    EXPECT_EQ(list.ReadFile(Write("actions.zel.def", "Move,1,1,0,MOVE, ,0,0,0;Broken;END;"), 1, 0), 0);
    // The broken record ends the reading with 0, but Move, read before it, stays. The same list
    // then takes the further failing reads.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Move"}));
    EXPECT_EQ(list.ReadFile(NxFileName((m_dir.path() + "/none.zel.def").toStdString()), 1, 0), 0);
    // Commands built from subroutine files are read elsewhere.
    EXPECT_EQ(list.ReadFile(Write("sub.isb", ""), 0, 2), 0);
}

namespace {

// Builds a command through ParseRecord, so that its flags, group and origin are set by the parser
// itself. Each command gets id 1, since the fill tests do not search by id.
std::unique_ptr<NxActionDefinition> Command(const char* name, int group, uint32_t flags,
                                            const char* scriptName,
                                            int origin = NxInstructionDefinition::FromDefinitionFile) {
    auto definition = std::make_unique<NxActionDefinition>();
    // For the first command below this gives "Move,1,1,0,W, ,0,0,0,W1,FF,Move,"; the flags are
    // written in hexadecimal, the group in decimal.
    const std::string record = std::string(name) + ",1," + std::to_string(group) + "," +
                               NxFormat("%X", flags) + ",W, ,0,0,0,W1,FF," + scriptName + ",";
    EXPECT_EQ(definition->ParseRecord(record, origin, 1), 1) << record;
    return definition;
}

} // namespace

TEST(NxInstructionListFill, OffersWhatTheOptionsAndSubroutinesAllow) {
    // The six commands differ in one respect each: Assert has flag 1 and needs that option, the
    // two Sub commands need their name in the accepted list, and Switch Over has flag 0x10000 and
    // is left out when the options include 0x10001.
    NxInstructionList<NxActionDefinition> list;
    list.Add(Command("Move", 1, 0x0, "Move"));
    list.Add(Command("Assert", 1, 0x1, "Assert"));
    list.Add(Command("SubOne", 1, 0x0, "SubOne", NxInstructionDefinition::FromSubroutineFile));
    list.Add(Command("SubTwo", 2, 0x0, "SubTwo", NxInstructionDefinition::FromSubroutineFile));
    list.Add(Command("Switch Over", 2, 0x10000, "x"));
    list.Add(Command("Add", 2, 0x0, "Add"));

    NxLumenObjectList<NxLumenObject> accepted;
    auto subroutine = std::make_unique<NxLumenObject>();
    // The lower-case name accepts SubOne, so subroutine names are compared without regard to case.
    // SubTwo has no entry and is not offered.
    subroutine->SetName("subone");
    accepted.Add(std::move(subroutine));

    NxFakeItemDataList combo(/*sorted=*/true), listBox;
    EXPECT_EQ(list.FillCommandLists(&combo, &listBox, &accepted, 0), 4);
    EXPECT_EQ(listBox.Texts(), (std::vector<std::string>{"Move", "SubOne", "Switch Over", "Add"}));
    EXPECT_EQ(combo.Texts(), (std::vector<std::string>{"Add", "Move", "SubOne", "Switch Over"}));
    // The list box keeps list order while the sorted combo moves Add to the top. The item data has
    // to travel with the text: combo entry 0 points to the command at index 5.
    EXPECT_EQ(listBox.GetItemData(0), list.GetAt(0));
    EXPECT_EQ(combo.GetItemData(0), list.GetAt(5));

    // Without boxes the commands are still counted; without a name list no subroutine is offered.
    EXPECT_EQ(list.FillCommandLists(nullptr, nullptr, nullptr, 0x10001), 3) << "Move, Assert, Add";

    NxFakeItemDataList group;
    // The argument 0x10002 brings up commands of group 2. SubTwo belongs to that group as well but
    // is missing, because its name is not among the accepted ones.
    EXPECT_EQ(list.FillGroupList(&group, 0x10002, 0, &accepted, 0), 2);
    EXPECT_EQ(group.Texts(), (std::vector<std::string>{"Switch Over", "Add"}));
    NxFakeItemDataList scripts;
    // With 1 as third argument the script names are offered in place of the command names, so
    // Switch Over, whose script name is x, drops out and Add remains.
    EXPECT_EQ(list.FillGroupList(&scripts, 2, 1, &accepted, 0), 1)
        << "script names of one character are skipped";
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"Add"}));

    NxInstructionList<NxActionDefinition> empty;
    EXPECT_EQ(empty.FillCommandLists(&combo, nullptr, nullptr, 0), 0);
    EXPECT_EQ(empty.FillGroupList(&scripts, 1, 0, nullptr, 0), 0);
}

TEST(NxDefinitionListFill, CombosByFlagsAndPointTypes) {
    // The three records cover no flags with an empty mask, one flag with one mask bit, and another
    // flag with two mask bits.
    NxDefinitionList<NxTypeMaskDefinition> list;
    list.Add(std::make_unique<NxTypeMaskDefinition>("Any", 0x0, NxTypeMask(0, 0, 0, 0, 0)));
    list.Add(std::make_unique<NxTypeMaskDefinition>("One", 0x1, NxTypeMask(0x1, 0, 0, 0, 0)));
    list.Add(std::make_unique<NxTypeMaskDefinition>("Two", 0x2, NxTypeMask(0x6, 0, 0, 0, 0)));

    const struct {
        uint32_t filter;
        std::vector<std::string> names;
    } byFlags[] = {{0x0, {"Any"}}, {0x2, {"Any", "Two"}}, {0x3, {"Any", "One", "Two"}}};
    // A record without flags appears under each of these filters; the others appear when the
    // filter has their bit, so 0x2 offers Any and Two but not One.
    for (const auto& c : byFlags) {
        NxFakeItemDataList combo;
        EXPECT_EQ(list.FillComboByFlags(combo, c.filter), c.names.size());
        EXPECT_EQ(combo.Texts(), c.names);
    }

    // One common bit between the point types and the first mask word is enough: 0x3 meets Two,
    // whose mask is 0x6, in bit 0x2. The empty mask of Any shares no bit with anything and is
    // offered only on request.
    const struct {
        uint32_t pointTypes;
        int offerUntyped;
        std::vector<std::string> names;
    } byPoints[] = {{0x4, 0, {"Two"}}, {0x4, 1, {"Any", "Two"}}, {0x8, 0, {}}, {0x3, 0, {"One", "Two"}}};
    for (const auto& c : byPoints) {
        NxFakeItemDataList combo;
        EXPECT_EQ(list.FillComboForPointTypes(combo, c.pointTypes, c.offerUntyped), c.names.size());
        EXPECT_EQ(combo.Texts(), c.names);
        for (int i = 0; i < combo.GetCount(); ++i) {
            EXPECT_NE(combo.GetItemData(i), nullptr);
        }
    }
}

TEST(NxDefinitionListLookup, FirstMatchFromTheHeadWithItsPosition) {
    NxDefinitionList<NxActionDefinition> list;
    // Starts at a value the lookup would not produce, to show that a search in an empty list
    // writes 0 as well.
    int position = -5;
    EXPECT_EQ(list.FindById(3, &position), nullptr);
    EXPECT_EQ(position, 0);
    // The id 3 occurs twice on purpose: the lookup must return the one nearer the head, at index
    // 1.
    for (int id : {7, 3, 3, 9}) {
        auto definition = std::make_unique<NxActionDefinition>();
        definition->SetId(id);
        definition->SetName("C" + std::to_string(id));
        list.Add(std::move(definition));
    }
    EXPECT_EQ(list.FindById(3, &position), list.GetAt(1));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(list.FindById(4, &position), nullptr);
    // After a miss the position is 3, the last index, although the entry there has id 9. The
    // returned pointer, and not the position, tells whether something was found.
    EXPECT_EQ(position, 3);
    EXPECT_EQ(list.FindByName("c9"), list.GetAt(3));
}
