// OK of the digital point editor: the point built from the controls, the two-channel rule of
// the older module types, the name checks, and the point stored (with its unit's channel slot
// when edited) or written into the caller's working point.

#include "core/NxTypeMaskWords.h"
#include "ui/points/NxDlgEditDigitalPoint.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoPointEdit.h"
#include "io/NxIoUnit.h"
#include "io/NxPointConfigurations.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxCodePage.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxSortedItemLists.h"
#include "ui_NxDlgEditDigitalPoint.h"

namespace words = NxTypeMaskWords;

namespace {

constexpr int kNameInvalidId = 449;
constexpr int kNameUsedId = 555;
constexpr int kTwoChannelsId = 558;
constexpr int kNoNameId = 559;
constexpr int kNameReservedId = 2923;
// OK without a channel type: refused with this balloon at the list.
constexpr const char* kNoChannelTypeText = "Please select a channel type.";

// A unit type of the remote family: its word-4 kind in the high half of the type code.
constexpr uint64_t RemoteUnitType(uint32_t word4) {
    // The value is widened before the shift, since shifting a 32-bit value by 32 is undefined. A
    // word of 0x10 becomes 0x1000000000, clear of the unit types held in the low half.
    return uint64_t{word4} << 32;
}

// The unit families whose points carry the selected feature's bits.
constexpr uint64_t kFeatureFamilies[] = {words::kDigitalRackUnit,
                                         words::kDigitalMultifunctionUnit,
                                         words::kMixed64ChannelUnit,
                                         words::kMixed64ChannelCompactUnit,
                                         words::kMixed64ChannelSerialUnit,
                                         words::kMixed64ChannelPidUnit,
                                         words::kDigitalFourAddressUnit,
                                         words::kDigitalMultifunctionEthernetUnit,
                                         words::kDigital64ChannelEthernetUnit,
                                         words::kMixedEthernetRackUnit,
                                         words::kDigital64ChannelEthernetRackUnit,
                                         words::kMixedCompactEthernetRackUnit,
                                         words::kMixed64ChannelEthernetBrainUnit,
                                         words::kMixed64ChannelWirelessUnit,
                                         words::kDigitalQuadRackUnit,
                                         words::kModularUnit,
                                         words::kModularExpansionUnit,
                                         words::kMixed32ChannelUnit,
                                         words::kMixedCompact64ChannelUnit,
                                         words::kMixedExtended64ChannelUnit,
                                         RemoteUnitType(words::kRemoteMixedUnit),
                                         RemoteUnitType(words::kRemoteExpandedMixedUnit),
                                         RemoteUnitType(words::kRemoteAnalogInputUnit)};

} // namespace

// A two-channel type needs an even channel and the one after it: channel 6 also takes 7, while
// channel 7 is refused. The next channel is free if it has no slot or its slot id is -1; when
// editing, it may also hold this very point. A unit that cannot be fetched counts as a refusal.
bool NxDlgEditDigitalPoint::CheckTwoChannelRule() const {
    if (m_nChannel % 2 != 0)
        return false;
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    if (!unit)
        return false;
    const NxIoSlot* partner = unit->GetChannelSlot(m_nChannel + 1);
    return !(partner && partner->m_nId != -1 && (m_bAddMode || partner->m_nId != m_nPointId));
}

// Writes the controls into target and returns false as soon as something is refused. Fields set
// before that point stay changed, so OnOK tries it on a scratch point first. Whatever is not set
// here keeps the value target came with.
bool NxDlgEditDigitalPoint::BuildPoint(NxDigitalPoint& target) {
    std::unique_ptr<NxIoUnit> unit = FetchUnit();
    target.SetOwningUnitId(m_nUnitId);
    if (m_Unit.IsNewerUnit() || m_Unit.IsRemoteUnit()) {
        if (!m_pChannelType) {
            ShowBalloonText(m_ui->channelTypeCombo, kNoChannelTypeText);
            return false;
        }
        target.SetDefinitionId(m_pChannelType->GetTypeId());
    } else {
        if (!m_pModuleType) {
            ShowBalloonText(m_ui->channelTypeCombo, kNoChannelTypeText);
            return false;
        }
        target.SetDefinitionId(m_pModuleType->GetId());
        // Only the older module types are checked for a second channel; the branch for newer and
        // remote units has no such test.
        if (m_pModuleType->GetChannelCount() == 2 && !CheckTwoChannelRule()) {
            NxMessageBox(kTwoChannelsId, MB_OK);
            return false;
        }
    }
    target.SetChannel(m_nChannel);
    if (RefuseEmptyName(kNoNameId))
        return false;
    target.SetName(m_strName);
    target.SetId(m_nPointId);
    // An empty description is stored as a single space.
    target.SetDescription(m_strDescription.empty() ? " " : m_strDescription);
    uint32_t w0 =
        m_ui->directionCombo->currentIndex() > 0 ? words::kPlainDigitalOutput : words::kPlainDigitalInput;
    // Compares the whole feature mask, so just these two unit kinds skip the feature. Their points
    // carry the plain direction bit alone, whatever the feature list shows.
    if (m_Unit.featureMask == words::kDigitalRemoteSimpleUnit ||
        m_Unit.featureMask == words::kDigitalRemoteSimplePairedUnit) {
        // These units take no feature bits.
    } else if (std::find(std::begin(kFeatureFamilies), std::end(kFeatureFamilies), m_Unit.featureMask) !=
               std::end(kFeatureFamilies)) {
        // The feature's bits are added to the plain direction bit, which FindFeatureForMask later
        // needs to tell the direction. No selection means a plain point.
        const int index = m_ui->featureCombo->currentIndex();
        const auto* feature = index >= 0 ? static_cast<const NxDigitalFeatureDefinition*>(
                                               NxComboItemList::DataOf(*m_ui->featureCombo, index))
                                         : nullptr;
        if (feature)
            w0 |= feature->GetTypeMask().GetWord(0);
    } else {
        // A unit family outside kFeatureFamilies ends OK without a message, so a new family has to
        // be entered in that table before its points can be built.
        return false;
    }
    // Replaces the whole mask, so feature bits of an edited point do not outlive a change of
    // feature.
    target.SetTypeMask(NxTypeMask(w0, 0, 0, 0, 0));
    // While the row is hidden, target keeps its earlier period.
    if (m_bPeriodShown)
        target.SetPeriod(m_fPeriod);
    CopyRowsTo(target);
    // No gives 0, meaning no default; Yes gives the combo's data, 1 for off or 2 for on.
    target.SetDefaultState(
        m_ui->defaultNoRadio->isChecked() ? 0 : m_ui->defaultStateCombo->currentData().toInt());
    target.SetWatchdogEnabled(m_ui->watchdogYesRadio->isChecked());
    // The state is stored even when the watchdog is disabled, because the hidden combo still has a
    // current entry.
    target.SetWatchdogState(m_ui->watchdogStateCombo->currentData().toInt());
    return true;
}

void NxDlgEditDigitalPoint::OnOK() {
    if (!ReadyForOk())
        return;
    // An edited point is built over its own copy: what the dialog does not show keeps its value.
    std::unique_ptr<NxDigitalPoint> existing = m_bAddMode ? nullptr : FetchPoint();
    NxDigitalPoint built = existing ? *existing : NxDigitalPoint();
    // After a refusal the dialog stays open, and neither the database nor the caller's point has
    // been changed.
    if (!BuildPoint(built))
        return;
    if (m_pWorkingPoint) {
        // The caller stores its point: nothing is checked or written here.
        if (!existing || CompareDigitalPoints(*existing, built) != NxItemChange::unchanged)
            BuildPoint(*m_pWorkingPoint);
        done(QDialog::Accepted);
        return;
    }
    // The flag is 1 for a new point and 0 for an edited one.
    NxIoPointEdit edit{m_bAddMode ? 1 : 0, m_nPointId};
    const NxItemApplyResult result = ApplyDigitalPointEdit(edit, built);
    // The message ids are matched by position: invalid name, name in use, reserved word.
    CloseWhenApplied(result, edit, {kNameInvalidId, kNameUsedId, kNameReservedId});
}
