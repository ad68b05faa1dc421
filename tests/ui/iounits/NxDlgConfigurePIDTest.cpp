// "Configure PID Loops" (NxDlgConfigurePID), offscreen, on the older PID unit U1 of the editors'
// fixture with PID loops stored in the strategy database; the editors are scripted hooks.

#include "PidEventReactionListSupport.h"

#include "items/pid/NxPidLoop.h"
#include "platform/system/NxFaultSim.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/NxDlgConfigurePID.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace unit_list_test;

namespace {

using Dlg = NxDlgConfigurePID;

// The fixture's unit gets this type, which SetUp registers with 8 loop slots, so its list has rows
// 0 to 7. The first test registers another type with 4 and gets four rows.
constexpr uint32_t kOlderType = 0x8;
// Lookup mask for Find. AddLoop and the scripted editor also put the loop kind in the second word
// of the mask, so loops stored by either are found with it.
const NxTypeMask kLoops(0, 0x204, 0, 0, 0);

// The PID editor the list opens: a new loop is stored at the unit's slot under m_nextName.
class ScriptedPidEditors : public StrategyUiHooks {
public:
    // Each call is recorded before anything else, so an empty m_calls proves that the dialog
    // opened no editor. Modify (addMode 0) hands back the same loop id and returns 1. Add returns
    // 2 and stores nothing while m_nextName is empty; otherwise it stores a loop and returns 1.
    int RunEditPidDialog(int addMode, int unitId, int index, int loopId, int& resultId,
                         NxIoUnitChangeNotify*) override {
        m_calls.push_back({addMode, index, loopId});
        if (!addMode) {
            resultId = loopId;
            return 1;
        }
        if (m_nextName.empty())
            return 2;
        NxPidLoop loop;
        loop.SetName(m_nextName);
        loop.SetId(m_nNextId);
        loop.SetTypeMask(NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0));
        loop.SetUnitId(unitId);
        loop.SetPIDIndex(static_cast<uint8_t>(index));
        // The loop goes straight into the strategy database, as the dialog under test gets only
        // the id back and has to find the rest there.
        NxGetApp()->GetDataDude().AddItem(loop, nullptr, 0, NxScopeStrategy, -1, 0);
        resultId = m_nNextId;
        return 1;
    }
    struct Call {
        int addMode, index, loopId;
        // Lets a test compare a whole recorded call at once, for example {1, 3, -1} for an add at
        // slot 3 with no existing loop.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> m_calls;
    std::string m_nextName;
    // Not advanced after an add, so a test that adds a second loop has to set another id itself.
    int m_nNextId = 90;
};

// Puts the scripted editors in place of the real ones and gives the unit its 8-slot type. Tests
// store their loops first and then open the dialog on the unit; SlotOf reads the database, while
// GetRows and RowText show what the dialog made of it.
class PidListTest : public UnitListTest {
protected:
    void SetUp() override {
        UnitListTest::SetUp();
        AddUnitType(kOlderType, "Older PID unit", 8, 0);
        SetUnitType(kOlderType);
        // The application's hooks take ownership of the editors; m_editors is only a borrowed
        // pointer for scripting names and reading calls.
        m_editors = &m_app.GetUiHooks().SetStrategy(std::make_unique<ScriptedPidEditors>());
        // Points 10 and 11 are what loop "Outer" uses as input and output; their names appear in
        // its row.
        AddAnalog(AnalogInput(), 10, "Temp", 0, 0, 100);
        AddAnalog(AnalogOutput(), 11, "Valve", 1, 0, 100);
    }
    // A loop of the unit at the slot.
    void AddLoop(int id, const char* name, int slot, int unitId = kUnitId) {
        NxPidLoop loop;
        loop.SetName(name);
        loop.SetId(id);
        loop.SetTypeMask(NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0));
        loop.SetUnitId(unitId);
        loop.SetPIDIndex(static_cast<uint8_t>(slot));
        // A single blank, which is also what the last column shows for a loop given no other text,
        // as in Inner's row.
        loop.SetDescription(" ");
        Store(loop);
    }
    // Reads the loop back from the database, so it checks the stored slot and not the dialog's
    // idea of it. The result is -1 if the id is not found or the item is no PID loop, since the
    // cast of a null pointer is null too.
    int SlotOf(int loopId) {
        std::unique_ptr<NxLumenItem> item = Find(loopId, kLoops);
        auto* loop = dynamic_cast<NxPidLoop*>(item.get());
        return loop ? loop->GetPIDIndex() : -1;
    }
    NxListViewControl& List(Dlg& dialog) { return *Control<NxListViewControl>(dialog, Dlg::kListId); }
    // Enabled: Add, Modify, Delete, spin.
    std::vector<bool> Buttons(Dlg& dialog) {
        // The order of the four values is fixed: {true, false, false, false} means that only Add
        // is enabled.
        return {Control<QWidget>(dialog, Dlg::kAddId)->isEnabled(),
                Control<QWidget>(dialog, Dlg::kModifyId)->isEnabled(),
                Control<QWidget>(dialog, Dlg::kDeleteId)->isEnabled(),
                Control<QWidget>(dialog, Dlg::kSpinId)->isEnabled()};
    }
    ScriptedPidEditors* m_editors = nullptr;
    ChangeCounter m_changes;
};

TEST_F(PidListTest, RowsShowEverySlotWithItsLoopOrNotUsed) {
    // A unit type with 0 loop slots. Its unit must stay out of the combo box, which is why only 2
    // of the 3 units are counted below.
    AddUnitType(0x1000, "No PID unit", 0, 0);
    AddUnit(2, "NoPid", 0x1000, 0x1000);
    AddUnitType(0x10, "Other PID unit", 4, 0);
    AddUnit(3, "Other", 0x10, 0x10);
    AddLoop(20, "Outer", 0);
    {
        std::unique_ptr<NxLumenItem> item = Find(20, kLoops);
        auto& outer = dynamic_cast<NxPidLoop&>(*item);
        outer.SetInputItem(PidSourceKind::Point, 10);
        outer.SetSetpointHost(50.0f);
        outer.SetOutputPoint(11, AnalogOutput());
        // Mode 1 reads "Manual" in the row. Inner leaves its mode alone and reads "Automatic".
        outer.m_Mode = 1;
        outer.SetDescription("Tank level");
        // The edits above touch only the item in memory; this writes them to the database, where
        // the dialog will read them.
        Database().UpdateItem(outer, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    AddLoop(21, "Inner", 2);
    {
        std::unique_ptr<NxLumenItem> item = Find(21, kLoops);
        auto& inner = dynamic_cast<NxPidLoop&>(*item);
        // The input is another loop, so the row shows that loop's name, "Outer". The setpoint
        // below names a missing point and its column stays blank.
        inner.SetInputItem(PidSourceKind::PidLoop, 20);
        inner.SetSetpointItem(PidSourceKind::Point, 77); // no such point
        inner.SetOutputToHost();
        inner.m_bIsEnabled = 0;
        Database().UpdateItem(inner, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    AddLoop(22, "Twin", 2);   // the slot is Inner's: not listed
    AddLoop(23, "Beyond", 8); // no slot 8 on an 8-slot unit
    AddLoop(24, "Elsewhere", 1, 3);

    // Loop 24 belongs to unit 3 while the dialog opens on U1, so the preselection finds no row and
    // the first row is selected.
    Dlg dialog(nullptr, kUnitId, /*preselectedLoopId=*/24);
    ASSERT_TRUE(ShowActive(&dialog));
    auto* combo = Control<QComboBox>(dialog, Dlg::kUnitComboId);
    ASSERT_EQ(combo->count(), 2); // in the database's order
    EXPECT_EQ(combo->currentText(), "U1");
    // The entry is looked up by its text because the combo box follows the database's order, which
    // this test does not fix.
    const int other = combo->findText("Other");
    ASSERT_GE(other, 0);
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kTypeId)->text(), "Older PID unit");
    NxListViewControl& list = List(dialog);
    ASSERT_EQ(list.GetItemCount(), 8);
    EXPECT_EQ(RowText(list, 0), "00|Outer|Temp|Host|Valve|Manual|Enabled|0|Tank level");
    EXPECT_EQ(RowText(list, 1), "01|Not Used| | | | | | | ");
    EXPECT_EQ(RowText(list, 2), "02|Inner|Outer| |Host|Automatic|Disabled|0| ");
    EXPECT_EQ(RowText(list, 7), "07|Not Used| | | | | | | ");
    // One entry for each slot: the loop's id, or -1 for a free slot. Loops 22 and 23 appear
    // nowhere.
    EXPECT_EQ(dialog.GetRows(), (std::vector<int>{20, -1, 21, -1, -1, -1, -1, -1}));
    EXPECT_EQ(dialog.GetSelectedRow(), 0); // loop 24 is not listed here
    WriteSnapshot(&dialog, "NxDlgConfigurePID");

    combo->setCurrentIndex(other);
    // Changing the index in code does not make Qt send activated, which stands for a choice by the
    // user, so the test sends it.
    emit combo->activated(other);
    EXPECT_EQ(dialog.GetCurrentUnitId(), 3);
    EXPECT_EQ(dialog.GetRows(), (std::vector<int>{-1, 24, -1, -1}));
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kTypeId)->text(), "Other PID unit");
}

TEST_F(PidListTest, AddAsksAboutTheDeletedLoopThenSelectsTheNextFreeSlot) {
    AddLoop(21, "L4", 4);
    AddLoop(22, "L5", 5);
    // A deleted loop that sat at slot 3 of this unit. Adding at the same slot is what brings up
    // the question.
    Doc().AddDeletedItem([] {
        auto gone = std::make_unique<NxPidLoop>();
        gone->SetName("Gone");
        gone->SetTypeMask(NxTypeMask(0, NxPidLoop::kOlderKind, 0, 0, 0));
        gone->SetUnitId(kUnitId);
        gone->SetPIDIndex(3);
        return gone;
    }());
    QWidget parent;
    Dlg dialog(&parent, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.SelectRow(3);
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{true, false, false, false}));
    m_editors->m_nextName = "New";
    // Answers are queued before the click, because the question is asked and answered while the
    // click is being handled.
    m_messages->QueueAnswer(IDNO);
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kAddId), Qt::LeftButton);
    EXPECT_EQ(m_messages->Count(), 1u);
    EXPECT_TRUE(m_editors->m_calls.empty()) << "declined: no editor";
    EXPECT_EQ(Flags(), std::make_pair(0, 0));

    Doc().m_bSaveSucceeds = true;
    m_messages->QueueAnswer(IDYES);
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kAddId), Qt::LeftButton);
    ASSERT_EQ(m_editors->m_calls.size(), 1u);
    EXPECT_EQ(m_editors->m_calls[0], (ScriptedPidEditors::Call{1, 3, -1}));
    EXPECT_EQ(dialog.GetRows()[3], 90);
    // The new loop took slot 3, and L4 and L5 hold slots 4 and 5, so the next free one is 6.
    EXPECT_EQ(dialog.GetSelectedRow(), 6);
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
}

TEST_F(PidListTest, DeleteWarnsAlwaysAndRefusesAReferencedLoop) {
    AddLoop(20, "Used", 0);
    AddLoop(21, "Spare", 1);
    {
        std::unique_ptr<NxLumenItem> used = Find(20, kLoops);
        // The count of 2 makes loop 20 undeletable. The unit's count is set to 5 so that one
        // deletion shows as 4.
        used->SetRefCount(2);
        Database().UpdateItem(*used, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        std::unique_ptr<NxLumenItem> unit = Find(kUnitId, AllUnits());
        unit->SetRefCount(5);
        Database().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    }
    QWidget parent;
    Dlg dialog(&parent, kUnitId, -1);
    // The unit list is told through the parent; a plain widget is nobody to tell.
    ASSERT_TRUE(ShowActive(&dialog));
    // Only the beginning of the first message is compared: rfind with position 0 matches at the
    // start or not at all.
    const auto warned = [this] {
        return !m_messages->Texts().empty() &&
               m_messages->Texts().front().rfind("Deleting a PID loop in Zel Control does not remove it",
                                                 0) == 0;
    };
    struct Case {
        const char* name;
        int row;
        std::vector<std::string> after; // what follows the warning
    } cases[] = {
        {"free row", 2, {}},
        {"referenced", 0, {"You cannot delete a PID loop with a\nreference count greater than zero.\n"}},
    };
    for (const Case& c : cases) {
        m_messages->Clear();
        dialog.SelectRow(c.row);
        // The key is used because the Delete button is disabled on a free row, yet the warning has
        // to appear there too.
        QTest::keyClick(&List(dialog), Qt::Key_Delete);
        EXPECT_TRUE(warned()) << c.name;
        const std::vector<std::string> texts = m_messages->Texts();
        // Drops the warning and compares the rest; the check for an empty list keeps the iterator
        // in range when no message came.
        EXPECT_EQ(std::vector<std::string>(texts.begin() + (texts.empty() ? 0 : 1), texts.end()), c.after)
            << c.name;
    }
    EXPECT_EQ(dialog.GetRows(), (std::vector<int>{20, 21, -1, -1, -1, -1, -1, -1}));

    m_messages->Clear();
    dialog.SelectRow(1);
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kDeleteId), Qt::LeftButton);
    EXPECT_TRUE(warned());
    EXPECT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(Find(21, kLoops), nullptr);
    EXPECT_EQ(UnitRefs(), 4);
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
    EXPECT_EQ(dialog.GetRows(), (std::vector<int>{20, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(RowText(List(dialog), 1), "01|Not Used| | | | | | | ");
}

TEST_F(PidListTest, ModifyOfAFreeRowAsksForALoop) {
    AddLoop(20, "Loop", 0);
    Dlg dialog(nullptr, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    dialog.SelectRow(1);
    // Called directly, since the Modify button is disabled on a free row and a click would not
    // reach the handler.
    dialog.OnModify();
    EXPECT_EQ(m_messages->Last().text, "Please select a PID loop to modify.\n");
    dialog.SelectRow(0);
    dialog.OnDoubleClick();
    ASSERT_EQ(m_editors->m_calls.size(), 1u);
    // Add mode 0, slot 0, loop 20: a double click on a used row edits its loop.
    EXPECT_EQ(m_editors->m_calls[0], (ScriptedPidEditors::Call{0, 0, 20}));
    EXPECT_EQ(dialog.GetSelectedRow(), 0);
}

TEST_F(PidListTest, TheSpinMovesToTheNextFreeSlotAndWrapsAround) {
    AddLoop(20, "First", 0);
    AddLoop(21, "Second", 1);
    Dlg dialog(nullptr, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{false, true, true, true}));
    dialog.OnSpin(-1); // up from row 0: the last free row
    EXPECT_EQ(SlotOf(20), 7);
    // Only loop 20 moved, from slot 0 to 7. Loop 21 keeps slot 1, so a move takes a free slot and
    // shifts no other loop.
    EXPECT_EQ(dialog.GetRows(), (std::vector<int>{-1, 21, -1, -1, -1, -1, -1, 20}));
    EXPECT_EQ(dialog.GetSelectedRow(), 7);
    EXPECT_EQ(RowText(List(dialog), 0), "00|Not Used| | | | | | | ");
    EXPECT_EQ(RowText(List(dialog), 7).substr(0, 9), "07|First|");
    dialog.SelectRow(1);
    dialog.OnSpin(+1); // down from row 1: row 2
    EXPECT_EQ(SlotOf(21), 2);
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
}

TEST_F(PidListTest, ARefusedMoveLeavesTheLoopInItsSlot) {
    AddLoop(20, "Stays", 0);
    Dlg dialog(nullptr, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    {
        // Only the step that adds an item fails. The block ends before the checks, so they run
        // without the fault.
        const NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::itemAdd; });
        dialog.OnSpin(+1);
    }
    EXPECT_EQ(SlotOf(20), 0);
    EXPECT_EQ(m_messages->Last().text.rfind("The PID loop could not be moved", 0), 0u);
    EXPECT_EQ(dialog.GetRows()[0], 20);
    EXPECT_EQ(dialog.GetSelectedRow(), 0);
}

TEST_F(PidListTest, AFullUnitDisablesTheSpinAndTabGoesToModify) {
    // Ids 20 to 27 fill slots 0 to 7. With no free slot there is nowhere to add a loop or move
    // one.
    for (int slot = 0; slot < 8; ++slot)
        AddLoop(20 + slot, ("L" + std::to_string(slot)).c_str(), slot);
    Dlg dialog(nullptr, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{false, true, true, false}));
    List(dialog).setFocus();
    QTest::keyClick(&List(dialog), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(dialog, Dlg::kModifyId));
}

TEST_F(PidListTest, OnlineOnlyModifyWorks) {
    AddLoop(20, "Loop", 0);
    // Set before the dialog opens, so that the buttons are already in their online state when
    // first checked.
    m_app.SetMode(NxAppCore::modeOnline);
    Dlg dialog(nullptr, kUnitId, -1);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Buttons(dialog), (std::vector<bool>{false, true, false, false}));
    // The key and the handlers below get round the disabled buttons, so the handlers themselves
    // must refuse. They do so silently: even the delete warning does not appear.
    QTest::keyClick(&List(dialog), Qt::Key_Delete);
    dialog.OnSpin(+1);
    dialog.SelectRow(1);
    dialog.OnAdd();
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_TRUE(m_editors->m_calls.empty());
    EXPECT_EQ(SlotOf(20), 0);
    EXPECT_EQ(Flags(), std::make_pair(0, 0));
}

TEST_F(PidListTest, TheProgramsHookOpensTheList) {
    QtStrategyUiHooks hooks;
    ASSERT_TRUE(hooks.Provides(StrategyUiOperation::RunConfigurePidDialog));
    bool opened = false;
    // Arranged before the call below, which does not return until the dialog is closed; clicking
    // OK here closes it.
    WhenModal([&opened](QWidget* modal) {
        opened = dynamic_cast<Dlg*>(modal) != nullptr;
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    hooks.RunConfigurePidDialog(kUnitId, -1);
    EXPECT_TRUE(opened);
}

} // namespace
