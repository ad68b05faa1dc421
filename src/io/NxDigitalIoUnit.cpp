#include "io/NxDigitalIoUnit.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxDigitalIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 15 of the item update's copy table: NxIoUnit::CopyFrom through the class's assignment.
NX_REGISTER_ITEM_COPY(15, NxTypeMask(0, 0, kDigitalUnitsW2, 0, 0), NxDigitalIoUnit);

namespace {

// The kinds whose modules take their definition from the module slot, and those whose points
// fix the direction of their module.
constexpr uint32_t kDefinedModuleKinds = 0x2000 | 0x20000;
constexpr uint32_t kDirectedModuleKinds = 0x2000 | 0x140000 | 0x20000;

} // namespace

NxDigitalIoUnit::NxDigitalIoUnit() : NxDigitalIoUnit(1, 0, 0, 0, 0.5f, 1, 1) {}

NxDigitalIoUnit::NxDigitalIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled,
                                 float watchdogTimeout, int enabled, int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

NxDigitalIoUnit::NxDigitalIoUnit(std::span<const uint8_t> record) : NxIoUnit(record) {}

NxDigitalIoUnit::~NxDigitalIoUnit() = default;

void NxDigitalIoUnit::Serialize(NxArchive& ar) {
    SerializeKind(ar);
}

std::unique_ptr<NxLumenItem> NxDigitalIoUnit::Clone() const {
    return std::make_unique<NxDigitalIoUnit>(*this);
}

int NxDigitalIoUnit::GetWatchTypes(std::vector<NxWatchType>& types) {
    AddWatchType(types, kWatchPoints, "Points");
    AddWatchType(types, kWatchEventReactions, "Event Reactions");
    return 1;
}

const NxIoModuleDefinition* NxDigitalIoUnit::GetChannelDefinition(int channel) const {
    const NxIoSlot* slot = GetModuleSlot(GetModuleOfChannel(channel));
    if (!HasW2(m_TypeMask, kDefinedModuleKinds) || !slot)
        return nullptr;
    if (slot->m_Mask.GetWord(0) & kDigitalInputs)
        return FindModuleDefinition(ModuleList::DigitalInputs, slot->m_nId);
    if (slot->m_Mask.GetWord(0) & kDigitalOutputs)
        return FindModuleDefinition(ModuleList::DigitalOutputs, slot->m_nId);
    return nullptr;
}

int NxDigitalIoUnit::ModuleHasDirection(int direction, int channel) const {
    if (!HasW2(m_TypeMask, kDirectedModuleKinds))
        return 0;
    const NxTypeMask digitalPoints(kDigitalInputs | kDigitalOutputs, 0, 0, 0, 0);
    return FirstModuleItemHasDirection(direction, channel, &digitalPoints, kDigitalInputs, 0);
}
