// "Configure Event/Reactions" (NxDlgConfigureER), offscreen, on an analog unit of 32 positions
// with event/reactions stored in the strategy database; the editor and the group names are
// scripted hooks.

#include "PidEventReactionListSupport.h"

#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionEdit.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/system/NxFaultSim.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigureER.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace unit_list_test;

namespace {

using Dlg = NxDlgConfigureER;

constexpr int kErUnitId = 4;
constexpr uint32_t kAnalogType = 0x8;
constexpr uint32_t kOtherType = 0x10; // of neither event/reaction family
// The wide mask is for lookups and the narrow one for storing: 0x78 contains the bit 0x10, so an
// item stored under kAnalogEventReaction is found through kEventReactions.
const NxTypeMask kEventReactions(0, 0x78, 0, 0, 0);
const NxTypeMask kAnalogEventReaction(0, 0x10, 0, 0, 0);

// The editor and the group names the list opens, each a script of the test.
class ScriptedEventReactionDialogs : public StrategyUiHooks {
public:
    // The call is recorded before the script runs, so it is kept whatever the script does. Without
    // a script the result is 2 and resultId is left untouched; the scripts in this file return 1
    // after changing something.
    int RunEditEventReactionDialog(int mode, int unitId, int position, int itemId, int& resultId,
                                   NxIoUnitChangeNotify*) override {
        m_calls.push_back({mode, unitId, position, itemId});
        return m_onEdit ? m_onEdit(itemId, position, resultId) : 2;
    }
    // Calls to this one are not recorded; a test sees them only through its script.
    int RunEventReactionGroupDialog(int unitId, int, NxIoUnitChangeNotify*) override {
        return m_onGroups ? m_onGroups(unitId) : 2;
    }
    // The defaulted comparison lets a test check a whole call at once. Add arrives with mode 1 and
    // item id -1, Modify with mode 0 and the id of the row's item.
    struct Call {
        int mode, unitId, position, itemId;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> m_calls;
    // A script that returns 1 also sets resultId to the id of the item it created or changed.
    std::function<int(int itemId, int position, int& resultId)> m_onEdit;
    std::function<int(int unitId)> m_onGroups;
};

// The fixture supplies an analog unit with 32 free positions, the definitions that give the rows
// their texts, and scripted dialogs in place of the real editors. Tests write items straight into
// the database, then open the list on them.
class EventReactionListTest : public UnitListTest {
protected:
    void SetUp() override {
        UnitListTest::SetUp();
        AddUnitType(kAnalogType, "Analog unit", 0, 32);
        AddUnit(kErUnitId, "A1", kAnalogType, kAnalogType, 32);
        NxDefinitionLists& lists = m_app.GetDefinitionLists();
        const int pair = NxDefinitionLists::AnalogUnitPair;
        auto event = std::make_unique<NxEventDefinition>();
        // The ids in these records, 101 for the event and 1 and 6 for the reactions, are the ones
        // AddEventReaction sets. An id without a definition leaves its cell blank.
        ASSERT_EQ(event->ParseRecordLine("16,101,8,Value Above Limit,1,3,&Point,3,&Limit,1"), 1);
        lists.m_Events[pair].Add(std::move(event));
        for (const char* line : {"1,1,8,Set Value,1,1,3,&Point,0,3,&Value,-1, ,0",
                                 "6,6,8,Enable Event/Reaction,1,1,78,&Event/Reaction,0,3,&Value,-1, ,0"}) {
            auto reaction = std::make_unique<NxReactionDefinition>();
            ASSERT_EQ(reaction->ParseRecordLine(line), 1) << line;
            lists.m_Reactions[pair].Add(std::move(reaction));
        }
        // The app's hooks own the scripted object; m_dialogs only borrows it, so a test must not
        // delete it.
        m_dialogs = &m_app.GetUiHooks().SetStrategy(std::make_unique<ScriptedEventReactionDialogs>());
    }
    // An event/reaction of the unit at the position: "Value Above Limit" (101), then "Set Value" or,
    // with a target, "Enable Event/Reaction" on the target.
    void AddEventReaction(int id, const char* name, int position, int target = -1, int event = 101,
                          int unitId = kErUnitId) {
        NxEventReaction item;
        item.SetName(name);
        item.SetId(id);
        item.SetTypeMask(kAnalogEventReaction);
        item.SetUnitId(unitId);
        // The number is stored in eight bits, so a position has to lie between 0 and 255.
        item.SetNumber(static_cast<uint8_t>(position));
        item.SetEventDefinitionId(event);
        // The target decides the reaction: -1 gives "Set Value" (1), and an item id gives "Enable
        // Event/Reaction" (6) with that id as its operand. The target's reference count is not
        // raised here; tests set it with SetRefs.
        item.SetReactionDefinitionId(target == -1 ? 1 : 6);
        item.SetReactionOperandId(target);
        item.SetDescription(" ");
        Store(item);
    }
    // Writes a count without creating a real reference, so a test can put an item in use or
    // release it at will. A failed assertion leaves only this helper, not the calling test.
    void SetRefs(int id, const NxTypeMask& kind, int count) {
        std::unique_ptr<NxLumenItem> item = Find(id, kind);
        ASSERT_NE(item, nullptr) << id;
        item->SetRefCount(count);
        Database().UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    // Returns -1 when the item is gone or is something else; the cast of a null pointer gives
    // null, so one test covers both.
    int PositionOf(int id) {
        std::unique_ptr<NxLumenItem> item = Find(id, kEventReactions);
        auto* eventReaction = dynamic_cast<NxEventReaction*>(item.get());
        return eventReaction ? eventReaction->GetNumber() : -1;
    }
    int ErUnitRefs() { return RefCount(kErUnitId, AllUnits()); }
    // A block is 16 rows: block 0 covers rows 0 to 15 and block 1 rows 16 to 31. The word is the
    // id of the block's group, or -1 when it has none.
    int GroupWord(int block) {
        std::unique_ptr<NxLumenItem> item = Find(kErUnitId, AllUnits());
        return dynamic_cast<NxIoUnit&>(*item).GetErGroupWord(block);
    }
    NxListViewControl& List(Dlg& dialog) { return *Control<NxListViewControl>(dialog, Dlg::kListId); }
    // Enabled: Add, Modify, Delete, spin, Delete Group, Name Groups.
    std::vector<bool> Buttons(Dlg& dialog) {
        std::vector<bool> enabled;
        for (int id : {Dlg::kAddId, Dlg::kModifyId, Dlg::kDeleteId, Dlg::kSpinId, Dlg::kDeleteGroupId,
                       Dlg::kNameGroupsId})
            enabled.push_back(Control<QWidget>(dialog, id)->isEnabled());
        return enabled;
    }
    // The dialog over a unit list that counts message 2035.
    struct Parent : QWidget, ChangeCounter {};

    ScriptedEventReactionDialogs* m_dialogs = nullptr;
};

TEST_F(EventReactionListTest, RowsShowEveryPositionWithItsGroupAndTypes) {
    AddUnitType(kOtherType, "Other unit", 0, 16);
    AddUnit(5, "O1", kOtherType, kOtherType, 16);
    AddEventReaction(30, "HighTemp", 3);
    // This item belongs to unit 5, so it must not appear in row 0 of A1, only after the combo
    // switches to O1.
    AddEventReaction(31, "Foreign", 0, -1, 101, 5);
    // Block 1 is named and block 0 is not, so the group text has to begin exactly at row 16.
    ASSERT_EQ(NxEventReactionGroups::NameGroup(kErUnitId, 1, "Pumps", nullptr),
              NxEventReactionGroups::Naming::stored);

    Dlg dialog(nullptr, kErUnitId, /*preselectedId=*/30);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* combo = Control<QComboBox>(dialog, Dlg::kUnitComboId);
    EXPECT_EQ(combo->count(), 3); // every unit carries event/reactions by default
    EXPECT_EQ(combo->currentText(), "A1");
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kTypeId)->text(), "Analog unit");
    NxListViewControl& list = List(dialog);
    ASSERT_EQ(list.GetItemCount(), 32);
    EXPECT_EQ(RowText(list, 0), "000| |Not Used| | | | ");
    EXPECT_EQ(RowText(list, 3), "003| |HighTemp|Value Above Limit|Set Value|0| ");
    EXPECT_EQ(RowText(list, 15), "015| |Not Used| | | | ");
    EXPECT_EQ(RowText(list, 16), "016|Pumps|Not Used| | | | ");
    EXPECT_EQ(RowText(list, 31), "031|Pumps|Not Used| | | | ");
    EXPECT_EQ(dialog.GetSelectedRow(), 3);
    // Row 3 is occupied, so Add is off while Modify, Delete and the spin are on. Delete Group is
    // off because the selected row lies in block 0, which has no group.
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{false, true, true, true, false, true}));
    WriteSnapshot(&dialog, "NxDlgConfigureER");

    const int other = combo->findText("O1");
    combo->setCurrentIndex(other);
    // setCurrentIndex alone does not send activated, which Qt keeps for a user's choice, so the
    // test sends it.
    emit combo->activated(other);
    ASSERT_EQ(List(dialog).GetItemCount(), 16);
    // The item carries the same event and reaction ids as "HighTemp", but its unit's type belongs
    // to neither family, so both cells stay blank.
    EXPECT_EQ(RowText(List(dialog), 0), "000| |Foreign| | |0| ");
}

TEST_F(EventReactionListTest, AddMovesTheSelectionDownExceptAtTheLastRow) {
    // The script does the editor's part: it stores a new item at the requested position and hands
    // back its id, 45 for row 5 and 71 for row 31.
    m_dialogs->m_onEdit = [this](int, int position, int& resultId) {
        resultId = 40 + position;
        AddEventReaction(resultId, ("New" + std::to_string(position)).c_str(), position);
        return 1;
    };
    Dlg dialog(nullptr, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    // The selected row is free, so there is nothing to modify, delete or move.
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{true, false, false, false, false, true}));
    // Adding at row 5 moves the selection to 6, ready for the next item. Row 31 is the last one,
    // so the selection stays there.
    for (auto [row, after] : {std::pair{5, 6}, {31, 31}}) {
        dialog.SelectRow(row);
        QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kAddId), Qt::LeftButton);
        EXPECT_EQ(dialog.GetRows()[row], 40 + row);
        EXPECT_EQ(dialog.GetSelectedRow(), after) << row;
    }
    EXPECT_EQ(m_dialogs->m_calls.front(), (ScriptedEventReactionDialogs::Call{1, kErUnitId, 5, -1}));
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
}

TEST_F(EventReactionListTest, ModifyRefreshesTheReferenceCountsOfTheOldAndTheNewTarget) {
    AddEventReaction(30, "A", 0);
    AddEventReaction(31, "B", 1);
    AddEventReaction(32, "Chooser", 2, /*target=*/30);
    SetRefs(30, kEventReactions, 1);
    // The script moves Chooser's target from item 30 to item 31 and shifts the counts with it, as
    // a real edit would.
    m_dialogs->m_onEdit = [this](int itemId, int, int& resultId) {
        std::unique_ptr<NxLumenItem> item = Find(itemId, kEventReactions);
        dynamic_cast<NxEventReaction&>(*item).SetReactionOperandId(31);
        Database().UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        SetRefs(30, kEventReactions, 0);
        SetRefs(31, kEventReactions, 1);
        resultId = itemId;
        return 1;
    };
    Dlg dialog(nullptr, kErUnitId, 32);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(RowText(List(dialog), 0), "000| |A|Value Above Limit|Set Value|1| ");
    // Item 32 was preselected, so the double click edits row 2.
    dialog.OnDoubleClick();
    EXPECT_EQ(m_dialogs->m_calls.at(0), (ScriptedEventReactionDialogs::Call{0, kErUnitId, 2, 32}));
    // Rows 0 and 1 were not edited themselves. Their count cells change from 1 to 0 and from 0 to
    // 1 because the list refreshes both the target before the edit and the one after it.
    EXPECT_EQ(RowText(List(dialog), 0), "000| |A|Value Above Limit|Set Value|0| ");
    EXPECT_EQ(RowText(List(dialog), 1), "001| |B|Value Above Limit|Set Value|1| ");
    EXPECT_EQ(dialog.GetSelectedRow(), 2);
    dialog.SelectRow(4);
    dialog.OnModify(); // a free row: nothing to modify
    EXPECT_EQ(m_dialogs->m_calls.size(), 1u);
}

TEST_F(EventReactionListTest, DeleteRefusesAReferencedItemAndFreesTheRow) {
    AddEventReaction(30, "Used", 0);
    AddEventReaction(31, "Spare", 1);
    SetRefs(30, kEventReactions, 1);
    // The count starts at 3 so that the one successful delete shows up as 2.
    SetRefs(kErUnitId, AllUnits(), 3);
    // The parent is declared first, so the dialog is destroyed before it. In the reverse order the
    // parent would delete a child that lives on the stack.
    Parent parent;
    Dlg dialog(&parent, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    // No item was preselected, so the key acts on row 0, whose item has a count of 1.
    QTest::keyClick(&List(dialog), Qt::Key_Delete);
    EXPECT_EQ(m_messages->Last().text,
              "You cannot delete an event/reaction with a\nreference count greater than zero.\n");
    dialog.SelectRow(2);
    m_messages->Clear();
    QTest::keyClick(&List(dialog), Qt::Key_Delete); // a free row: nothing happens
    EXPECT_EQ(m_messages->Count(), 0u);
    dialog.SelectRow(1);
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kDeleteId), Qt::LeftButton);
    EXPECT_EQ(Find(31, kEventReactions), nullptr);
    EXPECT_EQ(ErUnitRefs(), 2);
    // One entry only: the refused delete and the key on the free row did not notify the parent.
    EXPECT_EQ(parent.m_Units, (std::vector<int>{kErUnitId}));
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
    EXPECT_EQ(RowText(List(dialog), 1), "001| |Not Used| | | | ");
    EXPECT_EQ(dialog.GetRows()[1], -1);
}

TEST_F(EventReactionListTest, DeleteGroupClearsItsSixteenRowsOrRefusesAReferencedGroup) {
    ASSERT_EQ(NxEventReactionGroups::NameGroup(kErUnitId, 0, "Valves", nullptr),
              NxEventReactionGroups::Naming::stored);
    // The id is read while the group exists; once the block's word is -1 there is no other way to
    // look the group up.
    const int groupId = GroupWord(0);
    ASSERT_NE(groupId, -1);
    // Taken after the group was named, so the drop by one at the end belongs to the delete alone.
    const int unitRefs = ErUnitRefs();
    SetRefs(groupId, NxEventReactionGroup::GroupKind(), 1);
    Parent parent;
    Dlg dialog(&parent, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    // Row 7 lies in block 7 / 16 = 0. Any row of the block selects its group.
    dialog.SelectRow(7);
    EXPECT_TRUE(Control<QWidget>(dialog, Dlg::kDeleteGroupId)->isEnabled());
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kDeleteGroupId), Qt::LeftButton);
    EXPECT_EQ(m_messages->Last().text,
              "You cannot delete an Event Reaction Group  with a\nreference count greater than zero.\n");
    EXPECT_EQ(GroupWord(0), groupId);

    SetRefs(groupId, NxEventReactionGroup::GroupKind(), 0);
    // The same click succeeds once the count is zero: the block's word is cleared, the group item
    // is removed, the unit loses one reference and the parent is told once.
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kDeleteGroupId), Qt::LeftButton);
    EXPECT_EQ(GroupWord(0), -1);
    EXPECT_EQ(Find(groupId, NxEventReactionGroup::GroupKind()), nullptr);
    EXPECT_EQ(ErUnitRefs(), unitRefs - 1);
    EXPECT_EQ(parent.m_Units, (std::vector<int>{kErUnitId}));
    // The first and last rows of the block stand for all sixteen. The first six characters are the
    // three-digit number and the blank group cell, for instance "015| |".
    for (int row : {0, 15})
        EXPECT_EQ(RowText(List(dialog), row).substr(0, 6), std::string(row ? "015| |" : "000| |")) << row;
    EXPECT_FALSE(Control<QWidget>(dialog, Dlg::kDeleteGroupId)->isEnabled());
}

TEST_F(EventReactionListTest, NameGroupsRefillsTheListWhenAGroupChanged) {
    // Returning 1 tells the list that a group changed. It then refills, which must not lose the
    // selected row.
    m_dialogs->m_onGroups = [](int unitId) {
        NxEventReactionGroups::NameGroup(unitId, 0, "Heaters", nullptr);
        return 1;
    };
    Dlg dialog(nullptr, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.SelectRow(9);
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kNameGroupsId), Qt::LeftButton);
    EXPECT_EQ(RowText(List(dialog), 0).substr(0, 12), "000|Heaters|");
    EXPECT_EQ(dialog.GetSelectedRow(), 9);
}

TEST_F(EventReactionListTest, AMoveSkipsARowHoldingAnItemOfAnUnknownTypeAndIsAllOrNothing) {
    AddEventReaction(30, "Mover", 0);
    AddEventReaction(31, "Odd", 1, -1, /*event=*/99); // its Event cell is blank
    Dlg dialog(nullptr, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(RowText(List(dialog), 1), "001| |Odd| |Set Value|0| ");
    // The item moves down from row 0. Row 1 is taken, even though its event has no definition, so
    // it lands in row 2 and the other item stays put.
    dialog.OnSpin(+1);
    EXPECT_EQ(PositionOf(30), 2);
    EXPECT_EQ(PositionOf(31), 1);
    EXPECT_EQ(dialog.GetSelectedRow(), 2);
    EXPECT_EQ(RowText(List(dialog), 0), "000| |Not Used| | | | ");
    {
        // While this scope lives, the itemAdd step fails. It ends at the closing brace, so the
        // spin after the checks runs undisturbed.
        const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
        dialog.OnSpin(-1); // up from 2: row 1 is taken, row 0 is free
    }
    EXPECT_EQ(PositionOf(30), 2);
    // rfind from position 0 matches only at the start, so this compares the beginning of the
    // message and leaves its ending open.
    EXPECT_EQ(m_messages->Last().text.rfind("The event/reaction could not be moved", 0), 0u);
    // After the failed move the database and the dialog's rows agree: the item is still at 2.
    EXPECT_EQ(dialog.GetRows()[2], 30);
    // The same move without the fault passes over row 1 and reaches row 0.
    dialog.OnSpin(-1);
    EXPECT_EQ(PositionOf(30), 0);
}

TEST_F(EventReactionListTest, OnlineOnlyModifyWorks) {
    AddEventReaction(30, "Item", 0);
    ASSERT_EQ(NxEventReactionGroups::NameGroup(kErUnitId, 0, "Valves", nullptr),
              NxEventReactionGroups::Naming::stored);
    // The item and the group are stored before the mode changes, so deleting and moving would have
    // something to act on if online mode did not block them.
    m_app.SetMode(NxAppCore::modeOnline);
    Dlg dialog(nullptr, kErUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{false, true, false, false, false, false}));
    // The key and the direct calls go round the disabled buttons, so each handler has to check the
    // mode itself. All of them do nothing and show no message.
    QTest::keyClick(&List(dialog), Qt::Key_Delete);
    dialog.OnDeleteGroup();
    dialog.OnSpin(+1);
    // Row 1 is free, so offline this Add would have opened the editor.
    dialog.SelectRow(1);
    dialog.OnAdd();
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_TRUE(m_dialogs->m_calls.empty());
    EXPECT_NE(GroupWord(0), -1);
    EXPECT_EQ(PositionOf(30), 0);
}

TEST_F(EventReactionListTest, TheProgramsHookOpensTheList) {
    // The program's own hooks are used here, not the scripted ones that the fixture installs.
    QtStrategyUiHooks hooks;
    ASSERT_TRUE(hooks.Provides(StrategyUiOperation::RunConfigureEventReactionsDialog));
    bool opened = false;
    // This must be set up before the dialog is run, because that call blocks until the dialog
    // closes. The click on OK is what lets it return.
    WhenModal([&opened](QWidget* modal) {
        opened = dynamic_cast<Dlg*>(modal) != nullptr;
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    hooks.RunConfigureEventReactionsDialog(kErUnitId, -1);
    EXPECT_TRUE(opened);
}

} // namespace
