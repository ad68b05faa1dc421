#include "io/NxDigitalAnalogIoUnit.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxDigitalAnalogIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 17 of the item update's copy table: the mixed kinds and every remote I/O kind.
NX_REGISTER_ITEM_COPY(17, NxTypeMask(0, 0, kMixedUnitsW2, 0, 0xFFFFFFFFu), NxDigitalAnalogIoUnit);

namespace {

constexpr uint32_t kDirectedModuleKinds = 0xF0E80330u;
// Kinds whose digital points in the upper half of the channels need the extended declaration.
constexpr uint32_t kUpperHalfKinds = 0x10000000u | 0x10u;
// Kinds whose points always write the extended declaration.
constexpr uint32_t kExtendedKinds = 0x40000000u | 0x300u;

} // namespace

NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit() : NxDigitalAnalogIoUnit(1, 0, 0, 0, 0.5f, 1, 0) {}

NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address,
                                             int watchdogEnabled, float watchdogTimeout, int enabled,
                                             int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit(std::span<const uint8_t> record)
    : NxIoUnit(record), m_nTemperatureUnitFlag(NxRecordBytes::GetInt32(record, kKindFlagOffset)) {}

NxDigitalAnalogIoUnit::~NxDigitalAnalogIoUnit() = default;

NxDigitalAnalogIoUnit& NxDigitalAnalogIoUnit::operator=(const NxDigitalAnalogIoUnit& other) {
    CopyFrom(other);
    m_nTemperatureUnitFlag = other.m_nTemperatureUnitFlag;
    return *this;
}

void NxDigitalAnalogIoUnit::AssignFrom(const NxIoUnit& other) {
    CopyFrom(other);
    m_nTemperatureUnitFlag = 0;
}

void NxDigitalAnalogIoUnit::Serialize(NxArchive& ar) {
    SerializeKind(ar);
}

void NxDigitalAnalogIoUnit::ToRecord(std::span<uint8_t> record) const {
    NxIoUnit::ToRecord(record);
    NxRecordBytes::PutInt32(record, kKindFlagOffset, m_nTemperatureUnitFlag);
}

std::unique_ptr<NxLumenItem> NxDigitalAnalogIoUnit::Clone() const {
    return std::make_unique<NxDigitalAnalogIoUnit>(*this);
}

int NxDigitalAnalogIoUnit::GetWatchTypes(std::vector<NxWatchType>& types) {
    AddWatchType(types, kWatchPoints, "Points");
    if (GetMaxNumPIDs() > 0)
        AddWatchType(types, kWatchPidLoops, "Pid Loops");
    return 1;
}

const NxIoModuleDefinition* NxDigitalAnalogIoUnit::GetChannelDefinition(int channel) const {
    const NxIoSlot* slot = GetModuleSlot(GetModuleOfChannel(channel));
    if (!slot)
        return nullptr;
    const NxTypeMask& mask = slot->m_Mask;
    if (mask.GetWord(1) & kAnalogInput)
        return FindModuleDefinition(ModuleList::AnalogInputs, slot->m_nId);
    if (mask.GetWord(1) & kAnalogOutput)
        return FindModuleDefinition(ModuleList::AnalogOutputs, slot->m_nId);
    if (mask.GetWord(0) & kDigitalInputs)
        return FindModuleDefinition(ModuleList::DigitalInputs, slot->m_nId);
    if (mask.GetWord(0) & kDigitalOutputs)
        return FindModuleDefinition(ModuleList::DigitalOutputs, slot->m_nId);
    if (mask.GetWord(1) & kSerialChannel)
        return FindModuleDefinition(ModuleList::SerialModules, slot->m_nId);
    return nullptr;
}

int NxDigitalAnalogIoUnit::ModuleHasDirection(int direction, int channel) const {
    if (!HasW2(m_TypeMask, kDirectedModuleKinds))
        return 0;
    return FirstModuleItemHasDirection(direction, channel, nullptr, kDigitalInputs, kAnalogInput);
}

int NxDigitalAnalogIoUnit::UsesExtendedPointDeclaration() const {
    if (HasClassTwoModule() || HasW2(m_TypeMask, kExtendedKinds))
        return 1;
    if (!HasW2(m_TypeMask, kUpperHalfKinds) || !HasChannelTable())
        return 0;
    for (int channel = m_nNumPts / 2; channel < m_nNumPts; ++channel) {
        const NxIoSlot* slot = GetChannelSlot(channel);
        if (slot && slot->m_nId != -1 && (slot->m_Mask.GetWord(0) & (kDigitalInputs | kDigitalOutputs)))
            return 1;
    }
    return 0;
}
