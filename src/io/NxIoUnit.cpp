// The I/O unit: construction, copying, settings, tables and the geometry of its channels.
// Storage (archive and record) is in NxIoUnitStorage.cpp, slot maintenance in
// NxIoUnitSlots.cpp.

#include "io/NxIoUnit.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxModuleCodes.h"
#include "platform/archive/NxArchive.h"

#include <algorithm>

using namespace NxIoUnitKinds;

NX_IMPLEMENT_SERIAL(NxIoUnit, NxLumenItem, 8 | NxVersionableSchema)

NxIoUnit::NxIoUnit() : NxIoUnit(1, 0, 0, 0, 0.5f, 1, 1, 0, kDefaultEthernetPort) {}

// The slot tables are not sized here. AllocateChannels has to run before SetChannelSlot or
// SetModuleSlot can store something.
NxIoUnit::NxIoUnit(int isGlobal, uint8_t port, uint16_t address, int watchdogEnabled, float watchdogTimeout,
                   int enabled, int erAllowed, uint32_t ipAddress, uint16_t ethernetPort)
    : NxLumenItem(isGlobal), m_byControllerPortAttachedTo(port), m_wEthernetPort(ethernetPort),
      m_wAddress(address), m_dwIPAddress(ipAddress), m_bIsWatchdogEnabled(watchdogEnabled),
      m_bERAllowed(erAllowed), m_fWatchdogTimeoutValue(watchdogTimeout), m_bIsEnabled(enabled) {}

// Fields are listed by hand here and again in CopyFrom, so a new one must be added to both. A
// missed field would be lost whenever an edited copy is written back.
NxIoUnit::NxIoUnit(const NxIoUnit& other)
    : NxLumenItem(other), m_byControllerPortAttachedTo(other.m_byControllerPortAttachedTo),
      m_wEthernetPort(other.m_wEthernetPort), m_wAddress(other.m_wAddress),
      m_dwIPAddress(other.m_dwIPAddress), m_dwBackupIPAddress(other.m_dwBackupIPAddress),
      m_strHostname(other.m_strHostname), m_strBackupHostname(other.m_strBackupHostname),
      m_bIsWatchdogEnabled(other.m_bIsWatchdogEnabled), m_bERAllowed(other.m_bERAllowed),
      m_fWatchdogTimeoutValue(other.m_fWatchdogTimeoutValue),
      m_fCommunicationTimeout(other.m_fCommunicationTimeout),
      m_fSecondTimingValue(other.m_fSecondTimingValue), m_bIsEnabled(other.m_bIsEnabled),
      m_bRebuildModuleTable(other.m_bRebuildModuleTable), m_DefinitionId(other.m_DefinitionId),
      m_nNumERs(other.m_nNumERs), m_nNumPts(other.m_nNumPts), m_nNumModules(other.m_nNumModules),
      m_nRetries(other.m_nRetries), m_nReserved{other.m_nReserved[0], other.m_nReserved[1],
                                                other.m_nReserved[2]} {
    // The counts must be in place by now, because the tables are sized from them. Copy
    // construction also normalizes the module codes, which assignment does not.
    CopyTablesFrom(other, /*normalizeModuleCodes=*/true);
}

NxIoUnit::~NxIoUnit() = default;

NxIoUnit& NxIoUnit::operator=(const NxIoUnit& other) {
    CopyFrom(other);
    return *this;
}

void NxIoUnit::CopyFrom(const NxIoUnit& source) {
    // Without this exit, assigning a unit to itself would lose its slots, since CopyTablesFrom
    // clears the tables before it reads the source.
    if (this == &source)
        return;
    NxLumenItem::operator=(source);
    m_byControllerPortAttachedTo = source.m_byControllerPortAttachedTo;
    m_wEthernetPort = source.m_wEthernetPort;
    m_wAddress = source.m_wAddress;
    m_dwIPAddress = source.m_dwIPAddress;
    m_dwBackupIPAddress = source.m_dwBackupIPAddress;
    m_strHostname = source.m_strHostname;
    m_strBackupHostname = source.m_strBackupHostname;
    m_bIsWatchdogEnabled = source.m_bIsWatchdogEnabled;
    m_bERAllowed = source.m_bERAllowed;
    m_fWatchdogTimeoutValue = source.m_fWatchdogTimeoutValue;
    m_fCommunicationTimeout = source.m_fCommunicationTimeout;
    m_fSecondTimingValue = source.m_fSecondTimingValue;
    m_bIsEnabled = source.m_bIsEnabled;
    m_bRebuildModuleTable = source.m_bRebuildModuleTable;
    m_DefinitionId = source.m_DefinitionId;
    m_nNumERs = source.m_nNumERs;
    m_nNumPts = source.m_nNumPts;
    m_nNumModules = source.m_nNumModules;
    m_nRetries = source.m_nRetries;
    std::copy(std::begin(source.m_nReserved), std::end(source.m_nReserved), std::begin(m_nReserved));
    // The cached count may belong to the previous definition; -1 makes GetMaxNumPIDs look it up
    // again.
    m_nMaxNumPIDs = -1;
    CopyTablesFrom(source, /*normalizeModuleCodes=*/false);
}

// The tables of a copy. The channel slots are copied for every kind: a 64-channel legacy rack
// keeps its points too, since every edit of a unit is a copy written back.
void NxIoUnit::CopyTablesFrom(const NxIoUnit& source, bool normalizeModuleCodes) {
    // Both tables start out as empty slots sized by this unit's own counts. If the source table is
    // shorter, say 32 slots for 64 channels, slots 32 to 63 simply stay empty.
    AllocateChannels(m_nNumPts, 1);
    const size_t channels = std::min(m_Channels.size(), source.m_Channels.size());
    std::copy_n(source.m_Channels.begin(), channels, m_Channels.begin());
    const size_t modules = std::min(m_Modules.size(), source.m_Modules.size());
    std::copy_n(source.m_Modules.begin(), modules, m_Modules.begin());
    // The codes are changed in the new tables only; the source keeps its own.
    if (normalizeModuleCodes)
        for (NxIoSlot& slot : m_Modules)
            NormalizeModuleCode(slot.m_nId);

    m_ErGroupWords.clear();
    // Without this flag the group words stay empty, even when the source still holds some.
    if (m_bERAllowed) {
        AllocateErGroups(m_nNumERs);
        const size_t words = std::min(m_ErGroupWords.size(), source.m_ErGroupWords.size());
        std::copy_n(source.m_ErGroupWords.begin(), words, m_ErGroupWords.begin());
    }
}

// Uses the copy constructor, so a clone has normalized module codes. A derived kind that did not
// override this would come back as a plain NxIoUnit.
std::unique_ptr<NxLumenItem> NxIoUnit::Clone() const {
    return std::make_unique<NxIoUnit>(*this);
}

// ---- Operations the kinds give their work ----

void NxIoUnit::SerializeKind(NxArchive& ar) {
    if (ar.IsLoading())
        ar.GetObjectSchema(); // every schema of a kind holds the same (nothing)
    // The base class's record comes before the fields that Serialize handles. Loading and storing
    // share this order, so changing it would make stored units unreadable.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxIoUnit));
    NxIoUnit::Serialize(ar);
}

void NxIoUnit::AddWatchType(std::vector<NxWatchType>& types, uint32_t code, const char* label) {
    types.push_back(NxWatchType{static_cast<int>(code), NxLumenString(label)});
}

// Null means that the channel fixes no definition. A moved point then keeps its own or has one
// searched for in the lists.
const NxIoModuleDefinition* NxIoUnit::GetChannelDefinition(int) const {
    return nullptr;
}

int NxIoUnit::ModuleHasDirection(int, int) const {
    return 0;
}

int NxIoUnit::UsesExtendedPointDeclaration() const {
    return 0;
}

// The result points into the application's definition lists, so callers must not delete it. Null
// means that the lists are missing or the code is unknown.
const NxIoModuleDefinition* NxIoUnit::FindModuleDefinition(ModuleList list, int code) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    switch (list) {
    case ModuleList::AnalogInputs:
        return lists->m_AnalogInputs.FindById(code);
    case ModuleList::AnalogOutputs:
        return lists->m_AnalogOutputs.FindById(code);
    case ModuleList::DigitalInputs:
        return lists->m_DigitalInputs.FindById(code);
    case ModuleList::DigitalOutputs:
        return lists->m_DigitalOutputs.FindById(code);
    case ModuleList::SerialModules:
        return lists->m_SerialModules.FindById(code);
    }
    return nullptr;
}

// Finds the first used channel of the module, loads its item from the strategy and reads the
// direction from the item's type mask. Direction 0 asks for input and 1 for output. The answer is
// 0 when the channel is out of range or the module has no used channel.
int NxIoUnit::FirstModuleItemHasDirection(int direction, int channel, const NxTypeMask* lookupKinds,
                                          uint32_t inputW0, uint32_t inputW1) const {
    const int perModule = GetChannelsPerModule();
    if (perModule < 1 || channel < 0 || channel >= m_nNumPts)
        return 0;
    // Rounds down to the module's first channel: with four per module, channel 6 gives 4 and the
    // loop looks at 4 to 7.
    const int first = channel - channel % perModule;
    const NxIoSlot* occupied = nullptr;
    for (int k = first; k < first + perModule && !occupied; ++k) {
        const NxIoSlot* slot = GetChannelSlot(k);
        if (slot && slot->m_nId != -1)
            occupied = slot;
    }
    if (!occupied)
        return 0;
    // The caller's kinds replace the slot's mask in the lookup when they are given.
    std::unique_ptr<NxLumenItem> item =
        NxIoAccess::FindStrategyItem(occupied->m_nId, lookupKinds ? *lookupKinds : occupied->m_Mask);
    const NxTypeMask mask = item ? item->GetTypeMask() : NxTypeMask();
    const bool input = (mask.GetWord(0) & inputW0) || (mask.GetWord(1) & inputW1);
    // Whatever lacks the input bits counts as output, including an item that was not found. A
    // direction other than 0 or 1 gives 0.
    return (input ? direction == 0 : direction == 1) ? 1 : 0;
}

// ---- Settings ----

uint32_t NxIoUnit::GetIpAddress(int which) const {
    if (which == 0)
        return m_dwIPAddress;
    if (which == 1)
        return m_dwBackupIPAddress;
    // A selector other than 0 or 1 gives 0, which the caller cannot tell from an address that is
    // not set.
    return 0;
}

// Selectors other than 0 and 1 are ignored without a sign to the caller.
void NxIoUnit::SetIpAddress(int which, uint32_t address) {
    if (which == 0)
        m_dwIPAddress = address;
    else if (which == 1)
        m_dwBackupIPAddress = address;
}

void NxIoUnit::SetRetries(int retries) {
    // A stored 0 is final: 2 can become 3 or 0, but once the value is 0 later calls leave it
    // there.
    if (m_nRetries != 0)
        m_nRetries = retries;
}

const NxIoUnitAddressDefinition* NxIoUnit::GetUnitDefinition() const {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    return lists ? lists->m_IoUnits.FindByCode(m_DefinitionId) : nullptr;
}

// Looks the count up on first use and keeps it. If the definition cannot be found the cache stays
// -1, so the caller gets -1 and the next call tries again.
int NxIoUnit::GetMaxNumPIDs() {
    if (m_nMaxNumPIDs == -1)
        if (const NxIoUnitAddressDefinition* definition = GetUnitDefinition())
            m_nMaxNumPIDs = definition->GetPidLoopCount();
    return m_nMaxNumPIDs;
}

// ---- Tables ----

void NxIoUnit::AllocateChannels(int count, int withModules) {
    // Existing slots are discarded, and a negative count gives an empty table. Pointers obtained
    // earlier from the slot getters are no longer valid after this.
    m_Channels.assign(static_cast<size_t>(std::max(count, 0)), NxIoSlot());
    if (withModules)
        AllocateModules();
}

// Sized from m_nNumModules, which therefore has to be set before the tables are allocated.
void NxIoUnit::AllocateModules() {
    m_Modules.assign(static_cast<size_t>(std::max(m_nNumModules, 0)), NxIoSlot());
}

// The division drops a remainder, so ERs beyond the last full group get no word. New words start
// at -1, and the number of words is returned.
int NxIoUnit::AllocateErGroups(int numERs) {
    const int count = std::max(numERs / kErsPerGroupWord, 0);
    m_ErGroupWords.assign(static_cast<size_t>(count), -1);
    return count;
}

// The bound is the table's real size rather than m_nNumPts, so a unit whose tables are not
// allocated yet gives null instead of reading past the end.
const NxIoSlot* NxIoUnit::GetChannelSlot(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < m_Channels.size()
               ? &m_Channels[static_cast<size_t>(channel)]
               : nullptr;
}

const NxIoSlot* NxIoUnit::GetModuleSlot(int module) const {
    return module >= 0 && static_cast<size_t>(module) < m_Modules.size()
               ? &m_Modules[static_cast<size_t>(module)]
               : nullptr;
}

// Reuses the bounds check of the const getter. Casting const away is valid because the object
// itself is not const here.
NxIoSlot* NxIoUnit::ChannelSlot(int channel) {
    return const_cast<NxIoSlot*>(std::as_const(*this).GetChannelSlot(channel));
}

NxIoSlot* NxIoUnit::ModuleSlot(int module) {
    return const_cast<NxIoSlot*>(std::as_const(*this).GetModuleSlot(module));
}

// Returns 1 for an existing slot even when it is empty. For a channel outside the table it returns
// 0 and leaves mask and id as the caller had them.
int NxIoUnit::GetChannelItem(int channel, NxTypeMask& mask, int& id) const {
    const NxIoSlot* slot = GetChannelSlot(channel);
    if (!slot)
        return 0;
    mask = slot->m_Mask;
    id = slot->m_nId;
    return 1;
}

int NxIoUnit::GetModuleItem(int module, NxTypeMask& mask, int& code) const {
    const NxIoSlot* slot = GetModuleSlot(module);
    if (!slot)
        return 0;
    mask = slot->m_Mask;
    code = slot->m_nId;
    return 1;
}

// Stores the two values as given, without Normalize. To empty a slot the caller must pass both an
// empty mask and -1, because some checks look at the id alone.
int NxIoUnit::SetChannelSlot(int channel, const NxTypeMask& mask, int id) {
    NxIoSlot* slot = ChannelSlot(channel);
    if (!slot)
        return 0;
    slot->Set(mask, id);
    return 1;
}

int NxIoUnit::SetModuleSlot(int module, const NxTypeMask& mask, int code) {
    NxIoSlot* slot = ModuleSlot(module);
    if (!slot)
        return 0;
    slot->Set(mask, code);
    return 1;
}

// -1 is returned both for an index outside the list and for a word that was never set.
int NxIoUnit::GetErGroupWord(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_ErGroupWords.size()
               ? m_ErGroupWords[static_cast<size_t>(index)]
               : -1;
}

int NxIoUnit::SetErGroupWord(int index, int groupId) {
    if (index < 0 || static_cast<size_t>(index) >= m_ErGroupWords.size())
        return 0;
    m_ErGroupWords[static_cast<size_t>(index)] = groupId;
    return 1;
}

// ---- Geometry ----

int NxIoUnit::GetChannelsPerModule() const {
    // On a unit without modules each channel acts as a module of its own: channel 7 is then module
    // 7, place 0.
    if (!IsModuleBased(m_TypeMask))
        return 1;
    // 64 points in 16 modules make 4 channels per module. The result is 0 when there are no
    // modules, so callers must check it before dividing.
    return m_nNumModules > 0 ? m_nNumPts / m_nNumModules : 0;
}

int NxIoUnit::GetModuleOfChannel(int channel) const {
    const int perModule = GetChannelsPerModule();
    // With four channels per module, channel 13 lies in module 3. A channel outside the unit gives
    // -1, which GetModuleSlot turns into null.
    if (channel < 0 || channel >= m_nNumPts || perModule < 1)
        return -1;
    return channel / perModule;
}

// The channel itself is not checked here, unlike in GetModuleOfChannel, so the caller must know
// that it is in range.
int NxIoUnit::GetChannelInModule(int channel) const {
    const int perModule = GetChannelsPerModule();
    return perModule < 1 ? -1 : channel % perModule;
}

// Gives the channels that the module's definition provides, which can be fewer than the places
// GetChannelsPerModule reserves for it. 0 means no such module, no lists or an unknown definition.
int NxIoUnit::GetModuleChannelCount(int module) const {
    const NxIoSlot* slot = module < m_nNumModules ? GetModuleSlot(module) : nullptr;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!slot || !lists)
        return 0;
    if (IsNewerModuleFamily(m_TypeMask)) {
        const NxTLMModuleDefinition* definition = lists->m_TLMModules.FindByModuleId(slot->m_nId);
        return definition ? definition->GetNumberOfChannels() : 0;
    }
    // The lookup uses the unit's own definition id and not the slot's code, so each existing
    // module of such a unit reports the same number.
    if (IsRemoteFamily(m_TypeMask)) {
        const NxDEXUnitDefinition* definition = lists->m_RemoteUnits.FindByCode(m_DefinitionId);
        return definition ? definition->GetNumberOfChannels() : 0;
    }
    const NxIoModuleDefinition* definition = nullptr;
    const NxTypeMask& mask = slot->m_Mask;
    // The slot's mask decides which list the code is looked up in, with analog tested first, then
    // digital, then serial. An empty mask matches none of them and ends in 0.
    if (mask.GetWord(1) & (NxTypeMaskWords::kAnalogInput | NxTypeMaskWords::kAnalogOutput)) {
        auto& list = (mask.GetWord(1) & NxTypeMaskWords::kAnalogInput) ? lists->m_AnalogInputs
                                                                       : lists->m_AnalogOutputs;
        definition = list.FindById(slot->m_nId);
    } else if (mask.GetWord(0) & (NxTypeMaskWords::kDigitalInputs | NxTypeMaskWords::kDigitalOutputs)) {
        definition = FindDigitalModule(mask, slot->m_nId);
    } else if (mask.GetWord(1) & NxTypeMaskWords::kSerialChannel) {
        definition = lists->m_SerialModules.FindById(slot->m_nId);
    }
    return definition ? definition->GetChannelCount() : 0;
}

// A mask without a digital input bit goes to the output list, so callers test for the digital bits
// first.
const NxDigitalModuleDefinition* NxIoUnit::FindDigitalModule(const NxTypeMask& itemMask, int moduleCode) {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    if (!lists)
        return nullptr;
    auto& list = (itemMask.GetWord(0) & NxTypeMaskWords::kDigitalInputs) ? lists->m_DigitalInputs
                                                                         : lists->m_DigitalOutputs;
    return list.FindById(moduleCode);
}

bool NxIoUnit::IsModuleFree(int module) const {
    const NxIoSlot* slot = module < m_nNumModules ? GetModuleSlot(module) : nullptr;
    if (!slot)
        return false;
    // A module without a code is free at once. One that has a code is still free as long as none
    // of its channels is used.
    if (slot->m_nId == -1)
        return true;
    // The start follows the unit's layout but the length follows the definition: module 3 of a
    // unit with four channels per module, holding a two-channel module, is checked at channels 12
    // and 13.
    const int first = module * GetChannelsPerModule();
    const int count = GetModuleChannelCount(module);
    for (int channel = first; channel < first + count; ++channel) {
        const NxIoSlot* channelSlot = GetChannelSlot(channel);
        if (channelSlot && channelSlot->m_nId != -1)
            return false;
    }
    return true;
}

// Analog modules are class 2 by rule, and digital ones have the class of their definition. Other
// kinds, empty slots and unknown digital codes give 0.
int NxIoUnit::GetModuleClass(int module) const {
    const NxIoSlot* slot = module < m_nNumModules ? GetModuleSlot(module) : nullptr;
    if (!slot)
        return 0;
    const NxTypeMask& mask = slot->m_Mask;
    if (mask.GetWord(1) & (NxTypeMaskWords::kAnalogInput | NxTypeMaskWords::kAnalogOutput))
        return 2;
    if (mask.GetWord(0) & (NxTypeMaskWords::kDigitalInputs | NxTypeMaskWords::kDigitalOutputs)) {
        const NxDigitalModuleDefinition* definition = FindDigitalModule(mask, slot->m_nId);
        return definition ? definition->GetModuleClass() : 0;
    }
    return 0;
}

// Newer and remote units answer yes without looking at a slot, and only the 64-channel legacy
// racks have their modules examined.
bool NxIoUnit::HasClassTwoModule() const {
    if (IsNewerOrRemote(m_TypeMask))
        return true;
    if (!Is64ChannelLegacy(m_TypeMask))
        return false;
    for (int module = 0; module < m_nNumModules; ++module)
        if (GetModuleClass(module) == 2)
            return true;
    return false;
}

bool NxIoUnit::HasWideModules() const {
    // Four channels is not wide yet, and a unit without modules has one channel per module, so it
    // answers no.
    return GetChannelsPerModule() > 4;
}

bool NxIoUnit::UsesAnalogModules() const {
    if (IsNewerOrRemote(m_TypeMask))
        return true;
    if (!Is64ChannelLegacy(m_TypeMask))
        return false;
    // Goes by the mask alone, so a digital module whose definition is class 2 does not count here,
    // although HasClassTwoModule accepts it.
    return std::any_of(m_Modules.begin(), m_Modules.end(), [](const NxIoSlot& slot) {
        return (slot.m_Mask.GetWord(1) & (NxTypeMaskWords::kAnalogInput | NxTypeMaskWords::kAnalogOutput)) !=
               0;
    });
}

// ---- Counts ----

int NxIoUnit::CountUsedChannels() const {
    // Counts by id only, whereas CountPointsInModule also wants a mask that is not empty.
    return static_cast<int>(std::count_if(m_Channels.begin(), m_Channels.end(),
                                          [](const NxIoSlot& slot) { return slot.m_nId != -1; }));
}

int NxIoUnit::CountUsedModules() const {
    return static_cast<int>(std::count_if(m_Modules.begin(), m_Modules.end(),
                                          [](const NxIoSlot& slot) { return slot.m_nId != -1; }));
}

int NxIoUnit::CountPointsInModule(int module) const {
    if (module < 0 || module >= m_nNumModules)
        return 0;
    // Cannot divide by zero, since the range check above lets a module through only when
    // m_nNumModules is at least 1.
    const int perModule = m_nNumPts / m_nNumModules;
    int count = 0;
    for (int channel = module * perModule; channel < module * perModule + perModule; ++channel) {
        // A null slot is skipped, so a channel table shorter than the counts suggest only lowers
        // the result.
        const NxIoSlot* slot = GetChannelSlot(channel);
        if (slot && slot->m_nId != -1 && slot->m_Mask.IsNonEmpty())
            ++count;
    }
    return count;
}
