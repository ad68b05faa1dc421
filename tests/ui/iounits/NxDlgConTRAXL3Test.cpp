// The power-monitoring module dialog, offscreen on the shipped module definition: rows checked
// by clicks and header check boxes, settings typed into the settings lists, tabs, the
// measurement mode and its notes, Apply Master Name, the description's limit, and what OK
// stores.

#include "ui/iounits/NxDlgConTRAXL3.h"
#include "NxTestPaths.h"
#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionLists.h"
#include "io/IoTestSupport.h"
#include "io/NxPowerModuleWorkingSet.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxCompleteListControl.h"
#include "ui/controls/NxHorizontalListControl.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

using namespace io_test;
using Dlg = NxDlgConTRAXL3;

// The store starts with unit 3 holding power modules in positions 1 and 2, so a dialog needs only
// a unit and a position to open. One group of helpers drives widgets by control id. StoredChannels
// and StoredPoint read the app's store instead, so a test can compare what the screen shows with
// what OK wrote.
class DlgConTRAXL3Test : public BasicDialogTest<IoTestApp> {
protected:
    // Both reads must return 1 before a unit is built. A failed ASSERT here ends SetUp, and
    // GoogleTest then skips the test body, so no test runs on half-loaded definitions.
    void SetUp() override {
        BasicDialogTest::SetUp();
        NxDefinitionLists& lists = m_app.Lists();
        NxChannelDescriptionList records;
        const std::string folder = NxDefDir() + "/";
        ASSERT_EQ(lists.m_TLMChannels.ReadDictionary(NxFileName(folder + "channel-type-dictionary.json"), records), 1);
        ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/tlm-pwr3.json"), records), 1);
        // Unit 3, four positions of 64 channels, power modules in positions 1 and 2.
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 3, "Newer");
        // The type mask is derived from the same module id that is passed beside it; change both
        // together. Positions 0 and 3 get no module.
        for (int position : {1, 2})
            unit->SetModuleSlot(position, NxTLMModuleDefinition::TypeMaskFromModuleId(0x6000002A), 0x6000002A);
        // The local unit is destroyed when SetUp returns, so tests look it up again with
        // FindUnit(3).
        m_app.Store(*unit);
    }
    static NxCompleteListControl* Channels(Dlg& dialog) {
        return Control<NxCompleteListControl>(dialog, Dlg::kChannelListId);
    }
    static NxHorizontalListControl* Settings(Dlg& dialog, int id) {
        return Control<NxHorizontalListControl>(dialog, id);
    }
    static bool Checked(Dlg& dialog, int row) { return Channels(dialog)->GetModel()->Cell(row, 0)->checked; }
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // list itself. Column 0 is the cell that carries the row's check mark.
    static void ClickRow(Dlg& dialog, int row) {
        NxCompleteListControl* list = Channels(dialog);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->GetModel()->index(row, 0)).center());
    }
    // The click aims at the check box rectangle that the list reports for the column, not at the
    // middle of the header section.
    static void ClickHeader(Dlg& dialog, int column) {
        NxCompleteListControl* list = Channels(dialog);
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, list->HeaderCheckRect(column).center());
    }
    // Unlike the combo boxes below, a tab bar needs no extra signal: QTabBar emits currentChanged
    // when its index is changed from code.
    static void ChooseTab(Dlg& dialog, int tab) { Control<QTabBar>(dialog, Dlg::kTabsId)->setCurrentIndex(tab); }
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex. It is therefore
    // emitted by hand, after the index is set, so that a handler reading the combo sees the new
    // choice.
    static void Choose(Dlg& dialog, int comboId, int index) {
        auto* combo = Control<QComboBox>(dialog, comboId);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A setting typed into the value cell of a settings list row.
    static void Type(Dlg& dialog, int listId, int row, const QString& text) {
        // The edit is handed straight to CommitCell, without key events. Only the row and the text
        // vary; the other fields stay fixed on the value cell.
        Settings(dialog, listId)->CommitCell(NxLabelEdit{1, row, 1, text});
    }
    // Channel c of a position is unit slot position * 64 + c, so position 2 covers slots 128 to
    // 191. Missing and empty slots are skipped, and the result is in ascending order, which lets a
    // test compare it with a sorted list.
    std::vector<int> StoredChannels(int position = 2) {
        std::vector<int> channels;
        std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(3);
        for (int c = 0; c < 64; ++c)
            if (const NxIoSlot* slot = unit->GetChannelSlot(position * 64 + c); slot && !slot->IsEmpty())
                channels.push_back(c);
        return channels;
    }
    // Ask only for a channel that StoredChannels would list, because the slot and the point are
    // used without a null check. The cast throws std::bad_cast if the point is not analog. The
    // point is returned by value, so changing it leaves the store alone until it is written back.
    NxAnalogPoint StoredPoint(int channel, int position = 2) {
        std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(3);
        std::unique_ptr<NxIoPoint> point = m_app.FindPoint(unit->GetChannelSlot(position * 64 + channel)->m_nId, W1(3));
        return dynamic_cast<NxAnalogPoint&>(*point);
    }
    // OK may be refused, so callers check result() or isVisible() afterwards.
    void Ok(Dlg& dialog) { QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton); }
};

TEST_F(DlgConTRAXL3Test, PhaseAndTotalsRowsAreCheckedBySettingsAndStoredOnOk) {
    Dlg dialog(3, 2, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Configure TLM-TRAXL-3 - Newer");
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kMasterNameId)->text(), "Tlm03_Pwr02");
    auto* tabs = Control<QTabBar>(dialog, Dlg::kTabsId);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Phase A   ");
    EXPECT_EQ(tabs->tabText(3), "Totals  ");
    EXPECT_TRUE(Control<QWidget>(dialog, Dlg::kZeroPhaseNoteId)->isVisible());
    EXPECT_FALSE(Control<QWidget>(dialog, Dlg::kTwoCtNoteId)->isVisible());
    EXPECT_FALSE(Control<QWidget>(dialog, Dlg::kViewSummaryId)->isVisible());

    // The 64 channels are spread over the tabs as three phases of 18 rows and 10 totals: phase A
    // starts at channel 0, B at 18, C at 36 and the totals at 54. A row's channel number is its
    // tab's start plus the row.
    NxCompleteListControl* list = Channels(dialog);
    ASSERT_EQ(list->GetModel()->rowCount(), 18);
    EXPECT_EQ(list->GetItemText(0, 1), "Voltage");
    EXPECT_EQ(list->GetItemText(0, 2), "Tlm03_Pwr02_00_PhsA_Voltage");
    EXPECT_EQ(list->GetItemText(17, 1), "Total Apparent Energy");
    // Rows 0 to 3 open checked and row 4 does not, so the column's header box is clear: it is set
    // only when every row is.
    EXPECT_TRUE(Checked(dialog, 3));
    EXPECT_FALSE(Checked(dialog, 4));
    EXPECT_FALSE(list->GetHeaderCheck(0));
    EXPECT_TRUE(list->GetHeaderCheck(3)); // every row communicates

    // The first four rows stay configured, by a click and by the header; the others follow both.
    ClickRow(dialog, 0);
    // Row 0 was checked before its click and stays so, while row 5 is switched on by the same kind
    // of click.
    ClickRow(dialog, 5);
    EXPECT_TRUE(Checked(dialog, 0));
    EXPECT_TRUE(Checked(dialog, 5));
    ClickHeader(dialog, 0);
    EXPECT_TRUE(list->GetHeaderCheck(0));
    // The header box is set by now, so this second click clears the column, except for the four
    // fixed rows.
    ClickHeader(dialog, 0);
    EXPECT_TRUE(Checked(dialog, 0) && Checked(dialog, 3));
    EXPECT_FALSE(Checked(dialog, 4) || Checked(dialog, 5));
    // The header has just cleared row 5. It is checked again here because channel 5 is expected
    // among the stored ones at the end.
    ClickRow(dialog, 5);
    // Column 4 is cleared for all rows at once, and row 7 stands as the sample. The variable
    // starts at 1, so a call that left it untouched could not pass as 0.
    ClickHeader(dialog, 4);
    EXPECT_FALSE(list->GetHeaderCheck(4));
    int quality = 1;
    ASSERT_TRUE(list->GetCellCheck(7, 4, quality));
    EXPECT_EQ(quality, 0);

    // Settings: a value that does not read keeps the previous one and says so.
    NxHorizontalListControl* current = Settings(dialog, Dlg::kCurrentListId);
    ASSERT_EQ(current->GetModel()->rowCount(), 5);
    EXPECT_EQ(current->GetItemText(4, 0), "CT Reverse Polarity");
    EXPECT_EQ(current->GetItemText(4, 1), "No");
    // The previous value is read from the list rather than written as a literal, so the check does
    // not depend on the default in the definition.
    const QString fullScale = current->GetItemText(1, 1);
    Type(dialog, Dlg::kCurrentListId, 1, "lots");
    EXPECT_EQ(current->GetItemText(1, 1), fullScale);
    EXPECT_EQ(GetBalloonMessage(), "\"lots\" is not a number. The setting keeps its previous value.");
    // These edits are traced to the stored points below: 250 becomes the gain of channel 1, and
    // 0.5 the offset of channel 2.
    Type(dialog, Dlg::kCurrentListId, 1, "250");
    Type(dialog, Dlg::kCurrentListId, 4, "Yes");
    Type(dialog, Dlg::kVoltageListId, 2, "0.5");
    WriteSnapshot(&dialog, "NxDlgConTRAXL3-phase");

    // The totals tab has no current settings, so that list empties. Its last row, 9, is channel 54
    // + 9 = 63.
    ChooseTab(dialog, 3);
    EXPECT_EQ(current->GetModel()->rowCount(), 0);
    ASSERT_EQ(list->GetModel()->rowCount(), 10);
    EXPECT_EQ(list->GetItemText(9, 0), "63");
    EXPECT_EQ(list->GetItemText(9, 1), "Average Power Factor");
    EXPECT_EQ(list->GetItemText(0, 2), "Tlm03_Pwr02_54_TotalTruPwr");
    // The header checks all ten rows and the click then takes out row 9, so channels 54 to 62
    // remain. One clear row is enough to clear the header box.
    ClickHeader(dialog, 0);
    ClickRow(dialog, 9);
    EXPECT_FALSE(Checked(dialog, 9));
    EXPECT_FALSE(list->GetHeaderCheck(0));
    WriteSnapshot(&dialog, "NxDlgConTRAXL3-totals");

    // Back on phase A the typed settings and the row marks are still there.
    ChooseTab(dialog, 0);
    EXPECT_EQ(current->GetItemText(1, 1), "250");
    EXPECT_TRUE(Checked(dialog, 5));
    Ok(dialog);
    // The rejected "lots" was reported in a balloon, so it does not count as a message here.
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Channels 0 to 3 and 5 come from phase A, and 54 to 62 from the totals. 18 to 21 and 36 to 39
    // are the fixed first four rows of phases B and C, whose tabs were not opened: OK stores every
    // tab, not just the visited ones.
    EXPECT_EQ(StoredChannels(), (std::vector<int>{0, 1, 2, 3, 5, 18, 19, 20, 21, 36, 37, 38, 39, 54, 55, 56, 57,
                                                  58, 59, 60, 61, 62}));
    EXPECT_EQ(StoredPoint(1).GetMovingAverageSamples(), 2);
    EXPECT_FLOAT_EQ(StoredPoint(1).GetGain(), 250.0f);
    EXPECT_FLOAT_EQ(StoredPoint(2).GetOffset(), 0.5f);
    // A default name joins the master name, the two-digit channel number and the channel's label.
    // The description, which nobody typed, is stored as the master name.
    EXPECT_EQ(StoredPoint(5).GetName(), "Tlm03_Pwr02_05_PhsA_PwrFac");
    EXPECT_EQ(StoredPoint(5).IsQualityIndicatorEnabled(), 0);
    EXPECT_EQ(StoredPoint(1).GetDescription(), "Tlm03_Pwr02");
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
}

TEST_F(DlgConTRAXL3Test, TwoCtModeMasterNameAndDescriptionLimit) {
    {
        // Module 1 is stored first so that its master name is already taken when module 2 asks for
        // it below.
        Dlg first(3, 1, nullptr);
        ASSERT_TRUE(ShowActive(&first));
        Ok(first);
        ASSERT_EQ(first.result(), QDialog::Accepted);
    }
    Dlg dialog(3, 2, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    Choose(dialog, Dlg::kMeasurementModeId, 1);
    EXPECT_FALSE(Control<QWidget>(dialog, Dlg::kZeroPhaseNoteId)->isVisible());
    EXPECT_TRUE(Control<QWidget>(dialog, Dlg::kTwoCtNoteId)->isVisible());
    auto* voltage = Control<QComboBox>(dialog, Dlg::kVoltageTypeId);
    // The entry is looked up by its type id, so its place in the list does not matter. findData
    // returns -1 for an unknown id, which the assertion catches before the index is used.
    const int other = voltage->findData(0x60000089);
    ASSERT_GE(other, 0);
    Choose(dialog, Dlg::kVoltageTypeId, other);
    EXPECT_FALSE(Control<QWidget>(dialog, Dlg::kTwoCtNoteId)->isVisible());
    // In this mode phase C offers neither current nor voltage settings, while phase B keeps its
    // five current rows.
    ChooseTab(dialog, 2);
    EXPECT_EQ(Settings(dialog, Dlg::kCurrentListId)->GetModel()->rowCount(), 0);
    EXPECT_EQ(Settings(dialog, Dlg::kVoltageListId)->GetModel()->rowCount(), 0);
    ChooseTab(dialog, 1);
    EXPECT_EQ(Settings(dialog, Dlg::kCurrentListId)->GetModel()->rowCount(), 5);

    // Another module's master name is refused; a new one renames every row.
    auto* master = Control<QLineEdit>(dialog, Dlg::kMasterNameId);
    master->setText("Tlm03_Pwr01");
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kApplyMasterNameId), Qt::LeftButton);
    EXPECT_EQ(m_messages->Texts(), (std::vector<std::string>{
                                       "That name is being used by another module. Please choose another Master Name."}));
    // The refusal leaves the names as they were. Row 0 of the phase B tab is channel 18.
    EXPECT_EQ(Channels(dialog)->GetItemText(0, 2), "Tlm03_Pwr02_18_PhsB_Voltage");
    master->setText("Feeder");
    QTest::mouseClick(Control<QPushButton>(dialog, Dlg::kApplyMasterNameId), Qt::LeftButton);
    EXPECT_EQ(Channels(dialog)->GetItemText(0, 2), "Feeder_18_PhsB_Voltage");
    Ok(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Channel 37 is 36 + 1, the second row of phase C. It is still stored in the two-CT mode, but
    // with the disabled type. Channel 36, on a tab not showing when the name was applied, was
    // renamed too.
    EXPECT_EQ(StoredPoint(37).GetDefinitionId(), NxPowerModuleWorkingSet::kDisabledCtTypeId);
    EXPECT_EQ(StoredPoint(0).GetDefinitionId(), 0x60000089);
    EXPECT_EQ(StoredPoint(36).GetName(), "Feeder_36_PhsC_Voltage");
    EXPECT_EQ(StoredPoint(1).GetDescription(), "Feeder");

    // A stored description of 128 characters is shown whole and refused on OK.
    NxAnalogPoint described = StoredPoint(0);
    // The text is written to the store directly because the dialog would refuse it. StoredPoint
    // returned a copy, so UpdateItem is what makes the change count.
    described.SetDescription(std::string(128, 'd'));
    m_app.GetDataDude().UpdateItem(described, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    Dlg limited(3, 2, nullptr);
    ASSERT_TRUE(ShowActive(&limited));
    auto* description = Control<QLineEdit>(limited, Dlg::kDescriptionId);
    EXPECT_EQ(description->text().size(), 128);
    Ok(limited);
    // A refused OK keeps the dialog open with its contents, so shortening the text lets the same
    // dialog finish.
    EXPECT_TRUE(limited.isVisible());
    EXPECT_EQ(GetBalloonMessage(), "Please enter no more than 127 characters.");
    description->setText("Switchboard");
    Ok(limited);
    ASSERT_EQ(limited.result(), QDialog::Accepted);
    EXPECT_EQ(StoredPoint(0).GetDescription(), "Switchboard");

    // Reopened and OK without a change: nothing is written.
    m_app.Document().SetModifiedFlag(0);
    m_app.Document().SetNeedsCompile(0);
    Dlg again(3, 2, nullptr);
    ASSERT_TRUE(ShowActive(&again));
    // The mode is read back from the stored module, as this dialog is a new one.
    EXPECT_EQ(Control<QComboBox>(again, Dlg::kMeasurementModeId)->currentIndex(), 1);
    Ok(again);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_FALSE(m_app.Document().IsModified());
    EXPECT_FALSE(m_app.Document().GetNeedsCompile());
}

// The definitions go after SetUp has stored the unit, so the module is in place but cannot be
// described. exec() is used because the refusal has to return without anyone closing a window; a
// dialog that did open would wait in its event loop.
TEST_F(DlgConTRAXL3Test, MissingModuleDefinitionRefusesToOpen) {
    m_app.Lists().m_TLMModules.DeleteAll();
    Dlg dialog(3, 2, nullptr);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Texts()[0],
              "The power-monitoring module cannot be configured: its module definition (0x6000002A) is not loaded.");
    EXPECT_TRUE(StoredChannels().empty());
}

} // namespace
