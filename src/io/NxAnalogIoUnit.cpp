/*
 * Adds the temperature-unit flag to the common I/O unit and writes the controller code of the
 * analog kinds. The flag travels through the record constructor, ToRecord and assignment, and ends
 * up as a bit of the declaration line. WriteControllerCode is called once per pass and decides
 * which lines are written here and which are left to NxIoUnit. An Ethernet rack differs from the
 * other kinds in both its declaration and its enable line.
 */
#include "io/NxAnalogIoUnit.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxAnalogIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 16 of the item update's copy table.
NX_REGISTER_ITEM_COPY(16, NxTypeMask(0, 0, kAnalogUnits, 0, 0), NxAnalogIoUnit);

NxAnalogIoUnit::NxAnalogIoUnit() : NxAnalogIoUnit(1, 0, 0, 0, 0.5f, 1, 1) {}

NxAnalogIoUnit::NxAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled,
                               float watchdogTimeout, int enabled, int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

// The flag is taken as stored, without the reduction to 0 or 1 that SetExtraFlag makes.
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
    // Uses the same offset as the record constructor, so the two have to change together.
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

// Answers only for the paired kind with a filled module slot. The slot's mask chooses the list to
// search, inputs being tested first; a slot that is neither analog input nor analog output gives
// null.
const NxIoModuleDefinition* NxAnalogIoUnit::GetChannelDefinition(int channel) const {
    const NxIoSlot* slot = GetModuleSlot(GetModuleOfChannel(channel));
    if (!HasW2(m_TypeMask, kAnalogFourAddressUnit) || !slot)
        return nullptr;
    if (slot->m_Mask.GetWord(1) & kAnalogInput)
        return FindModuleDefinition(ModuleList::AnalogInputs, slot->m_nId);
    if (slot->m_Mask.GetWord(1) & kAnalogOutput)
        return FindModuleDefinition(ModuleList::AnalogOutputs, slot->m_nId);
    return nullptr;
}

int NxAnalogIoUnit::ModuleHasDirection(int direction, int channel) const {
    // The paired kind's two channels may differ in direction.
    if (HasW2(m_TypeMask, kAnalogFourAddressUnit))
        return 0;
    const NxTypeMask analogPoints(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
    return FirstModuleItemHasDirection(direction, channel, &analogPoints, 0, kAnalogInput);
}

// ---- Controller code ----

namespace {

// The analog kind declared as an Ethernet rack (exactly this kind, nothing else in the mask).
const NxTypeMask kEthernetRackKind(0, 0, kAnalogRackUnit, 0, 0);
constexpr uint32_t kDeclarationFlags = 0x8000;
// Contains the common 0x8000 bit as well, since 0x38000 is 0x30000 | 0x8000; it therefore replaces
// kDeclarationFlags instead of being added to it.
constexpr uint32_t kPairedKindFlags = 0x38000;
constexpr uint32_t kFahrenheitFlag = 0x100;
constexpr uint32_t kCelsiusFlag = 0x1; // set on every analog board

} // namespace

bool NxAnalogIoUnit::IsEthernetRack() const {
    return m_TypeMask == kEthernetRackKind;
}

// Returns 1 on success, which includes a pass that has nothing to write for this unit, and 0 when
// the file is closed, the name cannot be written or a write fails.
int NxAnalogIoUnit::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations:
        if (!WriteDeclaration(file))
            return 0;
        // The unit's own declaration line has to be written before the base adds its part of the
        // same pass.
        return NxIoUnit::WriteControllerCode(file, pass);
    case NxControllerPass::Enables:
        if (!IsEthernetRack())
            return NxIoUnit::WriteControllerCode(file, pass);
        if (!CheckNameForControllerCode())
            return 0;
        // Four bits per channel in 64 bits cover 16 channels, so each of the 16 hex digits belongs
        // to one channel.
        return file.Write(NxFormat("$%016I64X.. %%%s ENABLES!\n", ChannelMask(PointFlag::Enabled, 4, 64),
                                   m_strName.c_str()))
                   ? 1
                   : 0;
    case NxControllerPass::ArrayEntries:
    case NxControllerPass::InitializeOnRun:
        return NxIoUnit::WriteControllerCode(file, pass);
    default:
        return 1;
    }
}

bool NxAnalogIoUnit::WriteDeclaration(NxTextFileWriter& file) const {
    if (!CheckNameForControllerCode())
        return false;
    // The kind comes from the definition id here, while the rack test below uses the type mask. A
    // paired unit in Fahrenheit gets 0x38000 | 0x1 | 0x100 = 0x38101, and a Celsius unit of
    // another kind 0x8001, before the ASCII bit.
    uint32_t flags = m_DefinitionId == kAnalogFourAddressUnit ? kPairedKindFlags : kDeclarationFlags;
    // The analog boards always carry the low bit; Fahrenheit adds 0x100 to it.
    flags |= kCelsiusFlag;
    if (m_nTemperatureUnitFlag == 1)
        flags |= kFahrenheitFlag;
    flags |= GetAsciiModeBit();
    const auto timeout = static_cast<double>(m_fCommunicationTimeout);
    const auto timing = static_cast<double>(m_fSecondTimingValue);
    std::string line;
    if (IsEthernetRack()) {
        const IpValue ip = ApplyAddressRule();
        line = NxFormat("$%016I64X.. $%08X %f %f %f %d $%08X %d MBOARD %%%s",
                        ChannelMask(PointFlag::WatchdogEnabled, 4, 64), flags, timeout, timing,
                        GetDeclaredWatchdogTimeout(), static_cast<int>(m_wEthernetPort), ip.value,
                        static_cast<int>(m_bySecurity), m_strName.c_str());
        std::string hostname;
        // The line is still only in memory here, so a host name that cannot be formatted leaves
        // nothing half written in the file.
        if (ip.writesHostname && !FormatHostnameWord(m_strHostname, "host name", hostname))
            return false;
        line += hostname;
    } else {
        // One mask bit per channel instead of four; the cast narrows the 64-bit mask to the 32
        // bits that %08X prints.
        line = NxFormat("$%08X $%08X %f %f %f %d $%08X %d ABOARD %%%s",
                        static_cast<uint32_t>(ChannelMask(PointFlag::WatchdogEnabled, 1, 16)), flags, timeout,
                        timing, GetDeclaredWatchdogTimeout(), static_cast<int>(m_byControllerPortAttachedTo),
                        static_cast<uint32_t>(m_wAddress), static_cast<int>(m_bySecurity), m_strName.c_str());
    }
    line += '\n';
    return file.Write(line);
}
