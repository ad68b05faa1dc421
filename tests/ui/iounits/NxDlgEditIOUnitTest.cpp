// The I/O unit editor offscreen: the checks of OK in their order, what is stored and marked, the
// layouts of the serial and Ethernet types, and the module detection of a new unit against the
// fake I/O unit.

#include "IoUnitTestSupport.h"
#include "LoopbackDefinitions.h"

#include "database/NxControllerList.h"
#include "database/NxVintraController.h"
#include "io/NxDigitalPoint.h"
#include "io/discovery/NxControllerDefinitionSeam.h"
#include "iounit/NxFakeIoUnit.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/CLinkButton.h"
#include "ui/controls/CodePageEntrySupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxComboBoxEx.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/iounits/NxDlgAutoAddModules.h"
#include "ui/iounits/NxDlgEditIOUnit.h"
#include "ui/tree/NxStrategyTreeControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>

namespace iounits_test {
namespace {

using Dlg = NxDlgEditIOUnit;

// Fixture for the editor tests. It stores one unit before the dialog opens, so counts of units
// start at 1, and the tests drive the dialog through its control ids as a user would. Results are
// read back from the tag database, the document's flags, the balloon and the beep counter.
class EditIoUnitTest : public BasicDialogTest<IoUnitDialogApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        // Type ids are given as hex text without a prefix: "4000000" is the kind 0x4000000 that a
        // later test asks for. The names are what SelectType looks up in the type box.
        m_app.AddUnitType("1", "Brain", 8, 16, 16, 0, 0, 16);
        m_app.AddUnitType("2", "Serial", 2);
        m_app.AddUnitType("4000000", "Tlm", 8, 1024, 16, 0, /*options=*/0x2);
        m_app.StoreUnit<NxDigitalIoUnit>(1, "Taken", 0x1, 8, "10.0.0.5");
        // The hook captures this fixture, so it has to be taken out again in TearDown before the
        // fixture is destroyed.
        NxSetBeepHook([this](uint32_t) { ++m_beeps; });
    }
    // Both registrations reach into members of this fixture (the counter and m_definitions), so
    // they are dropped while those members still exist.
    void TearDown() override {
        NxSetBeepHook({});
        NxSetControllerDefinitions(nullptr);
    }

    // addMode 1 opens the editor for a new unit and 0 for editing the given one. The dialog has to
    // be shown and active, because the tests read QApplication::focusWidget(), which is null while
    // no window of the application has the focus.
    std::unique_ptr<Dlg> Open(int addMode, const NxIoUnit* unit = nullptr) {
        auto dialog = std::make_unique<Dlg>(nullptr, addMode, unit);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    // The handler is called by hand after the index is set: QComboBox emits activated only for a
    // choice made by the user, not for setCurrentIndex. A name that is not in the list gives index
    // -1 and leaves the box without a choice.
    void SelectType(Dlg& dialog, const char* name) {
        auto* combo = Control<NxComboBoxEx>(dialog, Dlg::kTypeId);
        combo->setCurrentIndex(combo->findText(name));
        dialog.OnTypeChanged();
    }
    // QLineEdit::setText is not held back by a validator or by key handling, so a text that typing
    // would refuse can still be brought as far as OK.
    void SetText(Dlg& dialog, int id, const char* text) { Control<QLineEdit>(dialog, id)->setText(text); }
    // A new unit of the Ethernet type with entries that pass every check.
    std::unique_ptr<Dlg> OpenValidEthernetUnit(const char* name = "Rack1", const char* address = "10.0.0.6") {
        // A new unit opens on "Tlm" here, so the type is chosen explicitly. The port, the seconds
        // per try and the tries stay as the dialog fills them in, which means those starting
        // values must pass OK on their own.
        auto dialog = Open(1);
        SelectType(*dialog, "Brain");
        SetText(*dialog, Dlg::kNameId, name);
        SetText(*dialog, Dlg::kPrimaryAddressId, address);
        return dialog;
    }
    // The click runs the OK handler before it returns, so results can be read on the next line.
    // When OK opens the detection dialog the call returns only after that dialog is answered, so
    // the answer must be arranged first.
    void ClickOk(Dlg& dialog) { Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click(); }
    // Answers the detection dialog the editor opens with the button, after the settings change.
    void AnswerDetection(int button, std::function<void(NxDlgAutoAddModules&)> change = {}) {
        // The zero timer fires in the event loop that the modal detection dialog runs, so this
        // must be called before ClickOk. The lambda copies the button and the callback because it
        // runs after this method has returned.
        QTimer::singleShot(0, [=] {
            // The cast gives null when no modal dialog or a different one is open. The assertion
            // then ends only the lambda, not the test that called it.
            auto* detection = dynamic_cast<NxDlgAutoAddModules*>(QApplication::activeModalWidget());
            ASSERT_TRUE(detection);
            if (change)
                change(*detection);
            Control<QPushButton>(*detection, button)->click();
        });
    }
    // Gives detection a controller to work through. The list takes ownership of the controller, so
    // the active one is fetched back from the tail instead of keeping a pointer from before the
    // move.
    void UseLoopbackEngine() {
        NxSetControllerDefinitions(&m_definitions);
        m_app.Document().GetControllerList()->AddTail(std::make_unique<NxVintraController>("C1", "engine"));
        m_app.Document().SetActiveController(m_app.Document().GetControllerList()->GetTail());
    }

    // Beeps since the last reset; tests set it to 0 just before the step they measure.
    int m_beeps = 0;
    // Registered by address in UseLoopbackEngine, so it must live until TearDown has cleared the
    // registration.
    LoopbackDefinitions m_definitions;
};

// Each row opens a fresh dialog whose entries are all valid and spoils exactly one, so the refusal
// can come only from the check of that field.
TEST_F(EditIoUnitTest, OkRefusesTheFirstBadEntryAtItsFieldAndStoresNothing) {
    struct Row {
        const char* name;
        int field;
        const char* text;
        int message; // 0: a beep only
        // The id of the control that must have the focus after the refusal.
        int at;
    };
    const Row rows[] = {
        {"emptyName", Dlg::kNameId, "", 253, Dlg::kNameId},
        {"nameInUse", Dlg::kNameId, "TAKEN", 256, Dlg::kNameId},
        {"reservedName", Dlg::kNameId, "Repeat", 2918, Dlg::kNameId},
        {"emptyEthernetPort", Dlg::kEthernetPortId, "", 3010, Dlg::kEthernetPortId},
        {"ethernetPort65536", Dlg::kEthernetPortId, "65536", 3010, Dlg::kEthernetPortId},
        {"ethernetPort65537", Dlg::kEthernetPortId, "65537", 3010, Dlg::kEthernetPortId},
        {"emptyAddress", Dlg::kPrimaryAddressId, "", 0, Dlg::kPrimaryAddressId},
        {"noAddress", Dlg::kPrimaryAddressId, "0.0.0.0", 0, Dlg::kPrimaryAddressId},
        {"broadcast", Dlg::kPrimaryAddressId, "255.255.255.255", 0, Dlg::kPrimaryAddressId},
        {"noAddressZerosFirstField", Dlg::kPrimaryAddressId, "00.0.0.0", 0, Dlg::kPrimaryAddressId},
        {"noAddressZerosLastField", Dlg::kPrimaryAddressId, "0.0.0.00", 0, Dlg::kPrimaryAddressId},
        {"noAddressAllZeros", Dlg::kPrimaryAddressId, "000.000.000.000", 0, Dlg::kPrimaryAddressId},
        {"broadcastZerosField", Dlg::kPrimaryAddressId, "255.255.255.0255", 965, Dlg::kPrimaryAddressId},
        {"digitsFieldAbove255", Dlg::kPrimaryAddressId, "10.0.0.256", 965, Dlg::kPrimaryAddressId},
        {"digitsThreeFields", Dlg::kPrimaryAddressId, "10.0.5", 965, Dlg::kPrimaryAddressId},
        {"digitsOnly", Dlg::kPrimaryAddressId, "167772166", 965, Dlg::kPrimaryAddressId},
        {"badHost", Dlg::kPrimaryAddressId, "bad host!", 965, Dlg::kPrimaryAddressId},
        {"addressInUse", Dlg::kPrimaryAddressId, "10.0.0.5", 964, Dlg::kPrimaryAddressId},
        {"addressInUseLeadingZeros", Dlg::kPrimaryAddressId, "010.0.0.5", 964, Dlg::kPrimaryAddressId},
        {"addressInUseZerosLastField", Dlg::kPrimaryAddressId, "10.0.0.005", 964, Dlg::kPrimaryAddressId},
        {"watchdogTooShort", Dlg::kWatchdogSecondsId, "0.0009", 255, Dlg::kWatchdogSecondsId},
        {"watchdogTooLong", Dlg::kWatchdogSecondsId, "1000.1", 255, Dlg::kWatchdogSecondsId},
        {"tryTooShort", Dlg::kSecondsPerTryId, "0", 255, Dlg::kSecondsPerTryId},
        {"noTries", Dlg::kTriesId, "0", 3034, Dlg::kTriesId},
        {"tooManyTries", Dlg::kTriesId, "26", 3034, Dlg::kTriesId},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto dialog = OpenValidEthernetUnit();
        // The watchdog is switched before the entry is spoiled, so the rows for its seconds have
        // the option they belong to. click() emits clicked as for a user, which setChecked would
        // not.
        Control<QCheckBox>(*dialog, Dlg::kWatchdogId)->click();
        SetText(*dialog, row.field, row.text);
        // Reset after the dialog is filled, so that only beeps caused by OK are counted.
        m_beeps = 0;
        ClickOk(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        // A row with message 0 expects no balloon at all, which holds only because the balloon of
        // the row before was closed.
        EXPECT_EQ(GetBalloonMessage(), row.message ? NxStrings::Get(row.message) : std::string());
        // Balloon and beep exclude each other: a refusal with a message is silent, and one without
        // a message beeps exactly once.
        EXPECT_EQ(m_beeps, row.message ? 0 : 1);
        EXPECT_EQ(ControlIdOf(QApplication::focusWidget()), row.at);
        EXPECT_EQ(Control<QLineEdit>(*dialog, row.field)->text(), row.text) << "the entries are kept";
        // A malformed or unusable address is selected as a whole, so the next key replaces it. The
        // empty address has nothing to select and is left out, and for an address in use (964) the
        // selection is not checked.
        if (row.field == Dlg::kPrimaryAddressId && (row.message == 965 || (row.message == 0 && *row.text)))
            EXPECT_EQ(Control<QLineEdit>(*dialog, row.field)->selectedText(), row.text);
        EXPECT_EQ(m_app.CountUnits(), 1);
        EXPECT_FALSE(m_app.Document().IsModified());
        // The balloon is looked up globally and not through the dialog, so one left open would be
        // read as the message of the next row.
        if (CurrentBalloon())
            CurrentBalloon()->close();
    }
}

// A refused count of tries does not stick: the value typed after it is taken.
TEST_F(EditIoUnitTest, TriesCorrectedAfterARefusalAreTaken) {
    // The first pass stores a unit, so the second needs a name and address of its own; otherwise
    // it would be refused as a duplicate before the tries mattered.
    for (const char* refused : {"0", "26"}) {
        SCOPED_TRACE(refused);
        auto dialog = OpenValidEthernetUnit(refused[0] == '0' ? "Rack1" : "Rack2",
                                            refused[0] == '0' ? "10.0.0.6" : "10.0.0.7");
        SetText(*dialog, Dlg::kTriesId, refused);
        ClickOk(*dialog);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(GetBalloonMessage(), NxStrings::Get(3034));
        if (CurrentBalloon())
            CurrentBalloon()->close();
        // The correction goes into the same dialog, because a refused value that lingered would
        // show only there.
        SetText(*dialog, Dlg::kTriesId, "7");
        ClickOk(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << GetBalloonMessage();
    }
    // One unit from the fixture and one from each pass. The new units take the ids 2 and 3,
    // following the stored unit 1.
    ASSERT_EQ(m_app.CountUnits(), 3);
    for (int id : {2, 3})
        EXPECT_EQ(m_app.FindUnit(id)->GetRetries(), 7) << id;
}

// Text outside the code page never reaches the unit: it is refused where it is typed or pasted,
// and a text that got around that is refused at OK with a balloon naming the character.
TEST_F(EditIoUnitTest, TextOutsideTheCodePageIsRefusedAndTheUnitKeepsItsText) {
    using namespace code_page_test;
    // FindUnit hands out an object of the caller's own. Changing it does not touch the database
    // until UpdateItem writes it back.
    std::unique_ptr<NxIoUnit> given = m_app.FindUnit(1);
    given->SetDescription("Pump house");
    m_app.GetDataDude().UpdateItem(*given, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // Cleared after the preparing write, so a set flag in the loop can come only from an OK that
    // should have been refused.
    m_app.Document().SetModifiedFlag(0);
    const struct {
        const char* name;
        int field;
    } rows[] = {{"description", Dlg::kDescriptionId}, {"address", Dlg::kPrimaryAddressId}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto dialog = Open(0, given.get());
        auto* field = Control<QLineEdit>(*dialog, row.field);
        // First the ordinary ways in are tried, typing and pasting. The setText that follows goes
        // around them, so that the check made at OK is reached too.
        ExpectFieldRefusesOutsideCodePage(field);
        field->setText(kOutsideText);
        ClickOk(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(BalloonNames("2264")) << GetBalloonMessage();
        EXPECT_EQ(ControlIdOf(QApplication::focusWidget()), row.field);
        EXPECT_EQ(field->text(), kOutsideText) << "the entry is kept to be corrected";
        // The name was valid all along; it is compared to show that a refusal in one field keeps
        // the whole unit from being written.
        EXPECT_EQ(std::string(m_app.FindUnit(1)->GetName()), "Taken");
        EXPECT_EQ(m_app.FindUnit(1)->GetDescription(), "Pump house");
        EXPECT_FALSE(m_app.Document().IsModified());
        if (CurrentBalloon())
            CurrentBalloon()->close();
    }

    // The counterpart: text inside the code page is accepted and arrives in the unit as the
    // expected bytes.
    auto dialog = Open(0, given.get());
    // The field opens with "Pump house", which would otherwise remain beside the typed text.
    Control<QLineEdit>(*dialog, Dlg::kDescriptionId)->clear();
    TypeText(Control<QLineEdit>(*dialog, Dlg::kDescriptionId), kKeptText);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << GetBalloonMessage();
    EXPECT_EQ(m_app.FindUnit(1)->GetDescription(), kKeptBytes);
}

// The accepting side of the refusal table: 0.0009 is refused but 0.001 passes, 1000.1 but 1000
// passes, 26 tries but 25 pass, port 65536 but 65535 passes.
TEST_F(EditIoUnitTest, TheBoundariesOfTheRangesAreAccepted) {
    struct Row {
        const char* name;
        int field;
        const char* text;
    };
    const Row rows[] = {{"watchdogShortest", Dlg::kWatchdogSecondsId, "0.001"},
                        {"watchdogLongest", Dlg::kWatchdogSecondsId, "1000"},
                        {"mostTries", Dlg::kTriesId, "25"},
                        {"highestPort", Dlg::kEthernetPortId, "65535"}};
    int count = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = std::string("R") + std::to_string(count);
        const std::string address = "10.0.1." + std::to_string(count);
        auto dialog = OpenValidEthernetUnit(name.c_str(), address.c_str());
        Control<QCheckBox>(*dialog, Dlg::kWatchdogId)->click();
        SetText(*dialog, row.field, row.text);
        ClickOk(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << GetBalloonMessage();
        // The increment belongs to the check: the expected count grows by one per accepted unit,
        // and the next row builds its name from the new value.
        EXPECT_EQ(m_app.CountUnits(), ++count);
    }
    EXPECT_TRUE(m_app.Document().IsModified());
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
}

// A change of the description marks the document as modified only, while a rename also asks for a
// compile. Debug mode closes the dialog without storing the entry.
TEST_F(EditIoUnitTest, EditModeWritesOnlyWhatChangedAndDebugModeStoresNothing) {
    struct Row {
        const char* name;
        int mode;
        const char* newName;
        const char* description;
        const char* storedName;
        bool modified;
        bool needsCompile;
    };
    // The rows start from a stored description of one blank. "unchanged" enters an empty text and
    // still expects no mark, so a blank and an empty description count as the same.
    // "caseOnlyRename" shows that a unit's own name in other letters is not taken as a name in
    // use.
    const Row rows[] = {
        {"unchanged", NxAppCore::modeConfigure, "Taken", "", "Taken", false, false},
        {"descriptionOnly", NxAppCore::modeConfigure, "Taken", "Pump house", "Taken", true, false},
        {"caseOnlyRename", NxAppCore::modeConfigure, "TAKEN", "", "TAKEN", true, true},
        {"debugMode", NxAppCore::modeDebug, "Other", "", "Taken", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_app.Document().SetModifiedFlag(0);
        m_app.Document().SetNeedsCompile(0);
        // The stored unit is put back to its starting state for each row, because the rows before
        // leave "Pump house" or "TAKEN" behind.
        std::unique_ptr<NxIoUnit> given = m_app.FindUnit(1);
        given->SetName("Taken");
        given->SetDescription(" ");
        m_app.GetDataDude().UpdateItem(*given, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        // The mode is set before the dialog opens and set back straight after OK, so neither the
        // checks below nor the next row run in debug mode.
        m_app.SetMode(row.mode);
        auto dialog = Open(0, given.get());
        EXPECT_EQ(Control<NxComboBoxEx>(*dialog, Dlg::kTypeId)->currentText(), "Brain");
        EXPECT_EQ(Control<QLineEdit>(*dialog, Dlg::kPrimaryAddressId)->text(), "10.0.0.5");
        SetText(*dialog, Dlg::kNameId, row.newName);
        SetText(*dialog, Dlg::kDescriptionId, row.description);
        ClickOk(*dialog);
        m_app.SetMode(NxAppCore::modeConfigure);
        // In debug mode OK still closes the dialog, but with Rejected, so a caller sees that
        // nothing was stored.
        EXPECT_EQ(dialog->result(),
                  row.mode == NxAppCore::modeConfigure ? QDialog::Accepted : QDialog::Rejected)
            << GetBalloonMessage();
        EXPECT_EQ(std::string(m_app.FindUnit(1)->GetName()), row.storedName);
        EXPECT_EQ(m_app.Document().IsModified() != 0, row.modified);
        EXPECT_EQ(m_app.Document().GetNeedsCompile() != 0, row.needsCompile);
    }
}

TEST_F(EditIoUnitTest, SerialAndEthernetLayouts) {
    // A unit on serial port 0 at address 3. It makes one entry of the address list unavailable on
    // that port.
    m_app.StoreUnit<NxDigitalIoUnit>(2, "S1", 0x2, 0, "", 3);
    auto dialog = Open(1);
    SelectType(*dialog, "Serial");
    EXPECT_TRUE(Control(*dialog, Dlg::kSerialAddressId)->isVisible());
    EXPECT_FALSE(Control(*dialog, Dlg::kPrimaryAddressId)->isVisible());
    EXPECT_EQ(Control<QComboBox>(*dialog, Dlg::kPortId)->currentText(), "Serial 0")
        << "a type of other connection kinds starts at the first port";
    auto* addresses = Control<NxComboBoxEx>(*dialog, Dlg::kSerialAddressId);
    // One entry for each address from 0 to 255, so an index in the list is the address itself.
    EXPECT_EQ(addresses->count(), 256);
    EXPECT_FALSE(addresses->IsItemEnabled(3)) << "the address of S1";
    // The second text of the entry is filled for a taken address; the test asks only that there is
    // one.
    EXPECT_FALSE(addresses->GetRecord(3)->secondary.isEmpty());
    EXPECT_EQ(addresses->currentIndex(), 0);
    auto* note = Control<CLinkButton>(*dialog, Dlg::kPortNoteId);
    EXPECT_EQ(note->text(), "RS-485 at 115200 baud");
    // The note is a link that can be followed only when there is something to put right: disabled
    // with the port's settings, enabled with the warning.
    EXPECT_FALSE(note->isEnabled());
    auto* port = Control<QComboBox>(*dialog, Dlg::kPortId);
    port->setCurrentIndex(port->findText("Serial 1"));
    // Called by hand for the same reason as in SelectType. It renews both the note and the taken
    // addresses, which are counted per port.
    dialog->OnPortChanged();
    EXPECT_EQ(note->text(), "WARNING: The port is not configured for I/O");
    EXPECT_TRUE(note->isEnabled());
    EXPECT_TRUE(addresses->IsItemEnabled(3)) << "port 1 is free";
    port->setCurrentIndex(port->findText("Serial 0"));
    dialog->OnPortChanged();
    WriteSnapshot(dialog.get(), "NxDlgEditIOUnit-serial");

    // The same dialog goes from the serial to the Ethernet layout, so the controls of the first
    // must be hidden again as well as the new ones shown.
    SelectType(*dialog, "Tlm");
    EXPECT_TRUE(Control(*dialog, Dlg::kPrimaryAddressId)->isVisible());
    EXPECT_TRUE(Control(*dialog, Dlg::kEthernetPortId)->isVisible());
    EXPECT_FALSE(Control(*dialog, Dlg::kSerialAddressId)->isVisible());
    EXPECT_TRUE(Control(*dialog, Dlg::kCelsiusId)->isVisible()) << "the type's option 0x2";
    EXPECT_EQ(Control<QLabel>(*dialog, 1580)->text(), "Address or Hostname:");
    WriteSnapshot(dialog.get(), "NxDlgEditIOUnit-ethernet");
}

// A unit asked for by an operand (a name typed in Add Instruction) opens on the first type of
// the operand's kind, so the unit made can stand in the operand; otherwise on the default type.
TEST_F(EditIoUnitTest, ANewUnitAskedForByAnOperandOpensOnATypeOfItsKind) {
    const struct {
        const char* name;
        uint32_t askedKind; // 0: no operand asks
        // Compared with the start of the chosen text only.
        const char* type;
    } rows[] = {
        {"no operand asks", 0, "Tlm"},
        {"an operand of the brain kind", 0x1, "Brain"},
        {"an operand of the serial kind", 0x2, "Serial"},
        {"an operand of the default kind", 0x4000000, "Tlm"},
    };
    for (const auto& row : rows) {
        if (row.askedKind) {
            auto pending = std::make_unique<NxLumenItem>();
            // The kind of an I/O unit stands in word 2 of the type mask, hence the third argument.
            pending->SetTypeMask(NxTypeMask(0, 0, row.askedKind, 0, 0));
            pending->SetName("Rack9");
            // -1 is used because the wanted unit has no stored item yet.
            pending->SetId(-1);
            // The pending item is handed over before the dialog opens, since the choice of type is
            // checked right after opening.
            m_app.ExchangeItemOnTheFly(std::move(pending));
        }
        auto dialog = Open(1);
        EXPECT_TRUE(Control<NxComboBoxEx>(*dialog, Dlg::kTypeId)->currentText().startsWith(row.type))
            << row.name << ": " << Control<NxComboBoxEx>(*dialog, Dlg::kTypeId)->currentText().toStdString();
        // Empties the slot, so this row's request cannot steer the dialog of a later one.
        m_app.ExchangeItemOnTheFly(nullptr);
    }
}

// This entry of the type box is a command and not a type. If the box stayed on it, OK would have
// no type to store, so the choice returns to index 0.
TEST_F(EditIoUnitTest, ChoosingOlderProductsShowsTheBalloonAndGoesBackToTheFirstEntry) {
    auto dialog = Open(1);
    SelectType(*dialog, "Looking for older products?");
    EXPECT_EQ(Control<NxComboBoxEx>(*dialog, Dlg::kTypeId)->currentIndex(), 0);
    EXPECT_NE(GetBalloonMessage().find("By default, older products are not shown"), std::string::npos);
}

// ---- A change of the unit's type ----

TEST_F(EditIoUnitTest, ATypeChangeIsBlockedByFeaturePointsThenAskedAndWidensThePointsOnlyOnCommit) {
    // Follows one point through a type change in three stages: blocked by a feature, declined,
    // then accepted. The stored channel and point count must stay as they are until the accepted
    // commit.
    m_app.AddUnitType("10000000", "Rack", 8, 64, 16);
    m_app.AddUnitType("20000000", "RackB", 8, 64, 16);
    m_app.StoreUnit(5, "R64", 0x10000000, 8, "10.0.0.7", 0, /*channels=*/64);
    NxDigitalPoint point;
    point.SetId(9);
    point.SetName("Counter1");
    point.SetTypeMask(NxTypeMask(0x40000001u, 0, 0, 0, 0));
    point.SetOwningUnitId(5);
    point.SetChannel(5);
    ASSERT_EQ(m_app.GetDataDude().AddItem(point, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    std::unique_ptr<NxIoUnit> unit = m_app.FindUnit(5);
    // The unit's slot must name the point by mask and id. The block depends on this slot: the
    // second stage clears the feature bit only here, while the stored point keeps 0x40000001.
    unit->SetChannelSlot(5, point.GetTypeMask(), 9);
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // Reads the point afresh from the database at each call, so it reports what was written and
    // not what some object in memory holds.
    const auto storedChannel = [this] {
        std::unique_ptr<NxLumenItem> item;
        m_app.GetDataDude().FindItemById(item, 9, NxTypeMask(0xF0000000u, 0, 0, 0, 0), NxScopeStrategy, -1);
        return dynamic_cast<NxIoPoint&>(*item).GetChannel();
    };

    auto dialog = Open(0, unit.get());
    SelectType(*dialog, "RackB");
    ClickOk(*dialog);
    // Exactly one message: the blocked change is reported without also asking whether to go on.
    ASSERT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_EQ(m_messages->Texts()[0],
              "The type of the I/O unit has been changed such that certain digital point features\nwill no "
              "longer function correctly. The points below must be modified before the\nI/O unit type change "
              "will be allowed.\n\nDigital point: Counter1\n");
    EXPECT_TRUE(dialog->isVisible());

    // Without the feature the change is asked; No keeps everything, Yes widens on the commit.
    unit->SetChannelSlot(5, NxTypeMask(0x40000000u, 0, 0, 0, 0), 9);
    m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
    // A new dialog is needed to work from the changed unit; the old one was opened with the
    // feature still in the slot.
    dialog = Open(0, unit.get());
    SelectType(*dialog, "RackB");
    // The answer has to be queued before the click, because the question is asked inside it.
    m_messages->QueueAnswer(IDNO);
    ClickOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_messages->Texts().back().rfind("The type of the I/O unit has been changed from a ", 0), 0u);
    EXPECT_EQ(storedChannel(), 5);
    EXPECT_EQ(m_app.FindUnit(5)->GetNumPts(), 64);

    // The same dialog is used again: after No it still holds the new type, and OK asks once more.
    m_messages->QueueAnswer(IDYES);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.FindUnit(5)->GetNumPts(), 512);
    EXPECT_EQ(m_app.FindUnit(5)->GetDefinitionId(), 0x20000000u);
    // The channel is renumbered so that the point keeps its place in its module. With 64 channels
    // over 16 modules there are 4 to a module, and channel 5 is channel 1 of module 1. With 512
    // there are 32 to a module, so it becomes 1 * 32 + 1 = 33.
    EXPECT_EQ(storedChannel(), 33);
    EXPECT_TRUE(m_app.Document().GetNeedsCompile());
}

// ---- Module detection of a new unit ----

class DetectionTest : public EditIoUnitTest {
protected:
    // Puts two modules into the fake unit. The id of a module is read at 0xF0100000 plus 0x3000
    // for each position, so position 3 lies at 0xF0109000. The two settings are fixed as well,
    // because the detection dialog starts from them and writes them.
    void SetUp() override {
        EditIoUnitTest::SetUp();
        UseLoopbackEngine();
        m_fake.SetQuadlet(0xF0300020u, 0x101);
        m_fake.SetQuadlet(0xF0100000u, 0x5000001A);
        m_fake.SetQuadlet(0xF0100000u + 3 * 0x3000, 0x90000010);
        m_app.GetStartupParameters().autoDetectModules = 1;
        m_app.GetStartupParameters().autoCreateChannels = 0;
    }
    // Aims the unit at this machine and the given port, so a test chooses between the fake unit
    // and a port where nothing listens.
    std::unique_ptr<Dlg> OpenNewTlmUnit(int port) {
        auto dialog = Open(1);
        SelectType(*dialog, "Tlm");
        SetText(*dialog, Dlg::kNameId, "T1");
        SetText(*dialog, Dlg::kPrimaryAddressId, "127.0.0.1");
        SetText(*dialog, Dlg::kEthernetPortId, std::to_string(port).c_str());
        return dialog;
    }
    NxFakeIoUnit m_fake;
};

TEST_F(DetectionTest, YesAddsTheUnitWithTheModulesFoundAndReportsThem) {
    auto dialog = OpenNewTlmUnit(m_fake.TcpPort());
    AnswerDetection(NxDlgAutoAddModules::kYes, [](NxDlgAutoAddModules& detection) {
        // Changed while the creation of channels is off, to show at the end of the test that the
        // format is then not saved.
        Control<QLineEdit>(detection, NxDlgAutoAddModules::kNameFormatId)->setText("%1_x");
    });
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(m_app.CountUnits(), 2);
    const NxIoUnit* committed = dialog->GetCommittedUnit();
    ASSERT_TRUE(committed);
    // The id is known only after the commit, so it is taken from the committed unit and used to
    // read the stored copy.
    std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(committed->GetId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetModuleSlot(0)->m_nId, 0x5000001A);
    // The slot keeps the id as a signed int, and 0x90000010 lies above its range, so the expected
    // value is converted the same way.
    EXPECT_EQ(stored->GetModuleSlot(3)->m_nId, static_cast<int>(0x90000010));
    EXPECT_EQ(stored->GetModuleSlot(1)->m_nId, -1);
    EXPECT_EQ(
        m_messages->Texts(),
        std::vector<std::string>{"\n2 modules were automatically detected\nand added to I/O Unit T1.\n\n"});
    EXPECT_EQ(std::string(m_app.GetStartupParameters().createChannelsFormat), "%1_%2_%3%4")
        << "the format reaches its setting only when channels are created";
}

TEST_F(DetectionTest, AnUnreachableUnitIsAddedWithoutModules) {
    // Listening and closing again yields a port number that was just free, so the connection fails
    // at once instead of waiting for a timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    auto dialog = OpenNewTlmUnit(port);
    AnswerDetection(NxDlgAutoAddModules::kYes);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // A failed contact costs only the modules: the unit is still stored and the user gets one
    // message.
    EXPECT_EQ(m_app.CountUnits(), 2);
    EXPECT_EQ(dialog->GetCommittedUnit()->CountUsedModules(), 0);
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{"The device could not be contacted."});
}

TEST_F(DetectionTest, EscapeIsCancelNotNo) {
    auto dialog = OpenNewTlmUnit(m_fake.TcpPort());
    // A key press is needed here and AnswerDetection can only click a button. The count of units
    // tells the outcomes apart: No would have stored the unit, Cancel leaves one.
    QTimer::singleShot(0, [] {
        QWidget* detection = QApplication::activeModalWidget();
        ASSERT_TRUE(dynamic_cast<NxDlgAutoAddModules*>(detection));
        QTest::keyClick(detection, Qt::Key_Escape);
    });
    ClickOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.CountUnits(), 1);
}

TEST_F(DetectionTest, CancelStaysInTheEditorAndTheCheckBoxesKeepTheirSettings) {
    auto dialog = OpenNewTlmUnit(m_fake.TcpPort());
    AnswerDetection(NxDlgAutoAddModules::kCancel, [](NxDlgAutoAddModules& detection) {
        // SetUp switched detection on, so this click switches it off. The setting is expected to
        // be 0 afterwards although the dialog is cancelled.
        Control<QCheckBox>(detection, NxDlgAutoAddModules::kDetectId)->click();
    });
    ClickOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.CountUnits(), 1);
    // No request had reached the fake unit by then, so opening and cancelling the dialog causes no
    // traffic.
    EXPECT_TRUE(m_fake.Requests().empty());
    EXPECT_EQ(m_app.GetStartupParameters().autoDetectModules, 0);

    // Detection off: No adds the unit bare and reports nothing.
    AnswerDetection(NxDlgAutoAddModules::kNo);
    ClickOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_app.CountUnits(), 2);
    EXPECT_TRUE(m_messages->Texts().empty());
}

TEST_F(DetectionTest, TheNewUnitBecomesTheStrategyTreesSelection) {
    NxStrategyTreeControl tree(m_app.Document());
    // The document only borrows the local tree. It is detached right after OK and before the
    // assertions, since one that failed would leave the test and destroy the tree while the
    // document still pointed to it.
    m_app.Document().SetStrategyTree(&tree);
    ASSERT_TRUE(tree.BuildRootAndTopFolders());
    tree.FillOnOpen();
    auto dialog = OpenNewTlmUnit(m_fake.TcpPort());
    AnswerDetection(NxDlgAutoAddModules::kNo);
    ClickOk(*dialog);
    m_app.Document().SetStrategyTree(nullptr);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_NE(tree.GetSelectedItem(), 0u);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "T1");
}

TEST_F(DetectionTest, TheCheckBoxesEnableTheFormatAndScanModeOffersOnlyYesAndCancel) {
    // Set before the dialog is built, because the check boxes take their state from the settings
    // then.
    m_app.GetStartupParameters().autoCreateChannels = 1;
    NxDigitalAnalogIoUnit unit;
    NxDlgAutoAddModules detection(nullptr, &unit, /*scanMode=*/1);
    ASSERT_TRUE(ShowActive(&detection));
    EXPECT_FALSE(Control(detection, NxDlgAutoAddModules::kNo)->isVisible());
    EXPECT_TRUE(Control(detection, NxDlgAutoAddModules::kCancel)->isVisible());
    const int formatIds[] = {NxDlgAutoAddModules::kNameFormatId, NxDlgAutoAddModules::kNameFormatLabelId,
                             NxDlgAutoAddModules::kFormatInfoId};
    for (int id : formatIds)
        EXPECT_TRUE(Control(detection, id)->isEnabled()) << id;
    WriteSnapshot(&detection, "NxDlgAutoAddModules");
    // Channels can be created only for detected modules, so switching detection off also clears
    // and disables the second box and the three format controls.
    Control<QCheckBox>(detection, NxDlgAutoAddModules::kDetectId)->click();
    EXPECT_FALSE(Control<QCheckBox>(detection, NxDlgAutoAddModules::kCreateChannelsId)->isChecked());
    EXPECT_FALSE(Control(detection, NxDlgAutoAddModules::kCreateChannelsId)->isEnabled());
    for (int id : formatIds)
        EXPECT_FALSE(Control(detection, id)->isEnabled()) << id;
    // Written at the click itself, before the dialog is closed.
    EXPECT_EQ(m_app.GetStartupParameters().autoCreateChannels, 0);
    Control<QPushButton>(detection, NxDlgAutoAddModules::kYes)->click();
    EXPECT_EQ(detection.result(), NxDlgAutoAddModules::kYes);
    EXPECT_TRUE(m_fake.Requests().empty()) << "no detection without the first check box";
}

} // namespace
} // namespace iounits_test
