/*
 * Adds an I/O unit or edits an existing one through a working copy, so the unit handed in stays
 * unchanged. The chosen type decides which ports are offered, and the chosen port decides which
 * address controls are filled and shown; both changes end in OnPortChanged and UpdateLayout. Some
 * choices reach the working copy as they are clicked, the rest are collected by OnOK. OnOK then
 * checks the entries, builds a separate unit to commit, gives a new unit its id and possibly
 * module detection, and stores it. A step that refuses leaves the dialog open.
 */
#include "ui/iounits/NxDlgEditIOUnit.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxStrategyTree.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/iounits/NxDlgAutoAddModules.h"
#include "ui_NxDlgEditIOUnit.h"

#include <QApplication>
#include <QCursor>
#include <QRegularExpressionValidator>

namespace {

namespace words = NxTypeMaskWords;

constexpr const char* kPlaceName = "Edit I/O Unit";
constexpr const char* kAddCaption = "Add I/O Unit";
constexpr int kMaxNameLength = 50;
constexpr uint8_t kFirstPortOfNewUnits = 8;
// FillPortList preselects the serial port with this number for a new unit whose type allows a
// serial connection.
constexpr int kSerialPortCodeOfNewUnits = 2;
// FillPortList asks the document for port numbers 0 to 32.
constexpr int kPortCount = 33;
// Negative on purpose: the other entries carry an index into m_typeRows, and SelectedType rejects
// values below 0.
constexpr int kOlderProductsValue = -2;

constexpr const char* kOlderProductsBalloon =
    "By default, older products are not shown, such as Paramount I/O and Ethernet I/O.\n\nTo enable them, go "
    "to File -> Strategy Options... and choose the Legacy tab.";
constexpr const char* kSerialPortsBalloon =
    "Serial ports must be configured to use with I/O units.\n\nTo configure serial ports, go to File -> "
    "Strategy Options... and choose the Serial I/O Ports tab.";

QString ToQ(const std::string& text) {
    return NxCodePage::ToQString(text);
}

// Compares the text as it stands, so "localhost" counts as an ordinary address.
bool IsLoopbackAddress(const std::string& address) {
    return address == "127.0.0.1" || address == "::1";
}

NxLumenApp* App() {
    return NxGetApp();
}

} // namespace

NxDlgEditIOUnit::NxDlgEditIOUnit(QWidget* parent, int addMode, const NxIoUnit* unit)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEditIOUnit>()) {
    // A null unit also means add mode, so the edit branch can dereference the unit without a test.
    m_entries.addMode = addMode || !unit ? 1 : 0;
    m_entries.working = std::make_unique<NxIoUnit>();
    NxIoUnit& working = *m_entries.working;
    if (!m_entries.addMode) {
        working.CopyFrom(*unit);
        // The given unit is kept beside the working one, so that the state before the edit stays
        // readable. Clone hands back a base pointer, whose ownership passes on here.
        m_entries.given.reset(static_cast<NxIoUnit*>(unit->Clone().release()));
        m_strPrimaryAddress = unit->GetHostname();
    } else {
        working.SetControllerPort(kFirstPortOfNewUnits);
        working.SetWatchdogEnabled(0);
        working.SetErAllowed(0);
        working.SetEnabled(1);
        // A new unit starts as a modular unit.
        working.SetDefinitionId(words::kModularUnit);
        // The definition id and the type mask describe the same type and have to change together:
        // the type list is searched by the id, while the layout and the serial address table go by
        // the mask.
        working.SetTypeMask(NxTypeMask(0, 0, words::kModularUnit, 0, 0));
    }
    m_fWatchdogTimeout = working.GetWatchdogTimeout();

    m_ui->setupUi(this);
    // Limits typing to six digits and lets the box be empty. It is no range check: 999999 passes
    // here, and the text goes on to NxIoUnitEdit::Check as it was typed.
    m_ui->ethernetPortEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), m_ui->ethernetPortEdit));
    m_ui->secondaryAddressLabel->hide();
    m_ui->secondaryAddressEdit->hide();
    m_ui->secondaryAddressEdit->setEnabled(false);
    // The activated signal comes only from a choice by the user. Code that calls setCurrentIndex
    // therefore has to bring the working unit and the layout up to date itself.
    connect(m_ui->typeCombo, &QComboBox::activated, this, &NxDlgEditIOUnit::OnTypeChanged);
    connect(m_ui->portCombo, &QComboBox::activated, this, &NxDlgEditIOUnit::OnPortChanged);
    connect(m_ui->loopbackCheck, &QCheckBox::clicked, this, &NxDlgEditIOUnit::OnLoopback);
    // The flag is 0 for Celsius and 1 for Fahrenheit. clicked is not sent by setChecked, so
    // setting the radio buttons at opening leaves the flag alone.
    connect(m_ui->celsiusRadio, &QRadioButton::clicked, this, [this] { m_entries.temperatureFlag = 0; });
    connect(m_ui->fahrenheitRadio, &QRadioButton::clicked, this, [this] { m_entries.temperatureFlag = 1; });
    connect(m_ui->enableCheck, &QCheckBox::clicked, this,
            [this](bool checked) { m_entries.working->SetEnabled(checked ? 1 : 0); });
    // The layout pass is needed because the seconds box is enabled only while the watchdog is
    // checked.
    connect(m_ui->watchdogCheck, &QCheckBox::clicked, this, [this](bool checked) {
        m_entries.working->SetWatchdogEnabled(checked ? 1 : 0);
        UpdateLayout();
    });
    connect(m_ui->portNoteButton, &QAbstractButton::clicked, this,
            [this] { ShowBalloonText(m_ui->portNoteButton, kSerialPortsBalloon); });
    WireStandardButtons();
}

NxDlgEditIOUnit::~NxDlgEditIOUnit() = default;

CStrategyDoc* NxDlgEditIOUnit::Document() const {
    return App() ? App()->GetStrategyDoc() : nullptr;
}

// Covers the text and number boxes only. The name, the check boxes and the combo boxes are read
// directly in OnOK and ApplyControlsToUnit.
void NxDlgEditIOUnit::DoDataExchange(NxDataExchange& dx) {
    DDX_TextString(dx, kPrimaryAddressId, m_strPrimaryAddress);
    DDX_TextString(dx, kDescriptionId, m_strDescription);
    DDX_TextString(dx, kEthernetPortId, m_strEthernetPort);
    DDX_TextUInt(dx, kTriesId, m_nTries);
    DDX_TextFloat(dx, kSecondsPerTryId, m_fCommunicationTimeout);
    DDX_TextFloat(dx, kWatchdogSecondsId, m_fWatchdogTimeout);
}

void NxDlgEditIOUnit::OnInitDialog() {
    CStrategyDoc* document = Document();
    m_bRedundancy = document && (document->GetFeatureFlags() & NxIoUnitTypeRows::kRedundancy);
    NxIoUnit& working = *m_entries.working;
    if (m_entries.addMode)
        setWindowTitle(kAddCaption);
    m_ui->nameEdit->setMaxLength(kMaxNameLength);
    // Has to come before FillTypeList, which selects the entry that belongs to the working unit's
    // definition id.
    if (m_entries.addMode)
        TakeTheKindAskedFor();
    FillTypeList();
    RestoreWindowPosition(kPlaceName, false);

    const NxIoUnitAddressDefinition* current =
        App() ? App()->GetDefinitionLists().m_IoUnits.FindByCode(working.GetDefinitionId()) : nullptr;
    if (m_entries.addMode) {
        // A unit another dialog asked for (an operand typed in Add Instruction) is proposed by name.
        const NxLumenItem* pending = App() ? App()->GetItemOnTheFly() : nullptr;
        if (pending && pending->GetTypeMask().Intersects(NxIoUnitKinds::AllUnits()) &&
            !pending->GetName().empty())
            m_ui->nameEdit->setText(ToQ(pending->GetName()));
        m_ui->enableCheck->setChecked(true);
        m_ui->celsiusRadio->setChecked(true);
        m_entries.temperatureFlag = 0;
    } else {
        m_ui->nameEdit->setText(ToQ(working.GetName()));
        // A description of one blank is shown as an empty box.
        m_strDescription = working.GetDescription() == " " ? std::string() : working.GetDescription();
        m_ui->enableCheck->setChecked(working.IsEnabled() != 0);
        // A type without the choice keeps the unit's flag, so opening and closing changes nothing.
        m_entries.temperatureFlag = m_entries.given->GetExtraFlag() ? 1 : 0;
        if (NxIoUnitTypeRows::ShowsTemperatureRow(current))
            (m_entries.temperatureFlag ? m_ui->fahrenheitRadio : m_ui->celsiusRadio)->setChecked(true);
    }
    // Remembered so that OnTypeChanged refills the ports only when the connection kinds differ. An
    // unknown definition gives 0, which offers no ports.
    m_byPortKindsShown = current ? current->GetConnectionMask() : 0;
    FillPortList(m_byPortKindsShown);
    m_strEthernetPort = std::to_string(working.GetEthernetPort());
    m_fCommunicationTimeout = working.GetCommunicationTimeout();
    m_nTries = static_cast<uint32_t>(working.GetRetries());
    m_ui->watchdogCheck->setChecked(working.IsWatchdogEnabled() != 0);

    // The members exchanged with the controls are filled before this call. OnPortChanged comes
    // after it, because its layout pass reads the address text from the control to set the
    // loopback box.
    NxLumenDialog::OnInitDialog();
    OnPortChanged();

    // Online the unit can only be looked at. The controls are locked after OnPortChanged, whose
    // layout pass sets the enabled state of some of them, and OnOK stores nothing outside
    // configure mode.
    if (App() && App()->GetMode() == NxAppCore::modeOnline) {
        m_LockedControls = {
            kNameId,   1554,    kSerialAddressId, kPrimaryAddressId, kSecondaryAddressId, kWatchdogSecondsId,
            kEnableId, kTypeId, kPortId,          kDescriptionId,    kFahrenheitId,       kCelsiusId,
            1570};
        DisableLockedControls();
    }
}

void NxDlgEditIOUnit::TakeTheKindAskedFor() {
    // An operand of one unit kind (Add Instruction's "Mixed 64-Channel I/O Unit") asks for a unit
    // of that kind: the first type offered of it is proposed, or the operand could not take the
    // unit made.
    const NxLumenItem* pending = App() ? App()->GetItemOnTheFly() : nullptr;
    if (!pending || !pending->GetTypeMask().Intersects(NxIoUnitKinds::AllUnits()))
        return;
    NxIoUnit& working = *m_entries.working;
    const NxTypeMask asked = pending->GetTypeMask();
    // The modular unit set by the constructor is kept when it already fits what was asked for.
    if (working.GetTypeMask().Intersects(asked))
        return;
    CStrategyDoc* document = Document();
    const uint32_t flags = document ? document->GetFeatureFlags() : 0;
    for (const NxIoUnitTypeRow& row :
         NxIoUnitTypeRows::ForAdd(App()->GetDefinitionLists().m_IoUnits, flags)) {
        // Headings and the older-products entry carry no type to propose.
        if (row.kind != NxIoUnitTypeRow::Kind::type || !row.type)
            continue;
        const uint64_t code = row.type->GetCode();
        // The code's low 32 bits are the third word of the mask and its high 32 bits the fifth. A
        // code of 0x0000000200000010 gives 0x10 and 0x2. OnTypeChanged splits it in the same way.
        const NxTypeMask mask(0, 0, static_cast<uint32_t>(code), 0, static_cast<uint32_t>(code >> 32));
        if (!mask.Intersects(asked))
            continue;
        // The first match wins, so the order of the rows decides the proposal. When no row
        // matches, the working unit keeps its type.
        working.SetDefinitionId(code);
        working.SetTypeMask(mask);
        return;
    }
}

void NxDlgEditIOUnit::OnDestroy() {
    SaveWindowPosition(kPlaceName);
}

void NxDlgEditIOUnit::FillTypeList() {
    NxComboBoxEx& combo = *m_ui->typeCombo;
    combo.ResetContent();
    // -1 stands for no such entry. It is reset before the early return, so that an index from an
    // earlier fill cannot survive.
    m_nOlderProductsEntry = -1;
    if (!App())
        return;
    const NxIoUnitDefinitionList& types = App()->GetDefinitionLists().m_IoUnits;
    CStrategyDoc* document = Document();
    const uint32_t flags = document ? document->GetFeatureFlags() : 0;
    const NxIoUnit& working = *m_entries.working;
    m_typeRows = m_entries.addMode
                     ? NxIoUnitTypeRows::ForAdd(types, flags)
                     : NxIoUnitTypeRows::ForEdit(types, working.GetDefinitionId(), working.GetTypeMask());
    for (size_t row = 0; row < m_typeRows.size(); ++row) {
        const NxIoUnitTypeRow& entry = m_typeRows[row];
        if (entry.kind == NxIoUnitTypeRow::Kind::heading) {
            combo.AddHeading(ToQ(entry.text));
        } else if (entry.kind == NxIoUnitTypeRow::Kind::olderProducts) {
            // The position in the combo box is kept, since OnTypeChanged compares it with the
            // current index.
            m_nOlderProductsEntry = combo.AddItem(ToQ(entry.text), kOlderProductsValue);
        } else {
            const QString second = ToQ(entry.second);
            // The entry's value is its row in m_typeRows, so the combo box and that vector have to
            // be rebuilt together.
            combo.AddItem(ToQ(entry.text), static_cast<int32_t>(row), &second);
        }
    }
    combo.setCurrentIndex(-1);
    if (const NxIoUnitAddressDefinition* current = types.FindByCode(working.GetDefinitionId())) {
        const QString name = ToQ(current->GetName());
        // The entry's text only has to begin with the definition's name. Disabled entries are
        // passed over, the first match is taken, and without one the combo box stays unselected.
        for (int index = 0; index < combo.count(); ++index)
            if (combo.IsItemEnabled(index) && combo.itemText(index).startsWith(name)) {
                combo.setCurrentIndex(index);
                break;
            }
    }
    combo.FitDropWidth();
}

// Turns the selected entry back into its definition through the row number stored with it. No
// selection, a disabled entry and the older-products entry all give null, so callers have to test
// for it.
const NxIoUnitAddressDefinition* NxDlgEditIOUnit::SelectedType() const {
    const int index = m_ui->typeCombo->currentIndex();
    if (index < 0 || !m_ui->typeCombo->IsItemEnabled(index))
        return nullptr;
    const int32_t row = m_ui->typeCombo->GetItemValue(index);
    return row >= 0 && static_cast<size_t>(row) < m_typeRows.size()
               ? m_typeRows[static_cast<size_t>(row)].type
               : nullptr;
}

// Lists every serial port the document has, but at most one Ethernet entry, as far as the
// connection kinds allow. A new unit also gets a preselected port; an existing one keeps its own.
void NxDlgEditIOUnit::FillPortList(uint8_t connectionKinds) {
    QComboBox& combo = *m_ui->portCombo;
    combo.clear();
    CStrategyDoc* document = Document();
    if (!document)
        return;
    bool ethernetAdded = false;
    int serialCodeEntry = -1;
    for (int number = 0; number < kPortCount; ++number) {
        const NxLumenPort* port = document->GetPort(number);
        if (!port)
            continue;
        if (port->GetPortKind() == NxLumenPort::kSerialPort &&
            (connectionKinds & NxIoUnitAddressDefinition::SerialConnection)) {
            // The text shows the port's own number, while the entry's data is the number the
            // document knows it by. OnPortChanged stores the data, as GetPort expects it.
            combo.addItem(ToQ(NxFormat(NxStrings::Get(203).c_str(), port->GetPortNumber())), number);
            if (port->GetPortNumber() == kSerialPortCodeOfNewUnits)
                serialCodeEntry = combo.count() - 1;
        } else if (port->GetPortKind() == NxLumenPort::kEthernetPort && !ethernetAdded &&
                   (connectionKinds & NxIoUnitAddressDefinition::EthernetConnection)) {
            // The entry stands for the first Ethernet port found; further ones are not listed.
            combo.addItem("Ethernet", number);
            ethernetAdded = true;
        }
    }
    NxIoUnit& working = *m_entries.working;
    if (!m_entries.addMode) {
        // A port that is not in the list gives -1. Nothing is selected then, the working unit
        // keeps its port, and PortKind answers kOtherPort.
        combo.setCurrentIndex(combo.findData(static_cast<int>(working.GetControllerPort())));
        return;
    }
    const int entry = (connectionKinds & NxIoUnitAddressDefinition::SerialConnection) && serialCodeEntry >= 0
                          ? serialCodeEntry
                          : 0;
    combo.setCurrentIndex(combo.count() > 0 ? entry : -1);
    // The selection made by code sends no activated signal, so the port is copied to the working
    // unit here.
    if (combo.currentIndex() >= 0)
        working.SetControllerPort(static_cast<uint8_t>(combo.currentData().toInt()));
}

// The kind comes from the port stored in the working unit, so that port has to be set first. An
// empty selection counts as kOtherPort even when the stored port exists, which hides both the
// serial and the Ethernet controls.
int NxDlgEditIOUnit::PortKind() const {
    CStrategyDoc* document = Document();
    const NxLumenPort* port = document ? document->GetPort(m_entries.working->GetControllerPort()) : nullptr;
    return port && m_ui->portCombo->currentIndex() >= 0 ? port->GetPortKind() : NxLumenPort::kOtherPort;
}

// Runs after each port or type change and once at opening. The port is stored first, because
// PortKind and UpdateLayout read it from the working unit.
void NxDlgEditIOUnit::OnPortChanged() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NxIoUnit& working = *m_entries.working;
    if (m_ui->portCombo->currentIndex() >= 0)
        working.SetControllerPort(static_cast<uint8_t>(m_ui->portCombo->currentData().toInt()));
    CStrategyDoc* document = Document();
    const NxLumenPort* port = document ? document->GetPort(working.GetControllerPort()) : nullptr;
    if (port && PortKind() == NxLumenPort::kSerialPort) {
        FillSerialAddresses(*port);
        ShowPortNote(*port);
    }
    UpdateLayout();
    QApplication::restoreOverrideCursor();
}

// Offers every address of the port, with the port's remark beside it and the unavailable ones
// disabled. A new unit takes the first free address, an existing one keeps its own.
void NxDlgEditIOUnit::FillSerialAddresses(const NxLumenPort& port) {
    NxComboBoxEx& combo = *m_ui->serialAddressCombo;
    combo.ResetContent();
    NxIoUnit& working = *m_entries.working;
    NxLumenPort::AvailabilityTable table{};
    // The id tells the port which unit is asking; a new unit has none yet and passes -1.
    const int firstFree = port.DescribeAvailability(&table, m_entries.addMode ? -1 : working.GetId(),
                                                    working.GetTypeMask(), nullptr);
    for (int address = 0; address < NxLumenPort::kAddressCount; ++address) {
        const QString reason = ToQ(table[static_cast<size_t>(address)].m_strText);
        // Addresses are added from 0 upwards without gaps, so an entry's index equals its address.
        // The selection below and ApplyControlsToUnit rely on that.
        const int index = combo.AddItem(QString::number(address), address, &reason);
        if (!table[static_cast<size_t>(address)].m_bAvailable)
            combo.SetItemEnabled(index, false, 0);
    }
    combo.FitDropWidth();
    if (m_entries.addMode && firstFree >= 0)
        working.SetAddress(static_cast<uint16_t>(firstFree));
    // With 3 as the first free address, a new unit gets address 3 and entry 3. With none free
    // nothing is selected, and the working address stays as it was.
    combo.setCurrentIndex(m_entries.addMode && firstFree < 0 ? -1 : working.GetAddress());
}

void NxDlgEditIOUnit::ShowPortNote(const NxLumenPort& port) {
    CStrategyDoc* document = Document();
    CLinkButton& note = *m_ui->portNoteButton;
    const int code = port.GetPortNumber();
    // Mode -1 marks a port not set up for I/O. Only then can the note be clicked, which opens the
    // balloon about configuring serial ports; otherwise it just shows the baud rate.
    if (document && document->GetPortMode(code) == -1) {
        note.SetText("WARNING: The port is not configured for I/O");
        note.SetStandardIcon(IDI_WARNING, 16, true);
        note.setEnabled(true);
    } else {
        note.SetText(ToQ(NxFormat("RS-485 at %d baud", document ? document->GetPortBaudRate(code) : 0)));
        note.SetIcon(QPixmap(), 0, true);
        note.setEnabled(false);
    }
}

void NxDlgEditIOUnit::OnTypeChanged() {
    // The older-products entry and whatever follows it are not accepted as types. The balloon
    // explains why, the selection goes to entry 0, and the rest runs for that entry if it is a
    // type.
    if (m_nOlderProductsEntry >= 0 && m_ui->typeCombo->currentIndex() >= m_nOlderProductsEntry) {
        ShowBalloonText(m_ui->typeCombo, kOlderProductsBalloon);
        m_ui->typeCombo->setCurrentIndex(0);
    }
    const NxIoUnitAddressDefinition* type = SelectedType();
    if (!type)
        return;
    NxIoUnit& working = *m_entries.working;
    working.SetDefinitionId(type->GetCode());
    // Changing between types with the same connection kinds leaves the port list and the chosen
    // port alone.
    if (type->GetConnectionMask() != m_byPortKindsShown) {
        m_byPortKindsShown = type->GetConnectionMask();
        FillPortList(m_byPortKindsShown);
        // The first entry replaces the one FillPortList selected, in both modes. OnPortChanged
        // below copies it to the working unit.
        m_ui->portCombo->setCurrentIndex(m_ui->portCombo->count() > 0 ? 0 : -1);
    }
    // Set before OnPortChanged, because the serial address table and the layout depend on the
    // mask.
    working.SetTypeMask(NxTypeMask(0, 0, static_cast<uint32_t>(type->GetCode()), 0,
                                   static_cast<uint32_t>(type->GetCode() >> 32)));
    OnPortChanged();
}

// Works out from the type, the mask and the port kind what is shown. It can be repeated at any
// time, since each pass sets every state anew instead of building on the last one.
void NxDlgEditIOUnit::UpdateLayout() {
    const NxIoUnitAddressDefinition* type = SelectedType();
    const NxIoUnit& working = *m_entries.working;
    const bool temperature = NxIoUnitTypeRows::ShowsTemperatureRow(type);
    // Without a selected type the watchdog row stays visible, whereas the temperature row is left
    // to the rule for a null type.
    const bool watchdog = !type || NxIoUnitTypeRows::ShowsWatchdogRow(working.GetTypeMask());
    const bool loopback = NxIoUnitTypeRows::ShowsLoopback(type, working.GetTypeMask());
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->temperatureLabel), static_cast<QWidget*>(m_ui->celsiusRadio),
          static_cast<QWidget*>(m_ui->fahrenheitRadio)})
        control->setVisible(temperature);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->watchdogCheck), static_cast<QWidget*>(m_ui->watchdogEdit),
          static_cast<QWidget*>(m_ui->watchdogSecondsLabel)})
        control->setVisible(watchdog);
    m_ui->watchdogEdit->setEnabled(m_ui->watchdogCheck->isChecked());
    // The heading and its line disappear only when neither row below them is left.
    m_ui->deviceOptionsHeading->setVisible(temperature || watchdog);
    m_ui->deviceOptionsRule->setVisible(temperature || watchdog);

    const int kind = PortKind();
    const bool ethernet = kind == NxLumenPort::kEthernetPort;
    const bool serial = kind == NxLumenPort::kSerialPort;
    m_ui->primaryAddressLabel->setText(ethernet ? "Address or Hostname:" : "Serial Address:");
    m_ui->portLabel->setText(ethernet ? "Ethernet Port:" : "Serial Port:");
    m_ui->primaryAddressLabel->setVisible(ethernet || serial);
    m_ui->portLabel->setVisible(ethernet || serial);
    m_ui->primaryAddressEdit->setVisible(ethernet);
    m_ui->ethernetPortEdit->setVisible(ethernet);
    m_ui->loopbackCheck->setVisible(ethernet && loopback);
    m_ui->serialAddressCombo->setVisible(serial);
    m_ui->portNoteButton->setVisible(serial);
    // With Ethernet the port label belongs to the port number box, and the combo box is hidden.
    // Its Ethernet entry stays selected all the same, which PortKind needs.
    m_ui->portCombo->setVisible(serial);
    m_ui->portCombo->setEnabled(serial);
    if (ethernet) {
        const bool local = loopback && IsLoopbackAddress(GetControlText(m_ui->primaryAddressEdit));
        m_ui->loopbackCheck->setChecked(local);
        m_ui->primaryAddressEdit->setEnabled(!local);
    }
}

// Unchecking only unlocks the address box; the loopback address stays in it until the user types
// another.
void NxDlgEditIOUnit::OnLoopback() {
    const bool checked = m_ui->loopbackCheck->isChecked();
    m_ui->primaryAddressEdit->setEnabled(!checked);
    if (checked)
        m_ui->primaryAddressEdit->setText("127.0.0.1");
}

// Needs a successful UpdateData(true) first, since it takes the exchanged members as they are.
// Plain values go into the working unit; those still to be checked or converted go into m_entries.
void NxDlgEditIOUnit::ApplyControlsToUnit(const std::string& name) {
    NxIoUnit& working = *m_entries.working;
    working.SetName(name);
    working.SetDescription(m_strDescription);
    working.SetWatchdogEnabled(m_ui->watchdogCheck->isChecked() ? 1 : 0);
    working.SetWatchdogTimeout(m_fWatchdogTimeout);
    working.SetCommunicationTimeout(m_fCommunicationTimeout);
    // The count is cut to the largest int, so 3000000000 becomes 2147483647 instead of turning
    // negative.
    m_entries.tries = static_cast<int>(std::min<uint32_t>(m_nTries, 0x7FFFFFFF));
    working.SetEnabled(m_ui->enableCheck->isChecked() ? 1 : 0);
    m_entries.type = SelectedType();
    m_entries.ethernetPortText = m_strEthernetPort;
    m_entries.primaryAddress = m_strPrimaryAddress;
    const int serialIndex = m_ui->serialAddressCombo->currentIndex();
    // The entry's index is the address itself; -1 says that the unit has no serial address.
    m_entries.serialAddress = PortKind() == NxLumenPort::kSerialPort ? serialIndex : -1;
    m_entries.serialAddressAvailable =
        serialIndex >= 0 && m_ui->serialAddressCombo->IsItemEnabled(serialIndex);
    // A serial address chosen earlier must not stay with a unit on another kind of port.
    if (PortKind() != NxLumenPort::kSerialPort)
        working.SetAddress(0);
}

// ShowRefusal uses the result without testing it, so a new field needs its control here.
QWidget* NxDlgEditIOUnit::ControlOf(NxIoUnitField field) const {
    switch (field) {
    case NxIoUnitField::name:
        return m_ui->nameEdit;
    case NxIoUnitField::ethernetPort:
        return m_ui->ethernetPortEdit;
    case NxIoUnitField::type:
        return m_ui->typeCombo;
    case NxIoUnitField::address:
        return m_ui->primaryAddressEdit;
    case NxIoUnitField::serialAddress:
        return m_ui->serialAddressCombo;
    case NxIoUnitField::watchdogTimeout:
        return m_ui->watchdogEdit;
    case NxIoUnitField::communicationTimeout:
        return m_ui->secondsPerTryEdit;
    case NxIoUnitField::tries:
        return m_ui->triesEdit;
    }
    return nullptr;
}

// Leads the user to the control that was refused. Text is selected only in edit boxes, as the cast
// gives null for a combo box, and a message id of 0 means no balloon.
void NxDlgEditIOUnit::ShowRefusal(const NxIoUnitRefusal& refusal) {
    QWidget* control = ControlOf(refusal.field);
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && refusal.selectText)
        edit->selectAll();
    if (refusal.beep)
        NxMessageBeep(MB_ICONEXCLAMATION);
    if (refusal.messageId)
        ShowBalloonTextId(control, refusal.messageId);
}

// Runs on the built unit before it is stored. False means the user cancelled, and OnOK then
// returns to the open dialog. Any other answer goes on, but the report is filled only after Yes
// with automatic detection switched on.
bool NxDlgEditIOUnit::RunModuleDetection(NxIoUnit& committed, std::string& report) {
    NxDlgAutoAddModules detection(this, &committed, /*scanMode=*/0);
    const int answer = detection.exec();
    if (answer == NxDlgAutoAddModules::kCancel)
        return false;
    const NxStartupParameters& settings = App()->GetStartupParameters();
    if (answer == NxDlgAutoAddModules::kYes && settings.autoDetectModules)
        report = NxIoUnitEdit::DetectionReport(committed, settings.autoCreateChannels != 0);
    return true;
}

void NxDlgEditIOUnit::SelectInStrategyTree(const NxIoUnit& unit, CStrategyDoc& document) {
    if (NxStrategyTree* tree = document.GetStrategyTree())
        tree->SelectNode(unit.GetTreeItem());
}

void NxDlgEditIOUnit::OnOK() {
    CStrategyDoc* document = Document();
    // Outside configure mode OK closes the dialog like Cancel, without reading or storing
    // anything.
    if (!App() || App()->GetMode() != NxAppCore::modeConfigure || !document) {
        done(QDialog::Rejected);
        return;
    }
    std::string name;
    // The name is read apart from the exchanged members. If either read fails, the dialog stays
    // open and the working unit is not touched by this OK.
    if (!UpdateData(true) || !ReadControlText(m_ui->nameEdit, name))
        return;
    ApplyControlsToUnit(name);
    if (const std::optional<NxIoUnitRefusal> refusal = NxIoUnitEdit::Check(m_entries, *document)) {
        ShowRefusal(*refusal);
        return;
    }
    // Asked only once the entries have passed the check, so the user does not confirm a type
    // change that is then refused.
    if (!NxIoUnitEdit::ConfirmTypeChange(m_entries))
        return;
    std::unique_ptr<NxIoUnit> committed = NxIoUnitEdit::BuildCommittedUnit(m_entries);
    if (!committed)
        return;
    std::string report;
    bool detected = false;
    if (m_entries.addMode) {
        // Only a new unit needs an id, and it has to have one before detection and Store work with
        // it.
        if (!NxIoUnitEdit::AllocateUnitId(*committed))
            return;
        detected = NxIoUnitEdit::OffersModuleDetection(m_entries, *committed);
        if (detected && !RunModuleDetection(*committed, report))
            return;
    }
    // A failed store keeps the dialog open, and m_committed is not set.
    if (!NxIoUnitEdit::Store(m_entries, *committed, *document))
        return;
    // Selected after the store and before the unit is moved into m_committed, which leaves the
    // local pointer null.
    if (detected)
        SelectInStrategyTree(*committed, *document);
    m_committed = std::move(committed);
    // Shown only after the store succeeded, so the report never describes a unit that was not
    // kept.
    if (!report.empty())
        NxMessageBox(report, MB_OK | MB_ICONINFORMATION);
    done(QDialog::Accepted);
}
