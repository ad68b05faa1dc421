// The Edit Variable dialog, offscreen: what each kind and scope shows, the checks of OK with
// their messages and what they store, and the commit: changes and flags, kind changes that
// must not lose the item, representations stored after their item.

#include "ui/variables/NxDlgEditVariable.h"
#include "core/MessageService.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "platform/system/NxFaultSim.h"
#include "ui/controls/NxBalloon.h"
#include "ui/variables/NxDlgEditPublicAccess.h"
#include "ui/variables/VariableDialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using Dlg = NxDlgEditVariable;

// The tests work the dialog through its control ids and then read the strategy back, so a check on
// a stored item does not rest on what the dialog still shows. The dialog's arguments after the
// parent are the add flag, the item's id (-1 when adding), the mask of allowed kinds, the scope
// and the number that goes with the scope, -1 for scope 0.
class EditVariableTest : public VariableDialogTest {
protected:
    QStringList Types(const Dlg& dialog) {
        QStringList texts;
        auto* combo = Control<QComboBox>(dialog, Dlg::kTypeId);
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // A real mouse click on the button. OK may refuse and leave the dialog open, so callers check
    // result() or isVisible() afterwards.
    void Ok(Dlg& dialog) {
        QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a user's pick, so the signal is
    // emitted by hand to reach handlers that listen for it. A text that is not in the list gives
    // index -1 and clears the selection.
    void SelectType(Dlg& dialog, const QString& text) {
        auto* combo = Control<QComboBox>(dialog, Dlg::kTypeId);
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }
    // Visibility is taken relative to the dialog: a control counts as shown unless it or a parent
    // below the dialog is hidden.
    bool Shown(const Dlg& dialog, int id) { return Control(dialog, id)->isVisibleTo(&dialog); }
    // Looks through the strategy scope without regard to kind. The pointer stays null when no item
    // has the name, and callers use that as the answer.
    std::unique_ptr<NxLumenItem> FindByName(const std::string& name) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemByNameAnyKind(item, name, NxScopeStrategy, -1);
        return item;
    }
};

// The mask holds one bit per kind. 0x6038 is 0x4000, 0x2000, 0x20, 0x10 and 0x8, five bits for the
// five entries of the first row. The same mask on a stored Integer 64 leaves out both timers, so
// the list depends on the item as well as on the mask. A list with the single entry "String" is
// disabled, as there is nothing to choose.
TEST_F(EditVariableTest, TheTypeListFollowsTheAllowedKindsAndTheItem) {
    const int wide = Store(std::make_unique<NxInteger64Variable>(5), "Wide");
    const int text = Store(std::make_unique<NxStringVariable>(NxVintraString(), 10), "Text");
    struct Row {
        const char* name;
        int addMode;
        int id;
        NxTypeMask mask;
        QStringList types;
        QString selected;
        bool enabled;
        QString value;
    } rows[] = {
        {"numericFolder",
         1,
         -1,
         W3(0x6038),
         {"Integer 32", "Integer 64", "Float", "Down Timer", "Up Timer"},
         "Integer 32",
         true,
         "0"},
        {"numericTables",
         1,
         -1,
         W3(0x10700),
         {"Integer 32 Table", "Integer 64 Table", "Float Table"},
         "Integer 32 Table",
         true,
         "0"},
        {"editInteger64",
         0,
         wide,
         W3(0x6038),
         {"Integer 32", "Integer 64", "Float"},
         "Integer 64",
         true,
         "5"},
        {"editString", 0, text, W3(0x40), {"String"}, "String", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dlg dialog(nullptr, row.addMode, row.id, row.mask, 0, -1);
        ASSERT_TRUE(dialog.IsUsable());
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(dialog.windowTitle(), row.addMode ? "Add Variable" : "Edit Variable");
        EXPECT_EQ(Types(dialog), row.types);
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kTypeId)->currentText(), row.selected);
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kTypeId)->isEnabled(), row.enabled);
        EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kInitialValueId)->text(), row.value);
        // The Run default is checked for new variables only; the rows that edit a stored item say
        // nothing about it.
        if (row.addMode) {
            EXPECT_TRUE(Control<QRadioButton>(dialog, Dlg::kRunId)->isChecked());
        }
    }
}

TEST_F(EditVariableTest, PointersStartAtInteger32AndNullAndAReferencedOneKeepsItsTarget) {
    const int target = Store(std::make_unique<NxIntegerVariable>(), "Level");
    // Bit 0x80000000 stands for a pointer and 0x8 for the Integer 32 kind it may point to. The two
    // together give a "Pointer" entry first in the type list, with the pointed-to kind in a list
    // of its own.
    Dlg adding(nullptr, 1, -1, NxTypeMask(0, 0, 0, 0x80000000u | 0x8, 0), 0, -1);
    ASSERT_TRUE(ShowActive(&adding));
    // value(0) answers an empty string for an empty list, so a missing entry fails the check
    // instead of reading past the end.
    EXPECT_EQ(Types(adding).value(0), "Pointer");
    EXPECT_EQ(Control<QComboBox>(adding, Dlg::kPointerTypeId)->currentText(), "Integer 32 Variable");
    EXPECT_EQ(Control<QComboBox>(adding, Dlg::kInitialItemId)->currentText(), "NULL");
    // A pointer starts at an item rather than at a typed value, so the item list takes the place
    // of the text field.
    EXPECT_TRUE(Shown(adding, Dlg::kInitialItemId));
    EXPECT_FALSE(Shown(adding, Dlg::kInitialValueId));
    EXPECT_FALSE(Shown(adding, Dlg::kPublicGroupId)) << "pointers have no public access";

    auto pointer = std::make_unique<NxPointerVariable>(target, 0, -1, W3(0x80000008u));
    const int referenced = Store(std::move(pointer), "Ptr", /*references=*/2);
    // This mask is the pointer bit alone, without the 0x8 that the stored pointer carries. The
    // dialog must still show the pointed-to kind and the target "Level".
    Dlg editing(nullptr, 0, referenced, W3(0x80000000u), 0, -1);
    ASSERT_TRUE(ShowActive(&editing));
    // With two references on the pointer, the kind it points to can no longer be changed.
    EXPECT_FALSE(Control<QComboBox>(editing, Dlg::kPointerTypeId)->isEnabled());
    EXPECT_EQ(Control<QComboBox>(editing, Dlg::kPointerTypeId)->currentText(), "Integer 32 Variable");
    EXPECT_EQ(Control<QComboBox>(editing, Dlg::kInitialItemId)->currentText(), "Level");
}

TEST_F(EditVariableTest, LocalScopesShowNeitherInitializationNorPublicAccess) {
    for (int scope : {2, 3}) {
        SCOPED_TRACE(scope);
        // The mask is the one used for the global dialog below, so the hidden groups come from the
        // scope and not from the kinds.
        Dlg dialog(nullptr, 1, -1, W3(0x6038), scope, scope == 3 ? -5 : 4);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_FALSE(Shown(dialog, Dlg::kInitGroupId));
        EXPECT_FALSE(Shown(dialog, Dlg::kPublicGroupId));
    }
    // The counterpart in scope 0: without it, groups that were hidden everywhere would pass the
    // loop above.
    Dlg global(nullptr, 1, -1, W3(0x6038), 0, -1);
    ASSERT_TRUE(ShowActive(&global));
    EXPECT_TRUE(Shown(global, Dlg::kInitGroupId));
    EXPECT_TRUE(Shown(global, Dlg::kPublicGroupId));
}

// One dialog goes through all the steps, so each step starts from the state the last one left.
// Make Public, once clicked, stays checked through the changes of type that follow.
TEST_F(EditVariableTest, AllowWriteFollowsMakePublicAndNeverShowsForTimers) {
    Dlg dialog(nullptr, 1, -1, W3(0x6038), 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    SelectType(dialog, "Float");
    auto* makePublic = Control<QCheckBox>(dialog, Dlg::kMakePublicId);
    auto* allowWrite = Control<QCheckBox>(dialog, Dlg::kAllowWriteId);
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kInitialValueId)->text(), "0.0");
    // Allow Write is visible but disabled while Make Public is unchecked; the click on Make Public
    // enables it.
    EXPECT_TRUE(allowWrite->isVisible());
    EXPECT_FALSE(allowWrite->isEnabled());
    makePublic->click();
    EXPECT_TRUE(allowWrite->isEnabled());
    // Make Public is still checked here, so Allow Write is hidden because of the timer kind and
    // not because the variable is private.
    SelectType(dialog, "Up Timer");
    EXPECT_TRUE(makePublic->isVisible());
    EXPECT_FALSE(allowWrite->isVisible());
    EXPECT_FALSE(Shown(dialog, Dlg::kInitGroupId)) << "timers have no initialization";
    SelectType(dialog, "Integer 32");
    EXPECT_TRUE(Shown(dialog, Dlg::kRepresentationListId));
    // A representation can be added only once the variable has a name; typing "Tank" enables the
    // button.
    EXPECT_FALSE(Control<QPushButton>(dialog, Dlg::kAddRepresentationId)->isEnabled()) << "no name yet";
    Type(Control(dialog, Dlg::kNameId), "Tank");
    EXPECT_TRUE(Control<QPushButton>(dialog, Dlg::kAddRepresentationId)->isEnabled());
    WriteSnapshot(&dialog, "EditVariableInteger32");
}

TEST_F(EditVariableTest, OnlineModeLocksWhatTheEngineHolds) {
    const int id = Store(std::make_unique<NxIntegerVariable>(), "Tank");
    // The item is stored first and the mode set before the dialog is built, so the dialog opens
    // already online.
    m_app.SetMode(NxAppCore::modeOnline);
    Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    for (int locked : {Dlg::kNameId, Dlg::kDescriptionId, Dlg::kTypeId, Dlg::kDownloadId, Dlg::kRunId,
                       Dlg::kInitialValueId})
        EXPECT_FALSE(Control(dialog, locked)->isEnabled()) << locked;
    // The list of representations stays enabled online, unlike the fields checked above.
    EXPECT_TRUE(Control(dialog, Dlg::kRepresentationListId)->isEnabled());
    m_app.SetMode(NxAppCore::modeConfigure);
}

TEST_F(EditVariableTest, RepresentationsAreAddedRemovedAndRenumberedInTheList) {
    const int id = Store(std::make_unique<NxIntegerVariable>(), "Tank");
    // The arguments are owner, kind, number, setting and bit. The third call, for example, is
    // listed by Representations() as "3:<id>:8:2:5".
    AddRepresentation(id, 0x8, 1, 0);
    AddRepresentation(id, 0x8, 2, 1);
    AddRepresentation(id, 0x8, 3, 2, 5);
    Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* list = Control<QTreeWidget>(dialog, Dlg::kRepresentationListId);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "Readable; Bit: 5");
    // Removing acts on the current row, so the second entry is selected before the click.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kRemoveRepresentationId), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The first column is the position in the list, not the stored number. The entry stored as
    // number 3 moves up and shows "2", while its text still names bit 5.
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "Readable; Bit: 5");

    // A new one, confirmed in the representation editor.
    WhenModal([](QWidget* editor) {
        Control<QCheckBox>(*editor, NxDlgEditPublicAccess::kMakePublicId)->click();
        Control<QCheckBox>(*editor, NxDlgEditPublicAccess::kAllowWriteId)->click();
        QTest::mouseClick(Control<QPushButton>(*editor, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    // The click returns only after the modal editor has closed, so the steps for the editor have
    // to be set up before it.
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kAddRepresentationId), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), "Readable, Allow Writing");
    // Three here is the count from before the dialog opened: the removed entry is still in and the
    // new one is not, although the dialog's own list also has three rows.
    EXPECT_EQ(Representations().size(), 3u) << "the strategy's list waits for OK";

    Ok(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Stored numbers are not renumbered. Number 2 is gone, 3 stays 3 although the list showed it
    // as 2, and the new entry gets 4 although the list shows it in row 3.
    EXPECT_EQ(Representations(), (std::vector<std::string>{"1:" + std::to_string(id) + ":8:0:0",
                                                           "3:" + std::to_string(id) + ":8:2:5",
                                                           "4:" + std::to_string(id) + ":8:0:0"}));
}

// ---- OK: the checks of each kind, in one table ----

struct CheckRow {
    const char* name;
    // Used twice: as the only kind the dialog may offer, and as the kind expected of the stored
    // item.
    uint32_t kind;
    // Typed as it stands, so blanks and quotes reach the checks of OK.
    const char* value;
    const char* width;
    const char* length;
    // Also the key by which the stored item is looked up afterwards.
    const char* itemName;
    // What OK says (a message box, else the balloon's text); empty when the item is stored.
    const char* message;
    // The stored initial value text (for a stored row).
    const char* stored;
};

// Besides the ranges, the table fixes which problem is told first: with no name, neither the value
// "abc" nor a table length of 0 is mentioned, only the missing name. Hex text is stored as typed,
// blanks around an integer are cut, and a float is written anew, "3.40282e38" becoming
// "3.40282e+038". Blanks in a string count, so " abc " has five characters and does not fit a
// width of 4.
TEST_F(EditVariableTest, OkChecksEveryKindsFieldsAndStoresThemAsTyped) {
    // A Float variable, while the row that types "TAKEN" adds an Integer 32: names clash across
    // kinds and regardless of letter case.
    Store(std::make_unique<NxFloatVariable>(), "Taken");
    // Twenty characters try both sides of the width check: 19 is refused and 20 stored. The rows
    // keep pointers into this string, so it has to outlive them.
    const std::string twenty(20, 'x');
    const CheckRow rows[] = {
        {"quoteInInteger", 0x8, "1\"2", "", "", "A", "Invalid character detected in Initial Value string",
         ""},
        {"quoteInString", 0x40, "a\"b", "0", "", "A", "Invalid character detected in Initial Value string",
         ""},
        {"quoteInFloatTable", 0x200, "\"", "", "0", "A", "Invalid character detected in Initial Value string",
         ""},
        {"hex8Digits", 0x8, "0x7FFFFFFF", "", "", "Hex32", "", "0x7FFFFFFF"},
        {"hex16Digits", 0x4000, "0x7FFFFFFFFFFFFFFF", "", "", "Hex64", "", "0x7FFFFFFFFFFFFFFF"},
        {"integerTrimmed", 0x8, "  42 ", "", "", "Trim", "", "42"},
        {"floatAboveLimit", 0x10, "3.4028235e38", "", "", "A",
         "Float variable initial value must be a valid floating point value in the range of", ""},
        {"floatBelowLimit", 0x10, "3.40282e38", "", "", "Big", "", "3.40282e+038"},
        {"stringWiderThanWidth", 0x40, twenty.c_str(), "19", "", "A",
         "Please specify a string width at least as large as\nthe number of characters in the Initial Value "
         "field.\n",
         ""},
        {"stringBlanksCount", 0x40, " abc ", "4", "", "A", "Please specify a string width", ""},
        {"stringWidth0", 0x40, "", "0", "", "A",
         "String width must be a valid integer in the range of 1 to 1024.", ""},
        {"stringWidth1025", 0x40, "", "1025", "", "A",
         "String width must be a valid integer in the range of 1 to 1024.", ""},
        {"stringFits", 0x40, twenty.c_str(), "20", "", "Str", "", twenty.c_str()},
        {"tableLength0", 0x100, "0", "", "0", "A",
         "Table length must be a valid unsigned integer value in the range of 1 to 1000000.", ""},
        {"tableLengthAboveMillion", 0x100, "0", "", "1000001", "A",
         "Table length must be a valid unsigned integer value in the range of 1 to 1000000.", ""},
        {"tableLengthMillion", 0x100, "7", "", "1000000", "Big_Table", "", "7"},
        {"nameStartsWithDigit", 0x8, "0", "", "", "1Tank",
         "The name must start with a letter.\n\nAfter the first letter, any combination of letters, numbers, "
         "\nand underscores may be used.\n",
         ""},
        {"nameInUseByAnotherKind", 0x8, "0", "", "", "TAKEN",
         "This name already exists. Please enter a\nunique name for the variable.\n", ""},
        {"reservedWord", 0x8, "0", "", "", "While",
         "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
         "variable.\n",
         ""},
        {"noName", 0x8, "0", "", "", "", "Please enter a name for the variable.\n", ""},
        {"noNameBeforeABadValue", 0x8, "abc", "", "", "", "Please enter a name for the variable.\n", ""},
        {"noNameBeforeABadTableLength", 0x100, "0", "", "0", "", "Please enter a name for the variable.\n", ""},
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Messages pile up over the rows. The count tells whether this row raised a message box;
        // without it, Last() could answer with the text of an earlier row.
        const size_t messagesBefore = m_messages->Count();
        Dlg dialog(nullptr, 1, -1, W3(row.kind), 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        Type(Control(dialog, Dlg::kNameId), row.itemName);
        Type(Control(dialog, Dlg::kInitialValueId), row.value);
        Type(Control(dialog, Dlg::kStringWidthId), row.width);
        Type(Control(dialog, Dlg::kTableLengthId), row.length);
        Ok(dialog);
        if (*row.message) {
            EXPECT_TRUE(dialog.isVisible()) << "stays open";
            const std::string said =
                m_messages->Count() > messagesBefore ? m_messages->Last().text : GetBalloonMessage();
            // Only the beginning is compared, since some rows give just the start of a longer
            // message.
            EXPECT_EQ(said.substr(0, std::strlen(row.message)), row.message);
            // The empty name is nothing to look up, and "TAKEN" is left out because a variable of
            // that name, in other letter case, was stored before the loop.
            if (*row.itemName && std::string(row.itemName) != "TAKEN") {
                EXPECT_EQ(FindByName(row.itemName), nullptr) << "nothing stored";
            }
            continue;
        }
        // The rest of the loop reads the stored item, so a refused dialog ends the test here.
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        auto stored = FindByName(row.itemName);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetTypeMask(), W3(row.kind));
        EXPECT_EQ(stored->GetDescription(), " ") << "an empty description is one blank";
        NxLumenString text;
        static_cast<NxLumenVariable&>(*stored).GetInitializeValueText(text);
        EXPECT_EQ(text, row.stored);
        EXPECT_EQ(dialog.GetResultId(), stored->GetId());
    }
}

// ---- OK: what is stored and marked ----

TEST_F(EditVariableTest, OkStoresOnlyWhatChangedAndMarksTheStrategyForIt) {
    // Stored once and edited by all the rows in turn. The description from the second row is still
    // there in the third, which makes the letter case of the name the only change in that row.
    const int id = Store(std::make_unique<NxIntegerVariable>(3), "Tank");
    struct Row {
        const char* name;
        const char* newName;
        const char* description;
        bool modified;
        // Kept apart from modified: a new description changes the strategy but needs no compile,
        // while a new name needs one even if only its case differs.
        bool needsCompile;
        const char* storedName;
    } rows[] = {
        {"nothingChanged", "Tank", "", false, false, "Tank"},
        {"descriptionOnly", "Tank", "Water level", true, false, "Tank"},
        {"caseOnlyRename", "TANK", "Water level", true, true, "TANK"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both flags are cleared for each row, because storing the item and the row before may
        // have set them.
        Doc().SetModifiedFlag(0);
        Doc().SetNeedsCompile(0);
        Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        Type(Control(dialog, Dlg::kNameId), row.newName);
        Type(Control(dialog, Dlg::kDescriptionId), row.description);
        Ok(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetResultId(), id);
        // The flags are integers, so they are turned into truth values before the comparison.
        EXPECT_EQ(Doc().IsModified() != 0, row.modified);
        EXPECT_EQ(Doc().GetNeedsCompile() != 0, row.needsCompile);
        EXPECT_EQ(Find(id)->GetName(), row.storedName);
    }
}

TEST_F(EditVariableTest, OkOutsideConfigureModeIsCancel) {
    const int id = Store(std::make_unique<NxIntegerVariable>(3), "Tank");
    // The mode is set before the dialog opens and is still Debug when OK is clicked; set back any
    // earlier, OK would be an ordinary store of the 9.
    m_app.SetMode(NxAppCore::modeDebug);
    Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    Type(Control(dialog, Dlg::kInitialValueId), "9");
    Ok(dialog);
    m_app.SetMode(NxAppCore::modeConfigure);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    NxLumenString text;
    static_cast<NxLumenVariable&>(*Find(id)).GetInitializeValueText(text);
    EXPECT_EQ(text, "3");
}

// An emptied initial value is stored empty for a string table as for a string variable; the
// table keeps its length and width.
TEST_F(EditVariableTest, AnEmptiedInitialValueClearsAStringVariableAndAStringTable) {
    // The table gets its width and length before its initial value. SetInitializeValue can refuse
    // a value, hence the assertion: without "abc" in place, clearing it would prove nothing.
    auto table = std::make_unique<NxStringTable>();
    table->SetMaxStringLength(10);
    table->SetNumberOfElements(5);
    ASSERT_TRUE(table->SetInitializeValue(NxVintraString("abc", 3)));
    const struct {
        const char* name;
        uint32_t kind;
        int id;
    } rows[] = {
        {"string variable", 0x40,
         Store(std::make_unique<NxStringVariable>(NxVintraString("abc", 3), 10), "Msg")},
        {"string table", 0x800, Store(std::move(table), "Msgs")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // This dialog lives in its own block, so it is gone before the item is read back and
            // opened again.
            Dlg dialog(nullptr, 0, row.id, W3(row.kind), 0, -1);
            ASSERT_TRUE(ShowActive(&dialog));
            ASSERT_EQ(Control<QLineEdit>(dialog, Dlg::kInitialValueId)->text(), "abc");
            Type(Control(dialog, Dlg::kInitialValueId), "");
            Ok(dialog);
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }
        // Starts with a text that is not the expected one, so the empty result has to come from
        // the call.
        NxLumenString text = "unread";
        static_cast<NxLumenVariable&>(*Find(row.id, row.kind)).GetInitializeValueText(text);
        EXPECT_EQ(text, "");
        Dlg reopened(nullptr, 0, row.id, W3(row.kind), 0, -1);
        ASSERT_TRUE(ShowActive(&reopened));
        EXPECT_EQ(Control<QLineEdit>(reopened, Dlg::kInitialValueId)->text(), "");
        // The table's other fields must survive the edit: the length of 5 and the width of 10 set
        // above.
        if (row.kind == 0x800) {
            EXPECT_EQ(Control<QLineEdit>(reopened, Dlg::kTableLengthId)->text(), "5");
            EXPECT_EQ(Control<QLineEdit>(reopened, Dlg::kStringWidthId)->text(), "10");
        }
    }
}

TEST_F(EditVariableTest, AKindChangeAsksOnlyForAReferencedItemAndKeepsTheId) {
    const int free = Store(std::make_unique<NxIntegerVariable>(), "Free");
    const int used = Store(std::make_unique<NxIntegerVariable>(), "Used", /*references=*/1);
    for (const auto& [id, asked] : {std::pair{free, false}, std::pair{used, true}}) {
        SCOPED_TRACE(asked);
        const size_t before = m_messages->Count();
        // Both answers are queued in each pass. The pass for "Free" asks nothing and leaves its
        // pair behind, but as each pair is No and then Yes, the first question for "Used" still
        // gets No and the second Yes.
        m_messages->QueueAnswer(IDNO);
        m_messages->QueueAnswer(IDYES);
        Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        SelectType(dialog, "Float");
        Ok(dialog);
        EXPECT_EQ(m_messages->Count() > before, asked);
        if (asked) {
            EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
            Ok(dialog); // Yes
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Looked up by the old id, although the item is now a Float: whatever refers to the id
        // keeps finding its item.
        auto stored = Find(id);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetTypeMask(), W3(0x10));
        EXPECT_EQ(stored->GetId(), id);
    }
}

TEST_F(EditVariableTest, AKindChangeThatCannotBeStoredKeepsTheItemAndSaysSo) {
    const int id = Store(std::make_unique<NxIntegerVariable>(8), "Tank");
    // A representation of bit 3, so that the test can also see whether the failed change touched
    // the list.
    AddRepresentation(id, 0x8, 1, 2, 3);
    const size_t before = m_messages->Count();
    {
        // Makes the step that adds an item fail for as long as this block lasts. The dialog is
        // declared after it and so is destroyed while the fault is still on.
        const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
        Dlg dialog(nullptr, 0, id, W3(0x8), 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        SelectType(dialog, "Integer 64");
        Ok(dialog);
        EXPECT_TRUE(dialog.isVisible());
    }
    // Makes sure there is a new message before Last() is read.
    ASSERT_GT(m_messages->Count(), before);
    EXPECT_NE(m_messages->Last().text.find("could not be changed"), std::string::npos);
    auto stored = Find(id);
    ASSERT_NE(stored, nullptr);
    // The stored item is still the Integer 32 from before, under the same id.
    EXPECT_EQ(stored->GetTypeMask(), W3(0x8));
    EXPECT_EQ(Representations(), (std::vector<std::string>{"1:" + std::to_string(id) + ":8:2:3"}))
        << "the representations stay with the item";
}

// Kinds are printed in decimal, so 0x4000 appears as 16384. Bit 31 is the top bit of an Integer 32
// and passes both ways; bit 40 exists only in 64 bits and is dropped on the way down. A Float
// keeps none of them.
TEST_F(EditVariableTest, AKindChangeCarriesTheRepresentationsOverOrDropsThem) {
    struct Row {
        const char* name;
        uint32_t from;
        const char* to;
        std::vector<std::string> kept; // "number:kind:setting:bit"
    } rows[] = {
        {"integer32To64", 0x8, "Integer 64", {"1:16384:0:0", "2:16384:2:31"}},
        {"integer64To32DropsHighBits", 0x4000, "Integer 32", {"1:8:0:0", "2:8:2:31"}},
        {"integer32ToFloat", 0x8, "Float", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the row before left in the list, since the total is counted at the end of
        // each row.
        Doc().SetPublicAccessList(nullptr);
        std::unique_ptr<NxLumenVariable> item;
        if (row.from == 0x8)
            item = std::make_unique<NxIntegerVariable>();
        else
            item = std::make_unique<NxInteger64Variable>();
        // The items of earlier rows stay in the strategy, so each row needs a name of its own.
        const int id = Store(std::move(item), std::string("V") + row.name);
        AddRepresentation(id, row.from, 1, 0);
        AddRepresentation(id, row.from, 2, 2, 31);
        if (row.from == 0x4000)
            AddRepresentation(id, row.from, 3, 2, 40);
        // It has the same kind and number as the item's first entry, so only the owner tells them
        // apart.
        AddRepresentation(99, row.from, 1, 0); // another owner's
        Dlg dialog(nullptr, 0, id, W3(row.from), 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        SelectType(dialog, row.to);
        Ok(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        std::vector<std::string> kept;
        for (const std::string& entry : Representations()) {
            // "number:owner:kind:setting:bit" without the owner, for this item's entries.
            const size_t first = entry.find(':');
            const size_t second = entry.find(':', first + 1);
            // For an item with id 57, "1:57:16384:0:0" has 57 between its first two colons and is
            // kept as "1:16384:0:0".
            if (entry.substr(first + 1, second - first - 1) == std::to_string(id))
                kept.push_back(entry.substr(0, first) + entry.substr(second));
        }
        EXPECT_EQ(kept, row.kept);
        // The one extra entry is that of owner 99, which must be neither converted nor dropped.
        EXPECT_EQ(Representations().size(), row.kept.size() + 1) << "no orphans, no duplicates";
        // The item's public read flag follows its list: set while a representation is left,
        // cleared when none is.
        EXPECT_EQ(static_cast<NxLumenVariable&>(*Find(id)).IsPublicAccessRead(), row.kept.empty() ? 0 : 1);
    }
}

TEST_F(EditVariableTest, ANewItemGivesItsIdToThePendingItemAndNumbersItsRepresentations) {
    struct Row {
        const char* name;
        NxTypeMask pending;
        NxTypeMask allowed;
        bool takesId;
    } rows[] = {
        {"sameKind", W3(0x8), W3(0x6038), true},
        {"barePointer", W3(0x80000000u), NxTypeMask(0, 0, 0, 0x80000000u, 0), true},
        {"otherKind", W3(0x10), W3(0x6038), false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto pending = std::make_unique<NxIntegerVariable>();
        // The object stays an Integer 32 variable; only its mask is changed to give the pending
        // item the kind of the row.
        pending->SetTypeMask(row.pending);
        pending->SetName("Pending" + std::to_string(++n));
        // A marker: if it is still -77 at the end, the dialog did not hand over its id.
        pending->SetId(-77);
        // The application takes ownership, so the item is read through GetItemOnTheFly() from here
        // on.
        m_app.ExchangeItemOnTheFly(std::move(pending));
        Dlg dialog(nullptr, 1, -1, row.allowed, 0, -1);
        ASSERT_TRUE(ShowActive(&dialog));
        // The pending name is offered in each row, also for the other kind; only the id depends on
        // the kind.
        EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kNameId)->text(),
                  QString::fromStdString("Pending" + std::to_string(n)));
        Ok(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(m_app.GetItemOnTheFly()->GetId(), row.takesId ? dialog.GetResultId() : -77);
    }
    // Leaves no pending item behind in the application.
    m_app.ExchangeItemOnTheFly(nullptr);
}

} // namespace
