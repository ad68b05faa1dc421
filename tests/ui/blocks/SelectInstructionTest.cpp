// The Select Instruction dialog and the object type chooser.

#include "fakes/ui/DesktopRecorder.h"
#include "platform/system/NxRegistryValues.h"
#include "ui/blocks/BlockDialogTestSupport.h"
#include "ui/blocks/NxDlgChooseType.h"
#include "ui/blocks/NxDlgSelectInstruction.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

namespace block_test {
namespace {

// Checks a dialog that picks a command from a group list and a command list, and a chooser that
// turns a type mask into a list of kinds. Each test builds a dialog, shows it through ShowActive,
// then selects rows or presses buttons and reads the lists, the public result members, the
// registry or the recorded help calls. Choosing a group fills the command list, so a test picks
// the group before it reads commands. Texts returns rows in display order, so comparisons cover
// order as well as content.
std::vector<std::string> Texts(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

class SelectInstructionTest : public BlockDialogTest {
protected:
    QListWidget* Groups(const QWidget& dialog) {
        return Control<QListWidget>(dialog, NxDlgSelectInstruction::kGroupListId);
    }
    QListWidget* Commands(const QWidget& dialog) {
        return Control<QListWidget>(dialog, NxDlgSelectInstruction::kInstructionListId);
    }
    // Tests compare this pointer with the one the dialog hands back, so a result is checked by
    // identity, not by name.
    NxInstructionDefinition* Action(int id) { return m_app.GetDefinitionLists().m_Actions.FindById(id); }
};

TEST_F(SelectInstructionTest, GroupsAndCommandsFollowTheScopeAndTheMode) {
    struct Case {
        const char* name;
        // The rows use 0 for actions, 1 for conditions, 2 for a continue block and 3 for script
        // names, where "Append String" is listed as "AppendString".
        int mode;
        // Set in the mode 3 row that expects an action name; with 0 in mode 3 the dialog ends with
        // a condition instead, as the registry test below shows.
        int scriptActions;
        bool subroutine;
        // Must be one of the row's groups, because the commands are read after selecting it.
        const char* group;
        std::vector<std::string> groups;
        std::vector<std::string> commands;
    };
    const std::vector<Case> cases = {
        // The group of a command the strategy's options refuse does not appear.
        {"actionsOfTheStrategy",
         0,
         0,
         false,
         "Subroutines",
         {"Math", "Math Extra", "Pointers", "Subroutines"},
         {"Filler", "Other"}},
        {"subroutineNeverCallsItself",
         0,
         0,
         true,
         "Subroutines",
         {"Math", "Math Extra", "Pointers", "Subroutines"},
         {"Other"}},
        {"scriptNamesLongerThanOneCharacter",
         3,
         1,
         false,
         "Math Extra",
         {"Math", "Math Extra", "Pointers", "Subroutines"},
         {"AppendString"}},
        {"conditions", 1, 0, false, "Comparison", {"Comparison"}, {"Equal?"}},
        {"continueBlockListsNoCommand",
         2,
         0,
         false,
         "Math",
         {"Math", "Math Extra", "Pointers", "Subroutines"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both arms of the conditional the base pointer type.
        NxDocument* document = c.subroutine ? static_cast<NxDocument*>(Filler()) : &m_app.m_Document;
        NxDlgSelectInstruction dialog(nullptr, c.mode, c.scriptActions, document, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(Texts(Groups(dialog)), c.groups);
        // value(0) yields a null item when no group matches, where indexing an empty result would
        // be out of range.
        Groups(dialog)->setCurrentItem(Groups(dialog)->findItems(c.group, Qt::MatchExactly).value(0));
        EXPECT_EQ(Texts(Commands(dialog)), c.commands);
        // isVisible is true only while the dialog itself is shown, so this has to come before
        // reject.
        EXPECT_EQ(Control<QCheckBox>(dialog, NxDlgSelectInstruction::kParameterHelpsId)->isVisible(),
                  c.mode == 3);
        dialog.reject();
    }
}

TEST_F(SelectInstructionTest, TheCommandPlaceIsKeptAcrossGroupsAndTheInitialCommandIsPreselected) {
    NxDlgSelectInstruction dialog(nullptr, 0, 0, &m_app.m_Document, Action(kNoOperandsId));
    ASSERT_TRUE(ShowActive(&dialog));
    // "Math" before "Math Extra": the initial command's group is found by its leading text.
    EXPECT_EQ(Groups(dialog)->currentItem()->text(), "Math");
    EXPECT_EQ(Commands(dialog)->currentItem()->text(), "No Operands");
    // The row number is the place carried over to the next group: 2 is past the end of the two
    // entries in "Math Extra", so it becomes 1 there.
    EXPECT_EQ(Commands(dialog)->currentRow(), 2);
    // A shorter group: its last entry.
    Groups(dialog)->setCurrentRow(1); // Math Extra: Append String, Print
    EXPECT_EQ(Commands(dialog)->currentRow(), 1);
    Commands(dialog)->setCurrentRow(0);
    Groups(dialog)->setCurrentRow(0);
    // Back in "Math" the row is 0, the place last chosen in "Math Extra", and not the 2 this group
    // had before.
    EXPECT_EQ(Commands(dialog)->currentRow(), 0);
    // The shown group picked again refills nothing.
    Commands(dialog)->setCurrentRow(1);
    Groups(dialog)->setCurrentRow(0);
    EXPECT_EQ(Commands(dialog)->currentRow(), 1);
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 1 of "Math" is the Move command. The condition pointer stays null because the dialog was
    // choosing actions.
    EXPECT_EQ(dialog.m_pActionDefinition, Action(kMoveId));
    EXPECT_EQ(dialog.m_pConditionDefinition, nullptr);
}

TEST_F(SelectInstructionTest, AnInitialCommandOfNoKnownGroupStartsAtTheFirstGroup) {
    // Not in the app's definition lists, and declared before the dialog so that it outlives the
    // pointer given to it.
    TestAction stray("Stray", 999, 77, {});
    NxDlgSelectInstruction dialog(nullptr, 0, 0, &m_app.m_Document, &stray);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Groups(dialog)->currentRow(), 0);
    EXPECT_EQ(Commands(dialog)->currentRow(), 0);
}

TEST_F(SelectInstructionTest, TheParameterHelpsChoiceIsRememberedOnlyByTheScriptEditor) {
    // Starts at 1, so that a write from the action dialog, whose check box is hidden, would show
    // up as a changed value.
    WriteRegistryDword(settings(), NxLumenDialog::kDialogsKey, NxDlgSelectInstruction::kParameterHelpsValue,
                       1);
    {
        NxDlgSelectInstruction actions(nullptr, 0, 0, &m_app.m_Document, nullptr);
        ASSERT_TRUE(ShowActive(&actions));
        actions.accept();
    }
    // The default 9 is neither 0 nor 1, so a missing value cannot pass for a stored one.
    EXPECT_EQ(GetRegistryDword(settings(), NxLumenDialog::kDialogsKey,
                               NxDlgSelectInstruction::kParameterHelpsValue, 9),
              1u);
    NxDlgSelectInstruction script(nullptr, 3, 0, &m_app.m_Document, nullptr);
    ASSERT_TRUE(ShowActive(&script));
    auto* check = Control<QCheckBox>(script, NxDlgSelectInstruction::kParameterHelpsId);
    // Checked because the script dialog starts from the stored 1.
    EXPECT_TRUE(check->isChecked());
    check->setChecked(false);
    script.accept();
    EXPECT_EQ(script.m_bIncludeParameterHelps, 0);
    EXPECT_NE(script.m_pConditionDefinition, nullptr);
    EXPECT_EQ(GetRegistryDword(settings(), NxLumenDialog::kDialogsKey,
                               NxDlgSelectInstruction::kParameterHelpsValue, 9),
              0u);
}

TEST_F(SelectInstructionTest, F1OpensTheCommandReferenceAndHelpTheDialogsTopic) {
    DesktopRecorder desktop;
    NxDlgSelectInstruction dialog(nullptr, 0, 0, &m_app.m_Document, Action(kMoveId));
    ASSERT_TRUE(ShowActive(&dialog));
    QTest::keyClick(Commands(dialog), Qt::Key_F1);
    ASSERT_EQ(desktop.opened.size(), 1u);
    // The fragment belongs to the selected command, which is Move here; the dialog's own topic
    // takes the other route and is seen in HelpTopics.
    EXPECT_EQ(desktop.opened[0].fragment(), "topic-10018");
    EXPECT_TRUE(HelpTopics().empty());
    QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kHelpId), Qt::LeftButton);
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{2501});
    WriteSnapshot(&dialog, "NxDlgSelectInstruction");
}

TEST_F(SelectInstructionTest, TheTypeChooserListsKindsByNameEachWithItsOwnMask) {
    NxDlgChooseType dialog(W3(kFloat | kInt | kString), nullptr, 0);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* list = Control<QListWidget>(dialog, NxDlgChooseType::kTypeListId);
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"Float Variable", "Integer 32 Variable", "String Variable"}));
    // The first row is selected on showing, so the mask has already narrowed from three kinds to
    // one.
    EXPECT_EQ(dialog.m_TypeMask, W3(kFloat));
    list->setCurrentRow(2);
    // The mask follows the selection at once, before OK is pressed.
    EXPECT_EQ(dialog.m_TypeMask, W3(kString));
    WriteSnapshot(&dialog, "NxDlgChooseType");
    QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A mask that leaves nothing to choose must not be accepted, hence the disabled OK.
    NxDlgChooseType nothing(W1(0x4000), nullptr, 0);
    ASSERT_TRUE(ShowActive(&nothing));
    EXPECT_FALSE(Control<QPushButton>(nothing, 1)->isEnabled());
}

} // namespace
} // namespace block_test
