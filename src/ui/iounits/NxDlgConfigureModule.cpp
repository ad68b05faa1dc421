/*
 * Picks the module model for one position of an I/O unit and writes it into the unit together with
 * the changes its points need. The unit's definition decides which kinds are offered; the kind,
 * m_nType, decides how the list is filled and to which definition type the raw pointers in its
 * rows are cast back, so it has to be set before the list is filled or read. Selecting a row
 * stores the chosen definition, which enables OK. OnOK first lets CheckPoints refuse or adjust the
 * existing points, then sets the slot, stores the change and, if asked, creates points. Units of
 * the newer family keep their choice in m_pNewer for all kinds, the others in m_pDigital,
 * m_pAnalog or m_pSerial.
 */
#include "ui/iounits/NxDlgConfigureModule.h"

#include "core/MessageService.h"
#include "core/NxItemDataReportList.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxModuleChange.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/iounits/NxModPtPictures.h"
#include "ui_NxDlgConfigureModule.h"

#include <QHeaderView>

namespace words = NxTypeMaskWords;

namespace {

constexpr int kAddCaptionId = 399;
constexpr int kEditCaptionId = 410;
constexpr int kScaledPointsQuestionId = 427;
constexpr int kPointsOutsideId = 428;
constexpr int kSerialModuleTextId = 432;
constexpr int kMixedTextId = 499;
constexpr int kNoteTextId = 3028;
// Indexed by the kind, for the four kinds up to analog output; the mixed and communication texts
// are chosen separately in ChooseInitialType.
constexpr int kKindTextIds[] = {462, 463, 464, 465};
constexpr const char* kNoteTitle = "KORA-ZEL-M10 Information";
constexpr const char* kDefaultFormat = "%1_%2_%3%4";
constexpr const char* kEmptyFormatText = "The Name Format must not be empty!";
constexpr const char* kFormatHelpTitle = "Autocreate Points Format Help";
constexpr const char* kFormatHelp =
    "Autocreated points have their names generated from a name format template.\nThis can be a combination "
    "of characters and optional format codes\nthat get expanded according to the following rules:\n\n%1 = "
    "point type (e.g. 'ai', 'do')\n%2 = I/O unit name\n%3 = module position\n%4 = channel position\n%5 = a "
    "unique identifier\n\nExample: %1_%2_%3%4 would expand to something like di_MyIoUnit_0801\nExample: "
    "%1ABC%5 would expand to something like aoABC473\n";
constexpr int kColumnWidths[] = {125, 60, 350};
constexpr int kNewerModuleImage = 25;
constexpr int kIconSize = 16;
// The digital input module whose points sit on its even channels only.
constexpr int kEvenChannelsOnlyModule = 605;
// The top four bits are 6, so NewerModuleIsOfType counts this id as an analog input.
constexpr int32_t kPowerModuleId = 0x6000002A;
// The older units that take a communication module.
constexpr uint32_t kUnitsWithSerialModules =
    words::kMixed64ChannelUnit | words::kMixed64ChannelCompactUnit | words::kMixed32ChannelUnit |
    words::kMixedCompact64ChannelUnit | words::kMixedExtended64ChannelUnit | words::kMixedEthernetRackUnits |
    words::kMixed64ChannelEthernetBrainUnit | words::kMixed64ChannelWirelessUnit;

// The module list as the definition lists' fill operations see it.
class ModuleRows : public NxItemDataReportList {
public:
    explicit ModuleRows(QTreeWidget& list) : m_list(list) {}
    // The index returned is the one the widget reports for the new row, so later calls for text
    // and data address the row where it really is.
    int InsertItem(int index, const NxLumenString& text) override {
        auto* row = new QTreeWidgetItem({NxCodePage::ToQString(text)});
        m_list.insertTopLevelItem(index, row);
        return m_list.indexOfTopLevelItem(row);
    }
    void SetItemText(int row, int column, const NxLumenString& text) override {
        if (QTreeWidgetItem* item = m_list.topLevelItem(row))
            item->setText(column, NxCodePage::ToQString(text));
    }
    void SetItemData(int row, void* data) override {
        // The definition pointer is kept as an integer in column 0. The row does not own it, and
        // its type is not recorded: readers recover it from the kind and the unit's family.
        if (QTreeWidgetItem* item = m_list.topLevelItem(row))
            item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    }
    NxLumenString GetItemText(int row, int column) const override {
        QTreeWidgetItem* item = m_list.topLevelItem(row);
        // A row outside the list gives an empty text here and a null pointer in GetItemData, so
        // callers may probe an empty list.
        return item ? NxCodePage::FromQString(item->text(column)).value_or("") : NxLumenString();
    }
    void* GetItemData(int row) const override {
        QTreeWidgetItem* item = m_list.topLevelItem(row);
        return item ? reinterpret_cast<void*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    }
    int GetItemCount() const override { return m_list.topLevelItemCount(); }

private:
    QTreeWidget& m_list;
};

// The picture of an older module row by the kind and the definition id; -1 keeps none.
int OlderModuleImage(int type, int id) {
    // Digital pictures come in pairs, inputs first: id 605 gives 0 as an input and 2 as an output,
    // id 705 gives 1 and 3. An analog id outside its newer range still gets a picture, 4 or 5,
    // while a digital id outside all three ranges gets none.
    switch (type) {
    case NxDlgConfigureModule::kDigitalInput:
    case NxDlgConfigureModule::kDigitalOutput: {
        const int offset = type == NxDlgConfigureModule::kDigitalOutput ? 2 : 0;
        if (id >= 600 && id <= 699)
            return offset;
        if (id >= 700 && id <= 799)
            return offset + 1;
        return id >= 5000 && id <= 6999 ? kNewerModuleImage : -1;
    }
    case NxDlgConfigureModule::kAnalogInput:
        return id >= 3000 && id <= 3999 ? kNewerModuleImage : 4;
    case NxDlgConfigureModule::kAnalogOutput:
        return id >= 4000 && id <= 4999 ? kNewerModuleImage : 5;
    case NxDlgConfigureModule::kCommunication:
        return id < 10 ? 23 : kNewerModuleImage;
    default:
        return -1;
    }
}

// Whether a newer-family module of the id is of the kind.
bool NewerModuleIsOfType(uint32_t moduleId, int type) {
    // The first five kinds compare the top four bits of the id; communication tests bit 27
    // instead. The tests can overlap: an id beginning 0x68 passes as analog input and as
    // communication, so the order in which a caller tries the kinds matters.
    switch (type) {
    case NxDlgConfigureModule::kDigitalInput:
        return moduleId >> 28 == 0x5;
    case NxDlgConfigureModule::kDigitalOutput:
        return moduleId >> 28 == 0x9;
    case NxDlgConfigureModule::kAnalogInput:
        return moduleId >> 28 == 0x6;
    case NxDlgConfigureModule::kAnalogOutput:
        return moduleId >> 28 == 0xA;
    case NxDlgConfigureModule::kMixed:
        return moduleId >> 28 == 0xF;
    default:
        return (moduleId & 0x08000000u) != 0;
    }
}

} // namespace

NxDlgConfigureModule::NxDlgConfigureModule(QWidget* parent, int addMode, NxIoUnit* unit, int position)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgConfigureModule>()),
      m_bAddMode(addMode), m_pUnit(unit), m_nPosition(position) {
    m_ui->setupUi(this);
    // Without a unit or definition lists there is no definition to find. The helpers below take a
    // null definition as a type code of 0 and a position mask of 0.
    if (NxDefinitionLists* lists = NxIoAccess::Definitions(); lists && m_pUnit)
        m_pUnitDefinition = lists->m_IoUnits.FindByCode(m_pUnit->GetDefinitionId());
    m_ui->formatInfoButton->SetText("Format information");
    for (int type = kDigitalInput; type <= kCommunication; ++type) {
        Radio(type)->hide();
        // The clicked signal comes from the user only, so the setChecked call in ChooseInitialType
        // does not run OnTypeClicked.
        connect(Radio(type), &QAbstractButton::clicked, this, &NxDlgConfigureModule::OnTypeClicked);
    }
    m_ui->fixedTypeLabel->hide();
    m_ui->noteButton->hide();
    m_ui->moduleList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->moduleList->setIconSize(QSize(NxModPtPictures::kSize, NxModPtPictures::kSize));
    for (int column = 0; column < 3; ++column)
        m_ui->moduleList->setColumnWidth(column, kColumnWidths[column]);
    connect(m_ui->moduleList, &QTreeWidget::currentItemChanged, this, &NxDlgConfigureModule::OnRowSelected);
    // A double click calls OnOK directly and so bypasses the disabled state of the OK button; OnOK
    // tests that state itself.
    connect(m_ui->moduleList, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(m_ui->autoCreateCheck, &QCheckBox::clicked, this, &NxDlgConfigureModule::OnAutoCreateClicked);
    connect(m_ui->noteButton, &QAbstractButton::clicked, this, &NxDlgConfigureModule::OnNote);
    connect(m_ui->formatInfoButton, &QAbstractButton::clicked, this, &NxDlgConfigureModule::OnFormatInfo);
    WireStandardButtons();
}

NxDlgConfigureModule::~NxDlgConfigureModule() = default;

// ---- The unit's type ----

bool NxDlgConfigureModule::HasTypeBits(uint32_t bits) const {
    // The low 32 bits are compared with the bits asked for, but any of bits 32 to 34 makes the
    // answer true whatever was asked. A code of 0x100000000 has an empty low word and still counts
    // as digital, analog, mixed and newer family.
    const uint64_t code = m_pUnitDefinition ? m_pUnitDefinition->GetCode() : 0;
    return (static_cast<uint32_t>(code) & bits) != 0 || ((code >> 32) & 0x7) != 0;
}

bool NxDlgConfigureModule::IsNewerFamily() const {
    return HasTypeBits(words::kModularUnits);
}

uint32_t NxDlgConfigureModule::DigitalPositionMask() const {
    // Bit n stands for module position n. Without a definition the mask is 0, so no position takes
    // digital modules.
    return m_pUnitDefinition ? m_pUnitDefinition->GetFourChannelPositionMask() : 0;
}

QAbstractButton* NxDlgConfigureModule::Radio(int type) const {
    // The array follows the numeric order of the kinds; a change to either has to be made in both.
    // Kinds out of range give null.
    QAbstractButton* radios[] = {m_ui->digitalInputRadio, m_ui->digitalOutputRadio, m_ui->analogInputRadio,
                                 m_ui->analogOutputRadio, m_ui->mixedRadio,         m_ui->communicationRadio};
    return type >= kDigitalInput && type <= kCommunication ? radios[type] : nullptr;
}

bool NxDlgConfigureModule::HasPoints() const {
    return m_pUnit && m_pUnit->CountPointsInModule(m_nPosition) > 0;
}

// ---- Opening ----

void NxDlgConfigureModule::OnInitDialog() {
    const NxIoSlot* slot = m_pUnit ? m_pUnit->GetModuleSlot(m_nPosition) : nullptr;
    // This is set before ChooseInitialType, which looks up the present model by it; -1 means that
    // the position is empty.
    m_nExistingId = slot && !slot->IsEmpty() ? slot->m_nId : -1;
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_bAddMode ? kAddCaptionId : kEditCaptionId)));
    ShowTypeRadios();
    ChooseInitialType();
    // Existing points fix the kind: the label replaces the radios, so the kind can no longer be
    // clicked away from them. This has to follow ShowTypeRadios, which would make the radios
    // visible again.
    if (HasPoints()) {
        m_ui->fixedTypeLabel->show();
        for (int type = kDigitalInput; type <= kCommunication; ++type)
            Radio(type)->hide();
    }
    m_ui->noteButton->SetIconResource(977, kIconSize, false);
    m_ui->formatInfoButton->SetStandardIcon(IDI_QUESTION, kIconSize, true);
    // The list depends on the kind and the definition that ChooseInitialType has just set, and it
    // selects that definition's row.
    FillModuleList();
    m_bInitialised = true;
    // Called directly so that the format controls match the check box before anyone has clicked
    // it.
    OnAutoCreateClicked();
    UpdateLayout();
}

void NxDlgConfigureModule::ShowTypeRadios() {
    // Position 9 tests bit 9, 0x200. The & 31 keeps the shift within the 32-bit word.
    const bool digitalPosition = (DigitalPositionMask() & (1u << (m_nPosition & 31))) != 0;
    const bool newer = IsNewerFamily();
    const bool digital = HasTypeBits(words::kDigitalUnits | words::kMixedUnits) && digitalPosition;
    const bool analog = HasTypeBits(words::kAnalogUnits | words::kMixedUnits);
    // In the newer family only positions 0 to 3 take a communication module; for other units the
    // type bits decide, whatever the position.
    const bool serial = newer ? m_nPosition < 4 : HasTypeBits(kUnitsWithSerialModules);
    const bool shown[] = {digital, digital, analog, analog, newer, serial};
    for (int type = kDigitalInput; type <= kCommunication; ++type)
        Radio(type)->setVisible(shown[type]);
}

void NxDlgConfigureModule::ChooseInitialType() {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    // All four start as null, so at most the one that fits the present module is set below. When
    // all stay null, FillModuleList takes the first row.
    m_pDigital = nullptr;
    m_pAnalog = nullptr;
    m_pSerial = nullptr;
    m_pNewer = nullptr;
    int type = -1;
    if (!m_bAddMode && m_nExistingId != -1 && lists) {
        const NxTypeMask mask = m_pUnit->GetModuleSlot(m_nPosition)->m_Mask;
        if (IsNewerFamily()) {
            // The kind of a newer module is that of its id, which also tells a mixed module
            // (whose mask carries every point kind) from a digital one.
            m_pNewer = lists->m_TLMModules.FindByModuleId(m_nExistingId);
            // The search stops at the first kind that fits. Communication is tried last, so an id
            // that also passes one of the other tests gets that kind.
            for (int candidate = kDigitalInput; candidate <= kCommunication && type < 0; ++candidate)
                if (NewerModuleIsOfType(static_cast<uint32_t>(m_nExistingId), candidate))
                    type = candidate;
        } else if (mask.GetWord(0) & words::kDigitalInputs) {
            m_pDigital = lists->m_DigitalInputs.FindById(m_nExistingId);
            type = kDigitalInput;
        } else if (mask.GetWord(0) & words::kDigitalOutputs) {
            m_pDigital = lists->m_DigitalOutputs.FindById(m_nExistingId);
            type = kDigitalOutput;
        } else if (mask.GetWord(1) & words::kAnalogInput) {
            m_pAnalog = lists->m_AnalogInputs.FindById(m_nExistingId);
            type = kAnalogInput;
        } else if (mask.GetWord(1) & words::kAnalogOutput) {
            m_pAnalog = lists->m_AnalogOutputs.FindById(m_nExistingId);
            type = kAnalogOutput;
        } else if (mask.GetWord(1) & words::kSerialChannel) {
            m_pSerial = lists->m_SerialModules.FindById(m_nExistingId);
            type = kCommunication;
        }
    }
    if (type < 0) {
        // Adding, or a module of no known kind: digital input at a digital position, else
        // analog input, with the model of the slot chosen when the slot holds one.
        type = (DigitalPositionMask() & (1u << (m_nPosition & 31))) ? kDigitalInput : kAnalogInput;
        if (lists && m_nExistingId != -1 && !IsNewerFamily()) {
            if (type == kDigitalInput)
                m_pDigital = lists->m_DigitalInputs.FindById(m_nExistingId);
            else
                m_pAnalog = lists->m_AnalogInputs.FindById(m_nExistingId);
        }
    }
    // The kind is settled here whether or not a model was found; the radio and the label text
    // follow it.
    m_nType = type;
    Radio(type)->setChecked(true);
    const int textId = type <= kAnalogOutput ? kKindTextIds[type]
                       : type == kMixed      ? kMixedTextId
                                             : kSerialModuleTextId;
    m_ui->fixedTypeLabel->setText(NxCodePage::ToQString(NxStrings::Get(textId)));
}

// ---- The module list ----

void NxDlgConfigureModule::FillModuleList() {
    QTreeWidget& list = *m_ui->moduleList;
    // Clearing the list can change the current item, and OnRowSelected would then work on a
    // half-filled list and overwrite the chosen definition. Signals stay blocked until the rows
    // are complete.
    QSignalBlocker blocker(list);
    list.clear();
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    ModuleRows rows(list);
    const uint64_t typeCode = m_pUnitDefinition ? m_pUnitDefinition->GetCode() : 0;
    if (lists && IsNewerFamily()) {
        AddNewerModules();
    } else if (lists && m_pUnitDefinition) {
        // A mixed kind adds no rows here. SetRowImages counts on this, since it takes every row
        // that is neither digital nor analog for a communication module.
        switch (m_nType) {
        case kDigitalInput:
            lists->m_DigitalInputs.FillModuleList(rows, *m_pUnitDefinition, m_nPosition);
            break;
        case kDigitalOutput:
            lists->m_DigitalOutputs.FillModuleList(rows, *m_pUnitDefinition, m_nPosition);
            break;
        case kAnalogInput:
            lists->m_AnalogInputs.FillModuleList(rows, typeCode);
            break;
        case kAnalogOutput:
            lists->m_AnalogOutputs.FillModuleList(rows, typeCode);
            break;
        case kCommunication:
            lists->m_SerialModules.FillModuleList(rows, typeCode);
            break;
        default:
            break;
        }
        SetRowImages();
    }
    m_ui->nameFormatEdit->setText(kDefaultFormat);

    // The chosen definition is matched by address with the rows' data. If it is set but not among
    // the rows, row stays at the first one, and selecting that row makes it the new choice.
    const void* chosen = ChosenDefinition();
    QTreeWidgetItem* row = list.topLevelItem(0);
    if (!chosen && row) {
        ChooseRowDefinition(rows.GetItemData(0));
    } else {
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (rows.GetItemData(i) == chosen) {
                row = list.topLevelItem(i);
                break;
            }
    }
    blocker.unblock();
    if (row) {
        list.setCurrentItem(row);
        list.scrollToItem(row);
    }
    // Called explicitly because an empty list sends no selection signal; the layout, and with it
    // the OK button, still has to be brought up to date.
    OnRowSelected();
}

void NxDlgConfigureModule::AddNewerModules() {
    const NxTLMModuleDefinitionList& modules = NxIoAccess::Definitions()->m_TLMModules;
    const QImage strip = NxModPtPictures::Strip();
    // One icon is made before the loop and shared by all rows, as every newer module has the same
    // picture.
    const QIcon image(QPixmap::fromImage(NxModPtPictures::Picture(strip, kNewerModuleImage)));
    for (size_t i = 0; i < modules.GetCount(); ++i) {
        const NxTLMModuleDefinition* module = modules.GetAt(i);
        if (!module || !NewerModuleIsOfType(static_cast<uint32_t>(module->GetModuleId()), m_nType))
            continue;
        auto* row = new QTreeWidgetItem({NxCodePage::ToQString(module->GetProductNumber()),
                                         QString::number(module->GetNumberOfChannels()),
                                         NxCodePage::ToQString(module->GetDescription())});
        row->setIcon(0, image);
        row->setData(0, kImageRole, kNewerModuleImage);
        // Stored the way ModuleRows::SetItemData does it, so that GetItemData and OnRowSelected
        // can read these rows too.
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(module)));
        m_ui->moduleList->addTopLevelItem(row);
    }
}

void NxDlgConfigureModule::SetRowImages() {
    QTreeWidget& list = *m_ui->moduleList;
    const QImage strip = NxModPtPictures::Strip();
    ModuleRows rows(list);
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        void* data = rows.GetItemData(i);
        int id = 0;
        // The row data is an untyped pointer, so each cast has to match the list that
        // FillModuleList used for this kind. Rows need their data set before this runs.
        if (m_nType <= kDigitalOutput)
            id = static_cast<NxDigitalModuleDefinition*>(data)->GetId();
        else if (m_nType <= kAnalogOutput)
            id = static_cast<NxAnalogModuleDefinition*>(data)->GetId();
        else
            id = static_cast<NxSerialModuleDefinition*>(data)->GetId();
        const int image = OlderModuleImage(m_nType, id);
        if (image < 0)
            continue;
        list.topLevelItem(i)->setIcon(0, QPixmap::fromImage(NxModPtPictures::Picture(strip, image)));
        list.topLevelItem(i)->setData(0, kImageRole, image);
    }
}

const void* NxDlgConfigureModule::ChosenDefinition() const {
    // Returned untyped so that one comparison in FillModuleList serves all definition types. Null
    // means that no model is chosen, which also keeps OK disabled.
    if (IsNewerFamily())
        return m_pNewer;
    if (m_nType <= kDigitalOutput)
        return m_pDigital;
    if (m_nType <= kAnalogOutput)
        return m_pAnalog;
    return m_nType == kCommunication ? static_cast<const void*>(m_pSerial) : nullptr;
}

void NxDlgConfigureModule::ChooseRowDefinition(const void* definition) {
    if (IsNewerFamily()) {
        m_pNewer = static_cast<const NxTLMModuleDefinition*>(definition);
        return;
    }
    // Setting one pointer clears the other two, so a choice made under an earlier kind cannot
    // linger. The casts trust m_nType to describe the rows now in the list.
    m_pDigital =
        m_nType <= kDigitalOutput ? static_cast<const NxDigitalModuleDefinition*>(definition) : nullptr;
    m_pAnalog = m_nType == kAnalogInput || m_nType == kAnalogOutput
                    ? static_cast<const NxAnalogModuleDefinition*>(definition)
                    : nullptr;
    m_pSerial =
        m_nType == kCommunication ? static_cast<const NxSerialModuleDefinition*>(definition) : nullptr;
}

int NxDlgConfigureModule::ChosenDefinitionId() const {
    if (IsNewerFamily())
        return m_pNewer ? m_pNewer->GetModuleId() : -1;
    if (m_nType <= kDigitalOutput)
        return m_pDigital ? m_pDigital->GetId() : -1;
    if (m_nType <= kAnalogOutput)
        return m_pAnalog ? m_pAnalog->GetId() : -1;
    return m_nType == kCommunication && m_pSerial ? m_pSerial->GetId() : -1;
}

int NxDlgConfigureModule::GetSelectedChannelCount() const {
    // No chosen model counts as 0 channels. The older communication and mixed kinds never reach
    // the digital or analog pointers.
    if (IsNewerFamily())
        return m_pNewer ? m_pNewer->GetNumberOfChannels() : 0;
    if (m_nType <= kDigitalOutput)
        return m_pDigital ? m_pDigital->GetChannelCount() : 0;
    if (m_nType <= kAnalogOutput)
        return m_pAnalog ? m_pAnalog->GetChannelCount() : 0;
    return m_nType == kCommunication && m_pSerial ? m_pSerial->GetChannelCount() : 0;
}

// ---- Commands ----

void NxDlgConfigureModule::OnRowSelected() {
    QTreeWidgetItem* row = m_ui->moduleList->currentItem();
    if (row) {
        const void* definition = reinterpret_cast<const void*>(row->data(0, Qt::UserRole).value<quintptr>());
        if (IsNewerFamily()) {
            ChooseRowDefinition(definition);
            // Automatic creation is not offered for mixed modules or for the power module. The box
            // may stay checked while disabled, which is why IsAutoCreateAsked tests both states.
            m_ui->autoCreateCheck->setEnabled(
                !(m_nType == kAnalogInput && m_pNewer && m_pNewer->GetModuleId() == kPowerModuleId) &&
                m_nType != kMixed);
        } else if (m_nType != kMixed) {
            ChooseRowDefinition(definition);
        }
    }
    UpdateLayout();
}

void NxDlgConfigureModule::OnTypeClicked() {
    int type = kDigitalInput;
    for (int candidate = kDigitalInput; candidate <= kCommunication; ++candidate)
        if (Radio(candidate)->isChecked()) {
            type = candidate;
            break;
        }
    // m_pNewer is not cleared: it is not among the rows of a different kind, so FillModuleList
    // falls back to the first row and OnRowSelected replaces it. If the new list is empty, the
    // missing current row keeps OK disabled.
    if (type != m_nType) {
        m_pDigital = nullptr;
        m_pAnalog = nullptr;
        m_pSerial = nullptr;
    }
    m_nType = type;
    // This runs even when the same kind is clicked again, and each refill also puts the default
    // name format back.
    FillModuleList();
    UpdateLayout();
}

void NxDlgConfigureModule::OnAutoCreateClicked() {
    const bool on = m_ui->autoCreateCheck->isChecked();
    m_ui->nameFormatLabel->setEnabled(on);
    m_ui->nameFormatEdit->setEnabled(on);
    m_ui->formatInfoButton->setEnabled(on);
}

void NxDlgConfigureModule::OnNote() {
    ShowBalloonMessage(m_ui->noteButton, NxStrings::Get(kNoteTextId), kNoteTitle, NxBalloonIcon::information);
}

void NxDlgConfigureModule::OnFormatInfo() {
    ShowBalloonMessage(m_ui->formatInfoButton, kFormatHelp, kFormatHelpTitle, NxBalloonIcon::information);
}

void NxDlgConfigureModule::UpdateLayout() {
    // The note needs all of these: the unit type, a position from 8 up and a digital model of at
    // most four channels. For analog and communication kinds m_pDigital is null, so the note stays
    // hidden.
    const bool note = m_pUnit && (m_pUnit->GetTypeMask().GetWord(2) & words::kMixed32ChannelUnit) &&
                      m_nPosition >= 8 && m_pDigital && m_pDigital->GetChannelCount() <= 4;
    m_ui->noteButton->setVisible(note);
    // Points are created only along with a new module, and on older units not for the
    // communication kind.
    const bool autoCreate = m_bAddMode && (IsNewerFamily() || !m_ui->communicationRadio->isChecked());
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->autoCreateCheck), static_cast<QWidget*>(m_ui->nameFormatLabel),
          static_cast<QWidget*>(m_ui->nameFormatEdit), static_cast<QWidget*>(m_ui->formatInfoButton)})
        control->setVisible(autoCreate);
    // Without a chosen model there is nothing to put into the position.
    m_ui->okButton->setEnabled(m_ui->moduleList->currentItem() && ChosenDefinition());
}

bool NxDlgConfigureModule::IsAutoCreateAsked() const {
    // isHidden tells whether the box itself was hidden by UpdateLayout; isVisible would also
    // depend on the dialog being on screen.
    return m_ui->autoCreateCheck->isChecked() && m_ui->autoCreateCheck->isEnabled() &&
           !m_ui->autoCreateCheck->isHidden();
}

NxTypeMask NxDlgConfigureModule::SlotMaskOfType() const {
    switch (m_nType) {
    case kDigitalInput:
        return NxTypeMask(words::kPlainDigitalInput, 0, 0, 0, 0);
    case kDigitalOutput:
        return NxTypeMask(words::kPlainDigitalOutput, 0, 0, 0, 0);
    case kAnalogInput:
        return NxTypeMask(0, words::kAnalogInput, 0, 0, 0);
    case kAnalogOutput:
        return NxTypeMask(0, words::kAnalogOutput, 0, 0, 0);
    case kCommunication:
        return NxTypeMask(0, words::kSerialChannel, 0, 0, 0);
    default:
        // For a mixed kind the slot keeps the mask it has. OnOK does not come here for that kind.
        return m_pUnit->GetModuleSlot(m_nPosition)->m_Mask;
    }
}

bool NxDlgConfigureModule::CheckPoints(std::vector<std::unique_ptr<NxIoPoint>>& changed) {
    // These modules need no work on existing points, so OnOK goes on with an empty list of
    // changes.
    if (IsNewerFamily() || m_nType == kCommunication)
        return true;
    const int channels = GetSelectedChannelCount();
    const int perModule = m_pUnit->GetChannelsPerModule();
    const int first = m_nPosition * perModule;
    const bool evenOnly =
        m_nType == kDigitalInput && m_pDigital && m_pDigital->GetId() == kEvenChannelsOnlyModule;
    auto holdsPoint = [this](int channel) {
        const NxIoSlot* slot = m_pUnit->GetChannelSlot(channel);
        return slot && !slot->IsEmpty();
    };
    // The whole position is checked before any point is fetched. With 4 channels per module,
    // position 2 covers channels 8 to 11; a two-channel model is refused if 10 or 11 holds a
    // point, and the even-only model if 9 or 11 does.
    for (int c = 0; c < perModule; ++c) {
        const int g = first + c;
        if (holdsPoint(g) && ((evenOnly && g % 2 != 0) || c >= channels)) {
            NxMessageBox(kPointsOutsideId, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return false;
    const int chosenId = ChosenDefinitionId();
    // This is the model being replaced, so CheckPoints has to run before OnOK overwrites the slot.
    const int currentId = m_pUnit->GetModuleSlot(m_nPosition)->m_nId;
    const NxTypeMask kind = m_nType <= kDigitalOutput ? NxTypeMask(words::kDigitalInputsOrOutputs, 0, 0, 0, 0)
                                                      : NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
    bool scaled = false;
    for (int g = first; g < first + channels; ++g) {
        if ((evenOnly && g % 2 != 0) || !holdsPoint(g))
            continue;
        std::unique_ptr<NxLumenItem> item;
        database->FindItemById(item, m_pUnit->GetChannelSlot(g)->m_nId, kind, NxScopeStrategy, -1);
        auto* point = dynamic_cast<NxIoPoint*>(item.get());
        // A point that already has the chosen model is left out of the changes, so confirming the
        // same module rewrites no points.
        if (!point || point->GetDefinitionId() == chosenId)
            continue;
        // Moving to the even-only model adds the quadrature counter bit to an input's type, and
        // moving away from it takes the bit off again. Between two other input models the type
        // stays as it is.
        if (m_nType == kDigitalInput) {
            if (chosenId == kEvenChannelsOnlyModule)
                point->SetTypeMask(
                    NxTypeMask(words::kPlainDigitalInput | words::kQuadratureCounter, 0, 0, 0, 0));
            else if (currentId == kEvenChannelsOnlyModule)
                point->SetTypeMask(NxTypeMask(words::kPlainDigitalInput, 0, 0, 0, 0));
        } else if (auto* analog = dynamic_cast<NxAnalogPoint*>(point)) {
            // The scaling is noted before it is cleared, because the question after the loop
            // depends on it. One scaled point is enough, and the user is asked once for all of
            // them.
            scaled = scaled || analog->IsScaled();
            analog->SetScaled(0);
        }
        point->SetDefinitionId(chosenId);
        // Ownership moves from item to the changed list. Without the release both would delete the
        // same point.
        item.release();
        changed.emplace_back(point);
    }
    // The points have been altered by now, but only in memory: if the answer is not yes, OnOK
    // returns and its list drops them unstored.
    return !scaled || NxMessageBox(kScaledPointsQuestionId, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void NxDlgConfigureModule::OnOK() {
    // The button is enabled only with a current row and a chosen definition, so the chosen pointer
    // is not null further down.
    if (!m_pUnit || !m_ui->okButton->isEnabled())
        return;
    const bool autoCreate = IsAutoCreateAsked();
    const std::string format = NxCodePage::FromQString(m_ui->nameFormatEdit->text()).value_or("");
    if (autoCreate && format.empty()) {
        m_ui->nameFormatEdit->setFocus();
        NxMessageBox(kEmptyFormatText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Every point is checked and every question asked before anything is written.
    std::vector<std::unique_ptr<NxIoPoint>> changed;
    if (!CheckPoints(changed)) {
        m_ui->moduleList->setFocus();
        return;
    }
    // A newer module normally brings its own type mask. When points are to be created, the slot
    // gets the plain mask of the kind instead, still with the model's id. Mixed modules always
    // take the first branch, since automatic creation is disabled for them.
    if (IsNewerFamily() && !autoCreate)
        m_pUnit->SetModuleSlot(m_nPosition, m_pNewer->GetTypeMask(), m_pNewer->GetModuleId());
    else if (m_nType != kMixed)
        m_pUnit->SetModuleSlot(m_nPosition, SlotMaskOfType(), ChosenDefinitionId());
    // The unit and its altered points are handed over together. If storing fails the dialog stays
    // open and no points are created.
    if (!StoreModuleChange(*m_pUnit, changed))
        return;
    // Creation comes last, so new points are made only for a module that has been stored.
    if (autoCreate)
        m_pUnit->AutoCreatePoints(m_nPosition, format);
    done(QDialog::Accepted);
}
