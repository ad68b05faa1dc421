/*
 * Edits one serial channel: shows its stored fields, offers the channel types accepted at its
 * place in the module, and submits the result to the strategy database. OnInitDialog loads the
 * name and description and then fills the type list; after that OnTypeChanged keeps
 * m_nChosenTypeId in step with the combo box. OnOK builds a separate candidate from the fields, so
 * input refused for a missing name or type never reaches the apply step. On success m_nChannelId
 * takes the id from the edit record before the dialog closes, which is how the caller learns the
 * id of an added channel.
 */
#include "ui/points/NxDlgEditSerialChannel.h"

#include "application/NxLumenApp.h"
#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPointEdit.h"
#include "io/NxIoUnit.h"
#include "items/NxSerialChannel.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxUiHelpers.h"
#include "ui/points/NxPointEditorSupport.h"
#include "ui_NxDlgEditSerialChannel.h"

namespace {

constexpr int kPlaceNameId = 435;
constexpr int kAddCaptionId = 436;
constexpr int kEditCaptionId = 437;
constexpr int kNoNameId = 438;
constexpr int kNameUsedId = 433;
constexpr int kNameReservedId = 434;
constexpr int kNameInvalidId = 449;
// No channel type chosen (no listed type matched the channel's): OK is refused with this text.
constexpr const char* kNoTypeText = "Please select a channel type.";

NxLumenApp* App() {
    return NxGetApp();
}

// Looks the channel up by id and kind and hands ownership to the caller. Callers test for null,
// since the id may match no stored serial channel.
std::unique_ptr<NxSerialChannel> FindChannel(int id) {
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(id, NxSerialChannel::Kind());
    return NxOwnedAs<NxSerialChannel>(std::move(item));
}

} // namespace

NxDlgEditSerialChannel::NxDlgEditSerialChannel(QWidget* parent, int addMode, int unitId, int channel,
                                               int channelId, int moduleId)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEditSerialChannel>()),
      m_bAddMode(addMode), m_nUnitId(unitId), m_nChannel(channel), m_nChannelId(channelId),
      m_nModuleId(moduleId) {
    m_ui->setupUi(this);
    WireStandardButtons();
    // Connected before the list is filled, so filling it can already call OnTypeChanged. That is
    // harmless because the slot reads nothing but the combo box.
    connect(m_ui->typeCombo, &QComboBox::currentIndexChanged, this, &NxDlgEditSerialChannel::OnTypeChanged);
}

NxDlgEditSerialChannel::~NxDlgEditSerialChannel() = default;

void NxDlgEditSerialChannel::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    setWindowTitle(NxCodePage::ToQString(NxStrings::Get(m_bAddMode ? kAddCaptionId : kEditCaptionId)));
    RestoreWindowPosition(NxStrings::Get(kPlaceNameId), false);
    if (!m_bAddMode) {
        std::unique_ptr<NxSerialChannel> stored = FindChannel(m_nChannelId);
        // The stored channel could not be found: the type list is not filled and m_nChosenTypeId
        // keeps its initial -1.
        if (!stored)
            return;
        m_ui->nameEdit->setText(NxCodePage::ToQString(stored->GetName()));
        m_ui->descriptionEdit->setText(NxCodePage::ToQString(stored->GetDescription()));
    }
    FillChannelTypes();
    m_bInitialised = true;
    // Online the fields can be read but not changed. This goes with OnOK, which stores nothing
    // outside configure mode.
    if (App() && App()->GetMode() == NxAppCore::modeOnline) {
        m_LockedControls = {kNameId, kDescriptionId, kTypeId};
        DisableLockedControls();
    }
}

void NxDlgEditSerialChannel::OnDestroy() {
    SaveWindowPosition(NxStrings::Get(kPlaceNameId));
}

void NxDlgEditSerialChannel::FillChannelTypes() {
    QComboBox& combo = *m_ui->typeCombo;
    combo.clear();
    // Reset before the early return below, so a missing unit or module definition leaves no type
    // chosen and FillChannelFromDialog refuses the input.
    m_nChosenTypeId = -1;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(m_nUnitId);
    const NxTLMModuleDefinition* module = lists ? lists->m_TLMModules.FindByModuleId(m_nModuleId) : nullptr;
    if (!unit || !module)
        return;
    // Allowed types belong to a place within the module, so the unit-wide channel number is
    // converted first.
    const int place = unit->GetChannelInModule(m_nChannel);
    // The module's default type is the preselection for a new channel. In edit mode the stored
    // type replaces it when the channel is found.
    int current = module->GetChannelSlots().GetDefaultChannelTypeId(place);
    if (!m_bAddMode)
        if (std::unique_ptr<NxSerialChannel> stored = FindChannel(m_nChannelId))
            current = stored->GetDefinitionId();
    int selected = -1;
    if (const NxTLMChannelTypeList* types = module->GetChannelSlots().GetChannelTypes(place)) {
        for (const auto& type : *types) {
            if (!type)
                continue;
            combo.addItem(NxCodePage::ToQString(module->GetProductNumber() + ": " + type->GetName()),
                          type->GetTypeId());
            if (type->GetTypeId() == current && selected < 0)
                selected = combo.count() - 1;
        }
    }
    // Qt makes the first item added to an empty combo box current. Setting the index even when it
    // is -1 undoes that, so a stored type the module does not list shows as no choice instead of
    // as the first type.
    combo.setCurrentIndex(selected);
    // setCurrentIndex sends no signal when the index does not change, so the chosen id is
    // refreshed explicitly.
    OnTypeChanged();
    FitComboDropWidth(&combo);
}

void NxDlgEditSerialChannel::OnTypeChanged() {
    const int index = m_ui->typeCombo->currentIndex();
    m_nChosenTypeId = index >= 0 ? m_ui->typeCombo->itemData(index).toInt() : -1;
}

// Fills the channel step by step and may return false with it half filled, so the caller must drop
// it in that case. The name is checked before the type, so one balloon appears at a time.
bool NxDlgEditSerialChannel::FillChannelFromDialog(NxSerialChannel& channel) {
    channel.SetOwningUnitId(m_nUnitId);
    channel.SetDefinitionId(m_nChosenTypeId);
    channel.SetChannel(m_nChannel);
    const std::string name = NxCodePage::FromQString(m_ui->nameEdit->text()).value_or("");
    if (name.empty()) {
        ShowBalloonTextId(m_ui->nameEdit, kNoNameId);
        m_ui->nameEdit->setFocus();
        return false;
    }
    if (m_nChosenTypeId < 0) {
        ShowBalloonText(m_ui->typeCombo, kNoTypeText);
        m_ui->typeCombo->setFocus();
        return false;
    }
    channel.SetName(name);
    channel.SetId(m_nChannelId);
    const std::string description = NxCodePage::FromQString(m_ui->descriptionEdit->text()).value_or("");
    // An empty description is stored as a single blank. When that blank is loaded and saved again
    // it stays one blank, so it does not count as a change.
    channel.SetDescription(description.empty() ? " " : description);
    channel.SetTypeMask(NxSerialChannel::Kind());
    return true;
}

bool NxDlgEditSerialChannel::RefuseName(int stringId) {
    ShowBalloonTextId(m_ui->nameEdit, stringId);
    m_ui->nameEdit->selectAll();
    m_ui->nameEdit->setFocus();
    return false;
}

void NxDlgEditSerialChannel::OnOK() {
    // Outside configure mode, or without an application object, OK acts as Cancel.
    if (!App() || App()->GetMode() != NxAppCore::modeConfigure) {
        reject();
        return;
    }
    NxSerialChannel candidate;
    if (!FillChannelFromDialog(candidate))
        return;
    // The first member is 1 for adding and 0 for editing. The id member is read back below once
    // the edit has been applied.
    NxIoPointEdit edit{m_bAddMode ? 1 : 0, m_nChannelId};
    const NxItemApplyResult result = ApplySerialChannelEdit(edit, candidate);
    // Zero means the name was not the reason for a refusal. The three text ids go by position:
    // invalid, used, reserved.
    if (const int message =
            NxUnitItemCommit::NameRefusalMessage(result, {kNameInvalidId, kNameUsedId, kNameReservedId}))
        return void(RefuseName(message));
    // Some results other than a name refusal also keep the editor open, and then m_nChannelId must
    // stay unchanged.
    if (!NxUnitItemCommit::ClosesEditor(result))
        return;
    m_nChannelId = edit.m_nItemId;
    done(QDialog::Accepted);
}
