// The I/O unit's slot maintenance: attaching and detaching the items on its channels, the
// repair of its module slots and the widening of the 64-channel legacy racks.

#include "io/NxIoUnit.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDigitalModuleDefinition.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxModuleCodes.h"
#include "items/NxChannelItem.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

namespace {

constexpr uint32_t kAnalogPointKinds = kAnalogInput | kAnalogOutput;
constexpr uint32_t kDigitalPointKinds = kDigitalInputs | kDigitalOutputs;

bool IsDigital(const NxTypeMask& mask) {
    return (mask.GetWord(0) & kDigitalPointKinds) != 0;
}

// Channels pair up as even and following odd: 4 gives 5, and 5 gives 4.
int PartnerChannel(int channel) {
    return channel % 2 ? channel - 1 : channel + 1;
}

} // namespace

// Puts the item on the channel and counts one reference; a channel without a slot gives 0 and
// changes nothing. The module slot is filled only while it is empty, so the first item on a module
// sets its kind and code.
int NxIoUnit::SetModuleAt(NxTypeMask mask, int itemId, int channel, int moduleCode) {
    NxIoSlot* slot = ChannelSlot(channel);
    if (!slot)
        return 0;
    slot->Set(mask, itemId);
    AddReference(-1);
    if (NxIoSlot* module = ModuleSlot(GetModuleOfChannel(channel)); module && module->IsEmpty())
        module->Set(mask, moduleCode);
    return 1;
}

int NxIoUnit::AttachPoint(NxTypeMask mask, int itemId, int channel, int moduleCode) {
    if (!SetModuleAt(mask, itemId, channel, moduleCode))
        return 0;
    // The channel is already set here, so these exits still answer 1. What follows concerns
    // digital points on older units alone, whose module may span two channels.
    if (GetModuleOfChannel(channel) == -1 || IsNewerOrRemote(m_TypeMask) || !IsDigital(mask))
        return 1;
    const NxDigitalModuleDefinition* definition = FindDigitalModule(mask, moduleCode);
    if (!definition)
        return 1;
    if (definition->GetChannelCount() == 2) {
        // A two-channel module of an older unit takes the next channel too.
        if (!IsModuleBased(m_TypeMask))
            if (NxIoSlot* next = ChannelSlot(channel + 1))
                next->Set(mask, itemId);
        return 1;
    }
    // The item no longer spans two channels: the partner that still names it is freed.
    if (NxIoSlot* partner = ChannelSlot(PartnerChannel(channel)); partner && partner->m_nId == itemId)
        partner->Clear();
    return 1;
}

int NxIoUnit::DetachPoint(NxTypeMask mask, int channel, int moduleCode) {
    NxIoSlot* slot = ChannelSlot(channel);
    if (!slot)
        return 0;
    slot->Clear();
    // Balances the AddReference in SetModuleAt.
    RemoveReference(-1);
    // On these units the module slot has the channel's own number. On module-based units it is
    // kept, because other channels of the module can share it.
    if (!IsModuleBased(m_TypeMask))
        if (NxIoSlot* module = ModuleSlot(channel))
            module->Clear();
    if (IsNewerOrRemote(m_TypeMask) || !IsDigital(mask))
        return 1;
    // The kind and code must come from the caller, since the slot that held the kind has just been
    // cleared.
    const NxDigitalModuleDefinition* definition = FindDigitalModule(mask, moduleCode);
    if (definition && definition->GetChannelCount() == 2)
        if (NxIoSlot* partner = ChannelSlot(PartnerChannel(channel)))
            partner->Clear();
    return 1;
}

void NxIoUnit::RebuildModuleSlots(int force) {
    if (IsNewerOrRemote(m_TypeMask)) {
        for (NxIoSlot& module : m_Modules)
            NormalizeModuleSlotCode(module.m_nId);
        return;
    }
    // The record constructor sets this flag when the stored module count is -1. It is cleared
    // after the rebuild, so a later call without force leaves the table alone.
    if (!m_bRebuildModuleTable && !force)
        return;
    RebuildModuleTableFromPoints();
    m_bRebuildModuleTable = 0;

    if (HasW2(m_TypeMask, kUnitsWithChannelDefinitions)) {
        // A quadrature point's odd channel is empty.
        for (int channel = 1; channel < m_nNumPts; channel += 2)
            if (NxIoSlot* slot = ChannelSlot(channel); slot && (slot->m_Mask.GetWord(0) & kQuadratureCounter))
                slot->Clear();
    }
}

// Each module slot takes the kind and definition code of the first point found on the module's
// channels.
void NxIoUnit::RebuildModuleTableFromPoints() {
    const int perModule = GetChannelsPerModule();
    for (int module = 0; module < m_nNumModules; ++module) {
        NxIoSlot* moduleSlot = ModuleSlot(module);
        if (!moduleSlot)
            break;
        for (int k = 0; k < perModule; ++k) {
            // Modules take consecutive channels: with four per module, module 3 looks at channels
            // 12 to 15.
            const NxIoSlot* slot = GetChannelSlot(perModule * module + k);
            if (!slot || !slot->m_Mask.IsNonEmpty())
                continue;
            NxTypeMask kinds;
            // The slot's mask serves only to choose between the analog and the digital group for
            // the lookup. The module then takes the kind the found point itself reports.
            if (slot->m_Mask.GetWord(0) < kPlainDigitalOutput) {
                if (slot->m_Mask.GetWord(1) & kAnalogPointKinds)
                    kinds = NxTypeMask(0, kAnalogPointKinds, 0, 0, 0);
            } else {
                kinds = NxTypeMask(kDigitalPointKinds, 0, 0, 0, 0);
            }
            if (!kinds.IsNonEmpty())
                continue;
            std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(slot->m_nId, kinds);
            const auto* point = dynamic_cast<const NxIoPoint*>(item.get());
            if (!point)
                continue;
            moduleSlot->Set(point->GetTypeMask(), point->GetDefinitionId());
            break;
        }
        // If no channel yields a point, the module slot keeps its former content and is merely
        // normalized.
        moduleSlot->Normalize();
    }
}

int NxIoUnit::ConvertTo512Channels() {
    // The slots must be widened first, because WriteWidenedChannels looks for the items at their
    // new positions.
    if (!WidenChannelSlots())
        return 0;
    WriteWidenedChannels();
    return 1;
}

int NxIoUnit::WidenChannelSlots() {
    // After a widening the channel count is no longer the legacy one, so a second call answers 0
    // and does not renumber again.
    if (m_nNumPts != kLegacyChannelCount || !Is64ChannelLegacy(m_TypeMask))
        return 0;
    const std::vector<NxIoSlot> old = std::move(m_Channels);
    m_nNumPts = kWidenedChannelCount;
    AllocateChannels(m_nNumPts, 0);
    for (size_t i = 0; i < old.size() && i < static_cast<size_t>(kLegacyChannelCount); ++i)
        m_Channels[static_cast<size_t>(NxChannelRenumbering::WidenChannel(static_cast<int>(i)))] = old[i];
    return 1;
}

void NxIoUnit::WriteWidenedChannels() const {
    // Walks the old numbers, as only their widened positions received an entry from the old table.
    for (int i = 0; i < kLegacyChannelCount; ++i) {
        const int channel = NxChannelRenumbering::WidenChannel(i);
        const NxIoSlot* slot = GetChannelSlot(channel);
        if (!slot || slot->m_nId == -1 || !slot->m_Mask.IsNonEmpty())
            continue;
        std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
        auto* channelItem = dynamic_cast<NxChannelItem*>(item.get());
        // An item already on its new channel is not written again.
        if (!channelItem || channelItem->GetChannel() == channel)
            continue;
        channelItem->SetChannel(channel);
        NxIoAccess::UpdateStrategyItem(*item);
    }
}
