/*
 * Implements the mixed analog and digital I/O units: storing their one extra field, finding the
 * module definition of a channel, and writing the controller code that declares and enables the
 * unit. WriteControllerCode drives the output; in the declaration pass it writes the unit line,
 * then the backup address line, then lets NxIoUnit add its part, stopping at the first failure.
 * UsesExtendedPointDeclaration chooses the form of the unit line and of the points' lines, so both
 * follow one answer. The temperature-unit flag travels through records, copies and assignment and
 * ends up in the flags word of the declaration.
 */
#include "io/NxDigitalAnalogIoUnit.h"

#include "core/NxRecordBytes.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxItemCopyTable.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "language/NxNullObjectName.h"
#include "platform/system/NxNetworkAddress.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

using namespace NxIoUnitKinds;
using namespace NxTypeMaskWords;

NX_IMPLEMENT_SERIAL(NxDigitalAnalogIoUnit, NxIoUnit, 2 | NxVersionableSchema)
// Row 17 of the item update's copy table: the mixed kinds and every remote I/O kind.
NX_REGISTER_ITEM_COPY(17, NxTypeMask(0, 0, kMixedUnits, 0, ~0u), NxDigitalAnalogIoUnit);

namespace {

// Kinds whose points on a module fix the module's direction: the mixed kinds but the modular ones.
constexpr uint32_t kDirectedModuleKinds = kMixedUnits & ~kModularUnits;
// Kinds whose digital points in the upper half of the channels need the extended declaration.
constexpr uint32_t kUpperHalfKinds = kMixed32ChannelUnit | kMixed64ChannelUnit;
// Kinds whose points always write the extended declaration.
constexpr uint32_t kExtendedKinds =
    kHighDensityMixedUnit | kMixed64ChannelSerialUnit | kMixed64ChannelPidUnit;

} // namespace

NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit() : NxDigitalAnalogIoUnit(1, 0, 0, 0, 0.5f, 1, 0) {}

NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit(int isGlobal, uint8_t port, uint16_t address,
                                             int watchdogEnabled, float watchdogTimeout, int enabled,
                                             int erAllowed)
    : NxIoUnit(isGlobal, port, address, watchdogEnabled, watchdogTimeout, enabled, erAllowed, 0,
               kDefaultEthernetPort) {}

// The flag is taken from the record as it stands, without the 0-or-1 step of SetExtraFlag.
// WriteDeclaration tests for exactly 1, so a stored 2 is declared as Celsius.
NxDigitalAnalogIoUnit::NxDigitalAnalogIoUnit(std::span<const uint8_t> record)
    : NxIoUnit(record), m_nTemperatureUnitFlag(NxRecordBytes::GetInt32(record, kKindFlagOffset)) {}

NxDigitalAnalogIoUnit::~NxDigitalAnalogIoUnit() = default;

NxDigitalAnalogIoUnit& NxDigitalAnalogIoUnit::operator=(const NxDigitalAnalogIoUnit& other) {
    // CopyFrom covers the NxIoUnit part; the flag belongs to this class and is copied by hand. A
    // new field of this class needs a line here too.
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
    // The base fills its part of the record first, then the flag goes to kKindFlagOffset, the same
    // offset the record constructor reads.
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
    // A definition belongs to a module, not to a channel, so the channel is first turned into its
    // module number; channels of one module therefore share a result.
    const NxIoSlot* slot = GetModuleSlot(GetModuleOfChannel(channel));
    if (!slot)
        return nullptr;
    const NxTypeMask& mask = slot->m_Mask;
    // Word 1 of the slot mask carries the analog and serial bits, word 0 the digital ones. The
    // first kind found decides which definition list is searched for the slot's id, so the order
    // counts if a mask has several of these bits; a mask with none of them gives null.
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
    // For kinds outside the set the answer is 0 in either direction, so their modules set no
    // direction for further points.
    if (!HasW2(m_TypeMask, kDirectedModuleKinds))
        return 0;
    // Digital and analog input bits are both given as the sign of an input, because a module of a
    // mixed unit can hold either sort of point.
    return FirstModuleItemHasDirection(direction, channel, nullptr, kDigitalInputs, kAnalogInput);
}

int NxDigitalAnalogIoUnit::UsesExtendedPointDeclaration() const {
    // These conditions settle the form for the whole unit, whatever points it has; the channel
    // scan below is needed just for the upper-half kinds.
    if (HasClassTwoModule() || HasW2(m_TypeMask, kExtendedKinds))
        return 1;
    if (!HasW2(m_TypeMask, kUpperHalfKinds) || !HasChannelTable())
        return 0;
    // With 32 channels the scan covers 16 to 31: a digital point on channel 20 gives 1, while
    // digital points on channels 0 to 15 alone leave the result at 0.
    for (int channel = m_nNumPts / 2; channel < m_nNumPts; ++channel) {
        const NxIoSlot* slot = GetChannelSlot(channel);
        // An id of -1 marks a slot without a module. Analog points in the upper half do not force
        // the extended form.
        if (slot && slot->m_nId != -1 && (slot->m_Mask.GetWord(0) & (kDigitalInputs | kDigitalOutputs)))
            return 1;
    }
    return 0;
}

// ---- Controller code ----

namespace {

constexpr uint32_t kSerialRackKinds = kMixed64ChannelSerialUnit | kMixed64ChannelPidUnit;
constexpr uint32_t kDeclarationFlags = 0x8000;
constexpr uint32_t kFahrenheitFlag = 0x100;
constexpr uint32_t kCelsiusFlag = 0x1;
// The two words the extended declarations write before the module count.
constexpr uint32_t kExtendedMarker = 0xFFFFFFFEu;
constexpr uint32_t kNoIpAddress = 0xFFFFFFFFu;

} // namespace

int NxDigitalAnalogIoUnit::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::Declarations:
        // The order fixes the order of lines in the file: unit line, backup line, then what the
        // base adds. A failure returns 0 at once, but lines already written stay in the file.
        if (!WriteDeclaration(file) || !WriteBackupAddress(file))
            return 0;
        return NxIoUnit::WriteControllerCode(file, pass);
    case NxControllerPass::Enables:
        // This pass does not go on to the base, since WriteEnableLine writes the complete line for
        // these kinds.
        return WriteEnableLine(file) ? 1 : 0;
    case NxControllerPass::ArrayEntries:
    case NxControllerPass::InitializeOnRun:
        return NxIoUnit::WriteControllerCode(file, pass);
    default:
        return 1;
    }
}

bool NxDigitalAnalogIoUnit::WriteDeclaration(NxTextFileWriter& file) const {
    if (!CheckNameForControllerCode())
        return false;
    // The redundant units apply the address rule; the others declare no IP value from their host name.
    const IpValue ip = HasW2(m_TypeMask, kRedundantUnits) ? ApplyAddressRule() : IpValue{kNoIpAddress, false};
    // The flags are printed in decimal here: 0x8000 with the Fahrenheit bit is 0x8100, written as
    // 33024; with the Celsius bit it is 0x8001, written as 32769.
    uint32_t flags = kDeclarationFlags;
    // The high-density rack's flags carry no temperature bit.
    if (!HasW2(m_TypeMask, kHighDensityMixedUnit))
        flags |= m_nTemperatureUnitFlag == 1 ? kFahrenheitFlag : kCelsiusFlag;
    const auto timeout = static_cast<double>(m_fCommunicationTimeout);
    const auto timing = static_cast<double>(m_fSecondTimingValue);
    const double watchdog = GetDeclaredWatchdogTimeout();
    const auto ethernetPort = static_cast<unsigned>(m_wEthernetPort);
    const auto security = static_cast<int>(m_bySecurity);
    const char* name = m_strName.c_str();

    std::string hostname;
    if (!UsesExtendedPointDeclaration()) {
        const char* board = "";
        if (HasW2(m_TypeMask, kMixedEthernetRackUnits))
            board = "MBOARD";
        else if (HasW2(m_TypeMask, k64ChannelBoardUnits))
            board = "M64BOARD";
        // The host name is formatted before anything is written, so a name that cannot be written
        // leaves no partial line behind.
        if (ip.writesHostname && !FormatHostnameWord(m_strHostname, "host name", hostname))
            return false;
        // The host name follows the unit name with no blank in the format, so the formatted word
        // has to bring its own separator.
        return file.Write(NxFormat("$%016I64X.. %u %f %f %f %u $%08X %d %s %%%s%s\n",
                                   FourPerModuleChannelMask(PointFlag::WatchdogEnabled), flags, timeout,
                                   timing, watchdog, ethernetPort, ip.value, security, board, name,
                                   hostname.c_str()));
    }

    // GetNullObjectName fills two texts; the declarations below use the placeholder and leave the
    // sign aside.
    NxLumenString placeholder;
    NxLumenString sign;
    GetNullObjectName(m_TypeMask, placeholder, sign);
    const std::string modules = NxFormat("%d", m_nNumModules);
    // Of the extended forms, this one carries both the numeric address and, when the address rule
    // asks for it, the host name. The kinds are tested in sequence and the first match returns.
    if (HasW2(m_TypeMask, kRedundantUnits)) {
        if (ip.writesHostname && !FormatHostnameWord(m_strHostname, "host name", hostname))
            return false;
        return file.Write(NxFormat("%s $%08X $%08X %s %u %f %f %f %u $%08X %d 11 BOARD.HMX %%%s%s\n",
                                   placeholder.c_str(), kExtendedMarker, kExtendedMarker, modules.c_str(),
                                   flags, timeout, timing, watchdog, ethernetPort, ip.value, security, name,
                                   hostname.c_str()));
    }
    // These families write no numeric address; the unit is reached by host name, so the name is
    // formatted without condition and a failure ends the declaration.
    if (IsNewerModuleFamily(m_TypeMask) || IsRemoteFamily(m_TypeMask)) {
        if (!FormatHostnameWord(m_strHostname, "host name", hostname))
            return false;
        const char* board = IsNewerModuleFamily(m_TypeMask) ? "BOARD.TLM" : "BOARD.DEX";
        return file.Write(NxFormat("$%08X $%08X %s %u %f %f %f %u %d %s %%%s%s\n", kExtendedMarker,
                                   kExtendedMarker, modules.c_str(), flags, timeout, timing, watchdog,
                                   ethernetPort, security, board, name, hostname.c_str()));
    }
    // The serial racks write the controller port and the unit address where the other forms have
    // the Ethernet port and IP value, and have no host name.
    if (HasW2(m_TypeMask, kSerialRackKinds))
        return file.Write(NxFormat("%s $%08X $%08X %s %u %f %f %f %u %u %d 11 BOARD.HMX.SER %%%s\n",
                                   placeholder.c_str(), kExtendedMarker, kExtendedMarker, modules.c_str(),
                                   flags, timeout, timing, watchdog,
                                   static_cast<unsigned>(m_byControllerPortAttachedTo),
                                   static_cast<unsigned>(m_wAddress), security, name));
    return true; // a kind without a declaration
}

bool NxDigitalAnalogIoUnit::WriteBackupAddress(NxTextFileWriter& file) const {
    // No backup host is a normal case: nothing is written and the pass goes on.
    if (m_strBackupHostname.empty())
        return true;
    std::string message;
    uint32_t address = kNoIpAddress;
    std::string hostname;
    // A valid IP address is written as a number with no host name. Anything else, and every backup
    // of the newer and remote families, is written as a name beside $FFFFFFFF. The message text
    // from the check is not used.
    if (!IsNewerOrRemote(m_TypeMask) && IsValidIpAddress(m_strBackupHostname, message))
        address = ResolveIPv4Address(m_strBackupHostname);
    else if (!FormatHostnameWord(m_strBackupHostname, "backup host name", hostname))
        return false;
    return file.Write(NxFormat("%%%s $%08X REDUNDANT.BRD%s\n", m_strName.c_str(), address, hostname.c_str()));
}

bool NxDigitalAnalogIoUnit::WriteEnableLine(NxTextFileWriter& file) const {
    // Returning true without a line lets the pass count as done; the name is not even checked.
    if (HasClassTwoModule())
        return true;
    if (!CheckNameForControllerCode())
        return false;
    // A unit without a channel table has no channels to build a mask from, so its line starts with
    // a blank and the unit name.
    const std::string mask = HasChannelTable()
                                 ? NxFormat("$%016I64X..", FourPerModuleChannelMask(PointFlag::Enabled))
                                 : std::string();
    return file.Write(NxFormat("%s %%%s ENABLES!\n", mask.c_str(), m_strName.c_str()));
}
