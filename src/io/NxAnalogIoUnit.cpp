#include "io/NxAnalogIoUnit.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxAnalogIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 16 of the item update's copy table.
NX_REGISTER_ITEM_COPY(16, NxTypeMask(0, 0, kAnalogUnitsW2, 0, 0), NxAnalogIoUnit);

NxAnalogIoUnit::NxAnalogIoUnit() : NxAnalogIoUnit(1, 0, 0, 0, 0.5f, 1, 1) {}

NxAnalogIoUnit::NxAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled,
                               float watchdogTimeout, int enabled, int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

NxAnalogIoUnit::NxAnalogIoUnit(std::span<const uint8_t> record)
    : NxIoUnit(record), m_nTemperatureUnitFlag(NxRecordBytes::GetInt32(record, kKindFlagOffset)) {}

NxAnalogIoUnit::~NxAnalogIoUnit() = default;

NxAnalogIoUnit& NxAnalogIoUnit::operator=(const NxAnalogIoUnit& other) {
    CopyFrom(other);
    m_nTemperatureUnitFlag = other.m_nTemperatureUnitFlag;
    return *this;
}

void NxAnalogIoUnit::Serialize(NxArchive& ar) {
    SerializeKind(ar);
}

void NxAnalogIoUnit::ToRecord(std::span<uint8_t> record) const {
    NxIoUnit::ToRecord(record);
    NxRecordBytes::PutInt32(record, kKindFlagOffset, m_nTemperatureUnitFlag);
}

std::unique_ptr<NxLumenItem> NxAnalogIoUnit::Clone() const {
    return std::make_unique<NxAnalogIoUnit>(*this);
}

int NxAnalogIoUnit::GetWatchTypes(std::vector<NxWatchType>& types) {
    AddWatchType(types, kWatchPoints, "Points");
    AddWatchType(types, kWatchEventReactions, "Event Reactions");
    AddWatchType(types, kWatchPidLoops, "Pid Loops");
    return 1;
}

const NxIoModuleDefinition* NxAnalogIoUnit::GetChannelDefinition(int channel) const {
    const NxIoSlot* slot = GetModuleSlot(GetModuleOfChannel(channel));
    if (!HasW2(m_TypeMask, kPairedAnalogW2) || !slot)
        return nullptr;
    if (slot->m_Mask.GetWord(1) & kAnalogInput)
        return FindModuleDefinition(ModuleList::AnalogInputs, slot->m_nId);
    if (slot->m_Mask.GetWord(1) & kAnalogOutput)
        return FindModuleDefinition(ModuleList::AnalogOutputs, slot->m_nId);
    return nullptr;
}

int NxAnalogIoUnit::ModuleHasDirection(int direction, int channel) const {
    // The paired kind's two channels may differ in direction.
    if (HasW2(m_TypeMask, kPairedAnalogW2))
        return 0;
    const NxTypeMask analogPoints(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
    return FirstModuleItemHasDirection(direction, channel, &analogPoints, 0, kAnalogInput);
}
