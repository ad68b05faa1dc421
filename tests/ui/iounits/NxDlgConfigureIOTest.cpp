// The I/O unit list offscreen: the cells, the buttons each unit allows, deleting, enabling all
// units, the reference count refresh and Online mode.

#include "IoUnitTestSupport.h"

#include "NxTestPaths.h"
#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxDeletedItemList.h"
#include "ui/controls/NxListViewControl.h"
#include "ui/iounits/NxDlgConfigureIO.h"
#include "ui/iounits/NxIoUnitListRow.h"

#include <QPushButton>

namespace iounits_test {
namespace {

using Dlg = NxDlgConfigureIO;

// The list with the modifier key held (or not) at opening.
class TestConfigureIO : public NxDlgConfigureIO {
public:
    TestConfigureIO(int initialUnitId, bool modifier)
        : NxDlgConfigureIO(nullptr, initialUnitId), m_modifier(modifier) {}

protected:
    // Answers from the constructor argument instead of the keyboard, so a test decides whether the
    // hidden button of the list appears.
    bool IsModifierKeyDown() const override { return m_modifier; }

private:
    bool m_modifier;
};

// Fixture for the list. Tests store their units in m_app first and open the dialog afterwards;
// what changes in the store later reaches the cells through a change notice, as the test of
// OnIoUnitChanged shows.
class ConfigureIoTest : public BasicDialogTest<IoUnitDialogApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        m_app.AddUnitType("1", "Brain", 8, 16, 16, 0, 0, 16);
    }
    // Call it after the units and the mode are set up. The initial id is a unit id and not a row
    // number. EXPECT is used because a gtest ASSERT can't stand in a function that returns a
    // value, so a failed show is reported and the dialog is still returned.
    std::unique_ptr<TestConfigureIO> Open(int initialUnitId = -1, bool modifier = false) {
        auto dialog = std::make_unique<TestConfigureIO>(initialUnitId, modifier);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    NxListViewControl& List(Dlg& dialog) { return *Control<NxListViewControl>(dialog, Dlg::kListId); }
    // Reads the text from the list's model, so nothing depends on what is painted. Columns used
    // here are 0 for the name, 5 for the enabled state, 6 for the reference count and 7 for the
    // description.
    QString Cell(Dlg& dialog, int row, int column) {
        return List(dialog).GetModel()->index(row, column).data().toString();
    }
    // Which of Modify, Delete, Modules, PID loops and Event/Reactions are enabled, as "MDIPE" with
    // '-' for a disabled one.
    std::string Buttons(Dlg& dialog) {
        std::string state;
        // The order of the pairs fixes the place of each letter in the result. A unit with all but
        // the last button enabled gives "MDIP-".
        const std::pair<int, char> buttons[] = {{Dlg::kModifyId, 'M'},
                                                {Dlg::kDeleteId, 'D'},
                                                {Dlg::kModulesId, 'I'},
                                                {Dlg::kPidLoopsId, 'P'},
                                                {Dlg::kEventReactionsId, 'E'}};
        for (auto [id, letter] : buttons)
            state += Control(dialog, id)->isEnabled() ? letter : '-';
        return state;
    }
};

// Builds the cells straight from a unit that is never stored and needs no dialog, so a failure
// here points to the row text and not to the list.
TEST_F(ConfigureIoTest, CellsShowPortAddressAndABlankForNoDescription) {
    struct Row {
        const char* name;
        uint8_t port;
        const char* host;
        const char* backup;
        uint16_t address;
        const char* portText;
        const char* addressText;
    };
    // Ports 8 and 9 read alike, and a backup host is joined to the first with a comma. For port 20
    // the host "h" is set but the cell shows the number 7, so an unknown port falls back to the
    // numeric address just as the serial port does.
    const Row rows[] = {
        {"serial", 1, "", "", 5, "Serial 1", "5"},
        {"ethernet", 8, "10.0.0.1", "", 0, "Ethernet 2001", "10.0.0.1"},
        {"ethernetWithBackup", 9, "h1", "h2", 0, "Ethernet 2001", "h1, h2"},
        {"otherPort", 20, "h", "", 7, "Invalid Port", "7"},
    };
    for (const Row& row : rows) {
        NxDigitalIoUnit unit;
        unit.SetName("U");
        unit.SetControllerPort(row.port);
        unit.SetHostname(row.host);
        unit.SetBackupHostname(row.backup);
        unit.SetAddress(row.address);
        // The watchdog is on while the unit is off, so cells 4 and 5 differ and a mix-up of the
        // two columns would fail.
        unit.SetWatchdogEnabled(1);
        unit.SetEnabled(0);
        const std::vector<std::string> cells = NxIoUnitListRow::Cells(unit, &m_app.Document());
        EXPECT_EQ(cells[2], row.portText) << row.name;
        EXPECT_EQ(cells[3], row.addressText) << row.name;
        EXPECT_EQ(cells[4], "Enabled") << row.name;
        EXPECT_EQ(cells[5], "Disabled") << row.name;
        EXPECT_EQ(cells[6], "0") << row.name;
        // A missing description is a single space, not an empty string.
        EXPECT_EQ(cells[7], " ") << row.name;
    }
}

TEST_F(ConfigureIoTest, WithoutUnitsOnlyAddIsEnabled) {
    auto dialog = Open();
    EXPECT_EQ(List(*dialog).GetItemCount(), 0);
    EXPECT_TRUE(Control(*dialog, Dlg::kAddId)->isEnabled());
    EXPECT_EQ(Buttons(*dialog), "-----");
    EXPECT_FALSE(Control(*dialog, Dlg::kEnableAllId)->isVisible());
    // Qt ignores click() on a disabled button. Enabling it by force lets the click reach the
    // handler, which has its own check for a missing selection.
    Control<QPushButton>(*dialog, Dlg::kDeleteId)->setEnabled(true);
    Control<QPushButton>(*dialog, Dlg::kDeleteId)->click();
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{"An I/O unit must be selected for deletion.\n"});
}

TEST_F(ConfigureIoTest, TheButtonsFollowTheSelectedUnit) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "Digital", 0x1, 8, "10.0.0.1", 0, /*channels=*/0);
    m_app.StoreUnit(2, "Pid", 0x10000000, 8, "10.0.0.2");
    std::unique_ptr<NxIoUnit> pid = m_app.FindUnit(2);
    // FindUnit hands over an object that the test owns. The new setting has to be written back
    // with UpdateItem before the dialog opens, or the list would still work with the stored one.
    pid->SetErAllowed(0);
    m_app.GetDataDude().UpdateItem(*pid, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // Id 2 lands on row 1, as rows count from 0 and unit 1 comes first.
    auto dialog = Open(2);
    EXPECT_EQ(dialog->GetSelectedRow(), 1);
    // Event/Reactions is off because SetErAllowed(0) was stored above; unit 1, which keeps its
    // default, shows the E below.
    EXPECT_EQ(Buttons(*dialog), "MDIP-");
    List(*dialog).SelectRow(0);
    EXPECT_EQ(Buttons(*dialog), "MD--E") << "no points, no PID loops";
    WriteSnapshot(dialog.get(), "NxDlgConfigureIO");

    auto none = Open(42);
    EXPECT_EQ(none->GetSelectedRow(), -1) << "an initial id of no row selects nothing";
}

TEST_F(ConfigureIoTest, DeleteRefusesAReferencedUnitAndSelectsTheRowAboveAfterADelete) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    m_app.StoreUnit<NxDigitalIoUnit>(2, "B", 0x1, 8, "10.0.0.2");
    m_app.StoreUnit<NxDigitalIoUnit>(3, "C", 0x1, 8, "10.0.0.3");
    std::unique_ptr<NxIoUnit> referenced = m_app.FindUnit(3);
    // The -1 is not a decrement. Each such call raises the count by one; the change notice test
    // makes two of them and reads "2" in the list.
    referenced->AddReference(-1);
    m_app.GetDataDude().UpdateItem(*referenced, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    auto dialog = Open(3);
    Control<QPushButton>(*dialog, Dlg::kDeleteId)->click();
    EXPECT_EQ(m_messages->Texts(),
              std::vector<std::string>{
                  "You cannot delete an I/O unit with a\nreference count greater than zero.\n"});
    EXPECT_EQ(m_app.CountUnits(), 3);

    // Row 1 is unit B, which has no references. The Delete key is used here where the button was
    // used above, so both ways of deleting are covered.
    List(*dialog).SelectRow(1);
    QTest::keyClick(&List(*dialog), Qt::Key_Delete);
    EXPECT_EQ(m_app.CountUnits(), 2);
    EXPECT_EQ(List(*dialog).GetItemCount(), 2);
    // The selection moves from row 1 to row 0, and C moves up from row 2 to row 1.
    EXPECT_EQ(dialog->GetSelectedRow(), 0);
    EXPECT_EQ(Cell(*dialog, 1, 0), "C");
    EXPECT_TRUE(m_app.Document().IsModified());
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
    // The removed unit is also entered in the document's list of deleted items; the refused
    // attempt on C adds nothing, hence a count of one.
    EXPECT_EQ(m_app.Document().GetDeletedItems().GetCount(), 1u);
}

// Starts with A enabled and B disabled. The first press must bring both to enabled rather than
// flip each one, and the second must disable both.
TEST_F(ConfigureIoTest, TwoPressesOfTheHiddenButtonEnableThenDisableEveryUnit) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    m_app.StoreUnit<NxDigitalIoUnit>(2, "B", 0x1, 8, "10.0.0.2");
    std::unique_ptr<NxIoUnit> off = m_app.FindUnit(2);
    off->SetEnabled(0);
    m_app.GetDataDude().UpdateItem(*off, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    auto dialog = Open(-1, /*modifier=*/true);
    // Without the modifier this button stays hidden, as the test without units checks.
    auto* button = Control<QPushButton>(*dialog, Dlg::kEnableAllId);
    ASSERT_TRUE(button->isVisible());
    button->click();
    // The caption names what the next press will do, so it changes after each one.
    EXPECT_EQ(button->text(), "Disable All I/O Units");
    EXPECT_EQ(Cell(*dialog, 1, 5), "Enabled");
    EXPECT_TRUE(m_app.FindUnit(2)->IsEnabled());
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
    button->click();
    EXPECT_EQ(button->text(), "Enable All I/O Units");
    EXPECT_FALSE(m_app.FindUnit(1)->IsEnabled());
    EXPECT_EQ(Cell(*dialog, 0, 5), "Disabled");
}

TEST_F(ConfigureIoTest, AChangeNoticeRewritesOnlyTheReferenceCount) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    auto dialog = Open();
    std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(1);
    unit->AddReference(-1);
    unit->AddReference(-1);
    // The new description is stored along with the two references. Its cell must still show the
    // old blank after the notice, which proves that the row is not rebuilt as a whole.
    unit->SetDescription("changed behind the list");
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // The notice is delivered by hand through the interface, with the unit's id and not its row.
    static_cast<NxIoUnitChangeNotify&>(*dialog).OnIoUnitChanged(1);
    EXPECT_EQ(Cell(*dialog, 0, 6), "2");
    EXPECT_EQ(Cell(*dialog, 0, 7), " ");
}

TEST_F(ConfigureIoTest, OnlineModeLocksAddAndDeleteAndTheDeleteKey) {
    m_app.StoreUnit<NxDigitalIoUnit>(1, "A", 0x1, 8, "10.0.0.1");
    // The mode is set before opening, so the buttons are checked in the state they get when the
    // dialog comes up.
    m_app.SetMode(NxAppCore::modeOnline);
    auto dialog = Open();
    EXPECT_FALSE(Control(*dialog, Dlg::kAddId)->isEnabled());
    EXPECT_FALSE(Control(*dialog, Dlg::kDeleteId)->isEnabled());
    EXPECT_TRUE(Control(*dialog, Dlg::kModifyId)->isEnabled());
    // A disabled button does not stop the key, so the key needs its own check against the mode.
    QTest::keyClick(&List(*dialog), Qt::Key_Delete);
    EXPECT_EQ(m_app.CountUnits(), 1);
    // The checks above are EXPECTs, which do not end the test, so a failed one still lets the mode
    // be put back.
    m_app.SetMode(NxAppCore::modeConfigure);
}

// A remote unit of the newer family (word 4 value 1) opens its channel dialog in the unit form.
TEST_F(ConfigureIoTest, ModulesAndPointsOpensTheDialogOfARemoteUnitByItsKind) {
    NxDefinitionLists& lists = m_app.GetDefinitionLists();
    NxChannelDescriptionList records;
    const std::string folder = NxDefDir() + "/";
    // The dictionary fills the records that the module file is then read with, so these two reads
    // must stay in this order. A wrong result ends the test at once, since the dialogs below rely
    // on the definitions.
    ASSERT_EQ(lists.m_TLMChannels.ReadDictionary(NxFileName(folder + "channel-type-dictionary.json"), records), 1);
    ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/tlm-pwr3.json"), records), 1);
    m_app.StoreUnit(1, "Remote", 0x1, 8, "10.0.0.1");
    // Both cases use the same stored unit and differ in word 4 alone. Value 1 leads to a title
    // without the unit's name, value 4 to one that ends in it.
    const struct {
        uint32_t word4;
        const char* title;
    } cases[] = {{1, "Configure DEX Channels"}, {4, "Configure TLM-D9-TRAXL1-3 - Remote"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word4);
        std::unique_ptr<NxIoUnit> remote = m_app.FindUnit(1);
        remote->SetTypeMask(NxTypeMask(0, 0, 0, 0, c.word4));
        m_app.GetDataDude().UpdateItem(*remote, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        auto dialog = Open(1);
        QString opened;
        // Must be set up before the click. A modal dialog holds up the click until it is closed,
        // so the callback notes the title and then closes the window itself; without that the test
        // would hang.
        WhenModal([&opened](QWidget* modal) {
            opened = modal->windowTitle();
            // A QDialog is left through reject(), as if cancelled; another kind of window has no
            // such method and is just closed.
            if (auto* channels = dynamic_cast<QDialog*>(modal))
                channels->reject();
            else
                modal->close();
        });
        QTest::mouseClick(Control<QPushButton>(*dialog, Dlg::kModulesId), Qt::LeftButton);
        EXPECT_EQ(opened, c.title);
    }
}

} // namespace
} // namespace iounits_test
