/*
 * Edits how a variable or table is made public: whether it can be written, and which part is
 * meant, such as the whole, a range, one element or one bit. The owner's kind decides the choices
 * offered, and the same setting number means different things for variables and tables, so the
 * code tests the kind along with the number. Opening the dialog and choosing a representation both
 * run ShowControls, EnableControls and ArrangeControls, which work from the check box and the
 * list. OnOK checks the numbers in a working copy and writes the record once they pass.
 */
#include "ui/variables/NxDlgEditPublicAccess.h"

#include "core/NxTypeMaskWords.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxVariableEdit.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui_NxDlgEditPublicAccess.h"

using namespace NxTypeMaskWords;

namespace {

constexpr uint32_t kIntegerVariables = kInteger32Variable | kInteger64Variable;
constexpr uint32_t kTables = kInteger32Table | kFloatTable | kStringTable | kInteger64Table;
constexpr uint32_t kMessageBeepWarning = 0x30;

// The kind text of the owner (the kinds' own string-table texts).
int KindTextId(uint32_t kind) {
    // Compares the whole value, so a kind with more than one bit set gives 0, for which
    // OnInitDialog shows an empty label.
    switch (kind) {
    case kInteger32Variable:
        return 906;
    case kInteger64Variable:
        return 914;
    case kInteger32Table:
        return 903;
    case kInteger64Table:
        return 915;
    case kFloatTable:
        return 904;
    case kStringTable:
        return 905;
    default:
        return 0;
    }
}

} // namespace

// The none bit is tested first and wins over representation bits beside it. A kind with neither
// keeps the two check boxes but not the representation frame.
NxDlgEditPublicAccess::Group NxDlgEditPublicAccess::GroupOf(uint32_t ownerKind) {
    if (ownerKind & NxPublicAccessKinds::kNone)
        return Group::none;
    if (ownerKind & NxTypeMaskWords::kPublicAccessKinds)
        return Group::representations;
    return Group::flagsOnly;
}

// Pairs each text with its setting number, which has a meaning just together with the kind: 2 is
// one bit of an integer variable but one element of a table. A 64-bit variable offers 0 and 2
// without a 1, so a row number must not be taken for the setting.
std::vector<std::pair<std::string, uint32_t>> NxDlgEditPublicAccess::RepresentAsEntries(uint32_t ownerKind) {
    if (ownerKind == kInteger32Variable)
        return {{"Integer 32", 0}, {"Boolean", 1}, {"One Bit", 2}};
    if (ownerKind == kInteger64Variable)
        return {{"Integer 64", 0}, {"One Bit", 2}};
    if (!(ownerKind & kTables))
        return {};
    std::vector<std::pair<std::string, uint32_t>> entries = {
        {"All Elements", 0}, {"Range of Elements", 1}, {"One Element", 2}};
    // Single bits are offered for integer tables alone, and the bit limit in OnOK counts on this.
    if (!(ownerKind & (kStringTable | kFloatTable)))
        entries.emplace_back("One Bit of One Element", 3);
    return entries;
}

// The record is not written before OnOK succeeds, so leaving the dialog another way keeps it as it
// was.
NxDlgEditPublicAccess::NxDlgEditPublicAccess(QWidget* parent, int addMode, uint32_t ownerKind,
                                             uint32_t tableLength, const NxLumenString& ownerName,
                                             NxPublicAccessRepresentation& record)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEditPublicAccess>()),
      m_bAddMode(addMode), m_dwOwnerKind(ownerKind), m_dwTableLength(tableLength), m_strOwnerName(ownerName),
      m_record(record) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->makePublicCheck, &QCheckBox::clicked, this, &NxDlgEditPublicAccess::OnMakePublic);
    // Qt emits activated for the user's choices and not when code fills the list, so OnInitDialog
    // has to bring the controls into line itself.
    connect(m_ui->representAsCombo, &QComboBox::activated, this,
            &NxDlgEditPublicAccess::OnRepresentAsChanged);
}

NxDlgEditPublicAccess::~NxDlgEditPublicAccess() = default;

bool NxDlgEditPublicAccess::IsIntegerVariable() const {
    return (m_dwOwnerKind & kIntegerVariables) != 0;
}

// Integer variables are ruled out first, so this and IsIntegerVariable cannot both be true.
bool NxDlgEditPublicAccess::IsTable() const {
    return !IsIntegerVariable() && (m_dwOwnerKind & kTables) != 0;
}

uint32_t NxDlgEditPublicAccess::SelectedSetting() const {
    // An empty list has no current data and counts as setting 0, so kinds without choices need no
    // special case.
    const QVariant data = m_ui->representAsCombo->currentData();
    return data.isValid() ? data.toUInt() : 0;
}

void NxDlgEditPublicAccess::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(m_bAddMode ? "Add Public Access Attribute Representation"
                              : "Edit Public Access Attribute Representation");
    m_ui->nameEdit->setText(NxCodePage::ToQString(m_strOwnerName));
    const int kindText = KindTextId(m_dwOwnerKind);
    m_ui->kindLabel->setText(kindText ? NxCodePage::ToQString(NxStrings::Get(kindText)) : QString());
    // An existing record fills just the numbers its setting uses: a table's One Element shows the
    // index but neither the end index nor the bit position.
    if (!m_bAddMode) {
        m_ui->makePublicCheck->setChecked(true);
        m_ui->allowWriteCheck->setChecked(m_record.m_bWriteCapability != 0);
        const uint32_t setting = m_record.m_dwRepresentAsSetting;
        const auto number = [](uint32_t value) { return NxCodePage::ToQString(NxFormat("%d", value)); };
        if (IsTable()) {
            if (setting >= 1 && setting <= 3)
                m_ui->indexEdit->setText(number(m_record.m_dwStartIndex));
            if (setting == 1)
                m_ui->endIndexEdit->setText(number(m_record.m_dwEndIndex));
            if (setting == 3)
                m_ui->bitPositionEdit->setText(number(m_record.m_dwBitPosition));
        } else if (IsIntegerVariable() && setting == 2) {
            m_ui->bitPositionEdit->setText(number(m_record.m_dwBitPosition));
        }
    }
    // Has to come before the three calls below, as they depend on the setting selected in this
    // list.
    FillRepresentAsCombo(m_record.m_dwRepresentAsSetting);
    ShowControls();
    EnableControls();
    ArrangeControls();
}

void NxDlgEditPublicAccess::FillRepresentAsCombo(uint32_t setting) {
    QComboBox* combo = m_ui->representAsCombo;
    combo->clear();
    for (const auto& [text, value] : RepresentAsEntries(m_dwOwnerKind))
        combo->addItem(NxCodePage::ToQString(text), value);
    // A setting the kind does not offer, such as 3 for a float table, falls back to the first row;
    // with no rows the index is -1.
    const int index = combo->findData(setting);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() ? 0 : -1));
}

void NxDlgEditPublicAccess::OnMakePublic() {
    EnableControls();
}

void NxDlgEditPublicAccess::OnRepresentAsChanged() {
    ShowControls();
    EnableControls();
    ArrangeControls();
}

void NxDlgEditPublicAccess::ShowControls() {
    const Group group = GroupOf(m_dwOwnerKind);
    m_ui->makePublicCheck->setVisible(group != Group::none);
    m_ui->allowWriteCheck->setVisible(group != Group::none);
    m_ui->representationFrame->setVisible(group == Group::representations);
    const uint32_t setting = SelectedSetting();
    const bool table = IsTable();
    const bool variableBit = IsIntegerVariable() && setting == 2;
    const bool range = table && setting == 1;
    // A range's start and a single element's index share one edit field, so the field shows for
    // settings 1 to 3 and just the label beside it changes.
    const bool element = table && (setting == 2 || setting == 3);
    m_ui->startIndexLabel->setVisible(range);
    m_ui->tableIndexLabel->setVisible(element);
    m_ui->indexEdit->setVisible(range || element);
    m_ui->endIndexLabel->setVisible(range);
    m_ui->endIndexEdit->setVisible(range);
    m_ui->bitPositionLabel->setVisible(variableBit || (table && setting == 3));
    m_ui->bitPositionEdit->setVisible(variableBit || (table && setting == 3));
}

void NxDlgEditPublicAccess::EnableControls() {
    // OK follows this check box, so nothing can be confirmed while it is cleared. The
    // representation fields also need a kind that has representations.
    const bool on = m_ui->makePublicCheck->isChecked();
    const bool fields = on && GroupOf(m_dwOwnerKind) == Group::representations;
    m_ui->allowWriteCheck->setEnabled(on);
    m_ui->okButton->setEnabled(on);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->representAsLabel), static_cast<QWidget*>(m_ui->representAsCombo),
          static_cast<QWidget*>(m_ui->startIndexLabel), static_cast<QWidget*>(m_ui->tableIndexLabel),
          static_cast<QWidget*>(m_ui->indexEdit), static_cast<QWidget*>(m_ui->endIndexLabel),
          static_cast<QWidget*>(m_ui->endIndexEdit), static_cast<QWidget*>(m_ui->bitPositionLabel),
          static_cast<QWidget*>(m_ui->bitPositionEdit)})
        control->setEnabled(fields);
}

void NxDlgEditPublicAccess::ArrangeControls() {
    if (GroupOf(m_dwOwnerKind) == Group::none)
        return;
    // An integer variable's bit takes the first row; a table's the second, beside nothing.
    const int bitRow = IsIntegerVariable() && SelectedSetting() == 2 ? 1 : 2;
    m_ui->frameLayout->addWidget(m_ui->bitPositionLabel, bitRow, 0);
    m_ui->frameLayout->addWidget(m_ui->bitPositionEdit, bitRow, 1);
    // The frame and the dialog take the height of what shows (hidden rows take no room).
    m_ui->frameLayout->activate();
    // adjustSize works from the layouts' size hints, so these are renewed first, the inner frame's
    // before the dialog's.
    layout()->activate();
    adjustSize();
}

void NxDlgEditPublicAccess::OnOK() {
    // The work is done on a copy, so a refused field returns with m_record unchanged and the
    // dialog still open.
    NxPublicAccessRepresentation working(m_record);
    working.m_bWriteCapability = m_ui->allowWriteCheck->isChecked() ? 1 : 0;
    // Clearing these keeps numbers of an earlier setting from staying behind: a range of 2 to 5
    // changed to the single element 3 is stored with start 3 and end 0.
    working.m_dwBitPosition = 0;
    working.m_dwStartIndex = 0;
    working.m_dwEndIndex = 0;
    working.m_dwRepresentAsSetting = SelectedSetting();
    const uint32_t setting = working.m_dwRepresentAsSetting;
    // The highest index accepted, 9 for a length of 10. A length of 0 is caught because the
    // unsigned subtraction would wrap round to the largest value.
    const uint32_t last = m_dwTableLength ? m_dwTableLength - 1 : 0;
    // A failed field beeps and takes the focus; a range whose low end lies above its high end
    // (a start index at the table's last element) accepts no value.
    const auto read = [](uint32_t* value, QWidget* field, const char* name, uint32_t low, uint32_t high) {
        if (ValidateUnsignedEntry(value, field, name, low, high))
            return true;
        NxMessageBeep(kMessageBeepWarning);
        field->setFocus();
        return false;
    };
    if (GroupOf(m_dwOwnerKind) == Group::representations) {
        if (IsIntegerVariable() && setting == 2) {
            // Bits count from 0, so a 32-bit value ends at 31 and a 64-bit one at 63.
            const uint32_t highBit = m_dwOwnerKind == kInteger32Variable ? 31 : 63;
            if (!read(&working.m_dwBitPosition, m_ui->bitPositionEdit, "Bit Position", 0, highBit))
                return;
        } else if (IsTable() && setting == 1) {
            // The start is read first because the end must lie above it: with 10 elements and a
            // start of 4, the end may be 5 to 9.
            if (!read(&working.m_dwStartIndex, m_ui->indexEdit, "Start Index", 0, last) ||
                !read(&working.m_dwEndIndex, m_ui->endIndexEdit, "End Index", working.m_dwStartIndex + 1,
                      last))
                return;
        } else if (IsTable() && setting == 2) {
            if (!read(&working.m_dwStartIndex, m_ui->indexEdit, "Table Index", 0, last))
                return;
        } else if (IsTable() && setting == 3) {
            // Float and string tables do not offer setting 3, so a table here that is not the
            // 32-bit integer one has 64-bit elements.
            const uint32_t highBit = m_dwOwnerKind == kInteger32Table ? 31 : 63;
            if (!read(&working.m_dwStartIndex, m_ui->indexEdit, "Table Index", 0, last) ||
                !read(&working.m_dwBitPosition, m_ui->bitPositionEdit, "Bit Position", 0, highBit))
                return;
        }
    }
    // Reached when the checks that apply have passed. An owner with flags alone skips them and
    // stores zero for both indexes and the bit position.
    m_record.CopyFrom(working);
    QDialog::accept();
}
