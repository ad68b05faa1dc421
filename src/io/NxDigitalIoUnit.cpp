/*
 * Implements the purely digital I/O units: the module definition and direction of their channels,
 * their watch values, and the controller code that declares and enables them. WriteControllerCode
 * writes the unit's own declaration before handing the pass to NxIoUnit, and writes the enable
 * line itself for the kinds that need 64 bits. WriteDeclaration chooses the board word and
 * watchdog mask by unit type, the flags by definition id, and the form of the line by the kind of
 * port the unit is attached to. No fields are added, so copying and record storage rest on the
 * base class.
 */
#include "io/NxDigitalIoUnit.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <algorithm>
#include <span>

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxDigitalIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 15 of the item update's copy table: NxIoUnit::CopyFrom through the class's assignment.
NX_REGISTER_ITEM_COPY(15, NxTypeMask(0, 0, kDigitalUnits, 0, 0), NxDigitalIoUnit);

namespace {

// The kinds whose modules take their definition from the module slot, and those whose points
// fix the direction of their module.
constexpr uint32_t kDefinedModuleKinds = kDigitalFourAddressUnit | kDigitalRemoteSimplePairedUnit;
constexpr uint32_t kDirectedModuleKinds = kDefinedModuleKinds | kDigital64ChannelEthernetUnits;

} // namespace

NxDigitalIoUnit::NxDigitalIoUnit() : NxDigitalIoUnit(1, 0, 0, 0, 0.5f, 1, 1) {}

NxDigitalIoUnit::NxDigitalIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled,
                                 float watchdogTimeout, int enabled, int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

// There is nothing to read beyond the base record, which is also why this class has no ToRecord of
// its own.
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
    // Both a kind outside the set and a missing slot give null, so callers must be ready for a
    // channel without a definition.
    if (!HasW2(m_TypeMask, kDefinedModuleKinds) || !slot)
        return nullptr;
    // If a mask had input and output bits, the input list would be searched and the output list
    // would not.
    if (slot->m_Mask.GetWord(0) & kDigitalInputs)
        return FindModuleDefinition(ModuleList::DigitalInputs, slot->m_nId);
    if (slot->m_Mask.GetWord(0) & kDigitalOutputs)
        return FindModuleDefinition(ModuleList::DigitalOutputs, slot->m_nId);
    return nullptr;
}

int NxDigitalIoUnit::ModuleHasDirection(int direction, int channel) const {
    if (!HasW2(m_TypeMask, kDirectedModuleKinds))
        return 0;
    // The mask limits the question to digital points, and the 0 passed below for the analog bits
    // means that no analog kind counts as an input here.
    const NxTypeMask digitalPoints(kDigitalInputs | kDigitalOutputs, 0, 0, 0, 0);
    return FirstModuleItemHasDirection(direction, channel, &digitalPoints, kDigitalInputs, 0);
}

// ---- Controller code ----

namespace {

// The unit types of the serial-brain boards and of the rack boards (64-bit unit types: word 4
// high, word 2 low).
constexpr uint64_t kSerialBoardTypes[] = {kDigitalMultifunctionUnit, kDigitalRemoteSimpleUnit,
                                          kDigitalFourAddressUnit, kDigitalMultifunctionEthernetUnit,
                                          kDigitalRemoteSimplePairedUnit};
// Membership in these lists needs the complete 64-bit type to match. A unit with the right word 2
// but a nonzero word 4 matches none of them.
constexpr uint64_t kRackBoardTypes[] = {kDigitalRackUnit, kDigital64ChannelEthernetUnit,
                                        kDigital64ChannelEthernetRackUnit, kDigitalQuadRackUnit};
// Kinds that write their own 64-bit enable line.
constexpr uint32_t kOwnEnableLineW2 =
    kDigitalQuadRackUnit | kDigitalRackUnit | kDigital64ChannelEthernetUnits;

constexpr uint32_t kDeclarationFlags = 0x8000;

bool IsOneOf(uint64_t type, std::span<const uint64_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Each value keeps the common bit 0x8000 and adds to it: 0x18000 is 0x8000 with 0x10000, 0x38000
// adds 0x20000 to that, and 0x8001 adds bit 0.
uint32_t DeclarationFlags(uint64_t definitionId) {
    switch (definitionId) {
    case kDigitalRemoteSimplePairedUnit:
        return 0x18000;
    case kDigitalFourAddressUnit:
        return 0x38000;
    case kDigitalQuadRackUnit:
    case kDigitalRackUnit:
        return 0x8001;
    default:
        return kDeclarationFlags;
    }
}

} // namespace

int NxDigitalIoUnit::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations:
        // The unit's line must be in the file before the base adds its own declarations, and a
        // failed line ends the pass.
        if (!WriteDeclaration(file))
            return 0;
        return NxIoUnit::WriteControllerCode(file, pass);
    case NxControllerPass::Enables: {
        if (!HasW2(m_TypeMask, kOwnEnableLineW2))
            return NxIoUnit::WriteControllerCode(file, pass);
        if (!CheckNameForControllerCode())
            return 0;
        // The quad rack uses four bits per channel, so the 64-bit mask has room for 16 channels,
        // against 64 with a step of 1. Its points follow the same spacing: they are declared at
        // four times their channel.
        const int step = HasW2(m_TypeMask, kDigitalQuadRackUnit) ? 4 : 1;
        return file.Write(NxFormat("$%016I64X.. %%%s ENABLES!\n", ChannelMask(PointFlag::Enabled, step, 64),
                                   m_strName.c_str()))
                   ? 1
                   : 0;
    }
    case NxControllerPass::ArrayEntries:
    case NxControllerPass::InitializeOnRun:
        return NxIoUnit::WriteControllerCode(file, pass);
    // A pass for which the unit has nothing to write counts as success, so the caller does not
    // take it for a failure.
    default:
        return 1;
    }
}

bool NxDigitalIoUnit::WriteDeclaration(NxTextFileWriter& file) const {
    if (!CheckNameForControllerCode())
        return false;
    // The board group is chosen by this exact type, while the tests inside the rack group use the
    // bits of word 2.
    const uint64_t unitType = UnitTypeOf(m_TypeMask);
    const char* board = "";
    uint64_t watchdog16 = 0;
    uint64_t watchdog64 = 0;
    // Kinds outside both groups declare no IP address and no host name.
    IpValue ip{0xFFFFFFFFu, false};
    // Serial boards get a 16-channel mask and the default IP value; the address rule is not
    // applied to them.
    if (IsOneOf(unitType, kSerialBoardTypes)) {
        board = "SBOARD";
        watchdog16 = ChannelMask(PointFlag::WatchdogEnabled, 1, 16);
        ip = IpValue{};
    } else if (IsOneOf(unitType, kRackBoardTypes)) {
        // The rule supplies the IP value and also says whether the host name has to be written at
        // the end of the line.
        ip = ApplyAddressRule();
        if (HasW2(m_TypeMask, kDigital64ChannelEthernetUnits))
            board = "D64BOARD";
        else if (HasW2(m_TypeMask, kDigitalQuadRackUnit))
            board = "MBOARD";
        else if (HasW2(m_TypeMask, kDigitalRackUnit))
            board = "BOARD.HMX.T6WB";
        watchdog64 =
            ChannelMask(PointFlag::WatchdogEnabled, HasW2(m_TypeMask, kDigitalQuadRackUnit) ? 4 : 1, 64);
    }
    // The flags go by the definition id, not by the type mask used above, so both must describe
    // the same kind of unit.
    uint32_t flags = DeclarationFlags(m_DefinitionId);
    const auto timeout = static_cast<double>(m_fCommunicationTimeout);
    const auto timing = static_cast<double>(m_fSecondTimingValue);

    std::string line;
    // The port decides the form. On an Ethernet port the 64-bit mask, Ethernet port and IP value
    // are written; on any other port the 32-bit mask, port number and unit address take those
    // places.
    if (NxLumenPort::PortKindOfNumber(m_byControllerPortAttachedTo) == NxLumenPort::kEthernetPort) {
        line = NxFormat("$%016I64X.. $%08X %f %f %f %d $%08X %d %s %%%s", watchdog64, flags, timeout, timing,
                        GetDeclaredWatchdogTimeout(), static_cast<int>(m_wEthernetPort), ip.value,
                        static_cast<int>(m_bySecurity), board, m_strName.c_str());
        std::string hostname;
        // Returning here leaves the file untouched, because the line is so far built in memory and
        // written in one piece at the end.
        if (ip.writesHostname && !FormatHostnameWord(m_strHostname, "host name", hostname))
            return false;
        line += hostname;
    } else {
        // The ASCII-mode bit has a meaning on this form alone, so it is added here and not in
        // DeclarationFlags.
        flags |= GetAsciiModeBit();
        line = NxFormat("$%08X $%08X %f %f %f %d $%08X %d %s %%%s", static_cast<uint32_t>(watchdog16), flags,
                        timeout, timing, GetDeclaredWatchdogTimeout(),
                        static_cast<int>(m_byControllerPortAttachedTo), static_cast<uint32_t>(m_wAddress),
                        static_cast<int>(m_bySecurity), board, m_strName.c_str());
    }
    line += '\n';
    return file.Write(line);
}
