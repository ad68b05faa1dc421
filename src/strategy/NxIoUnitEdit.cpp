/*
 * Carries an edited I/O unit from the editor's entries to the database. Check validates the
 * entries and writes the accepted values into the working unit, ConfirmTypeChange guards a change
 * of type, BuildCommittedUnit copies the working unit into an object of the class that suits the
 * type, and Store adds or updates it. The steps share the entries record: the widened, changed and
 * descriptionOnly marks set by the middle steps decide what Store writes and whether the strategy
 * needs a compile. The given unit serves only as the basis for comparison.
 */
#include "strategy/NxIoUnitEdit.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAppDefinitions.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnitKinds.h"
#include "io/NxLumenPort.h"
#include "io/NxPointConfigurations.h"
#include "items/NxUnitItemCommit.h"
#include "language/NxReservedWords.h"
#include "platform/system/NxNetworkAddress.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"

#include <algorithm>
#include <cctype>

namespace words = NxTypeMaskWords;

namespace NxIoUnitEdit {
namespace {

using NxIoUnitKinds::AllUnits;

// Tested against the strategy's feature flags; when set, CheckAddress skips the test for an
// address in use on Ethernet and the availability test on serial ports.
constexpr uint32_t kAllowsDuplicateAddresses = 0x10;
const NxTypeMask kDigitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);
// Digital point kinds with a feature (counters and the like).
constexpr uint32_t kDigitalFeatureKinds = words::kCounter | words::kQuadratureCounter |
                                          words::kOnPulseMeasurement | words::kOffPulseMeasurement |
                                          words::kFrequencyMeasurement | words::kPeriodMeasurement;

// Limits in seconds, both inclusive, shared by the watchdog and the communication time-out.
constexpr float kMinInterval = 0.001f;
constexpr float kMaxInterval = 1000.0f;
constexpr int kMinTries = 1;
constexpr int kMaxTries = 25;

// Builds a refusal without a beep; the refusals that beep are written out in CheckAddress.
NxIoUnitRefusal Refuse(int messageId, NxIoUnitField field, bool selectText = false) {
    return NxIoUnitRefusal{messageId, field, false, selectText};
}

// The whole mask is compared, so a mask with a further bit in this or another word does not match.
bool IsOnlyWord2(const NxTypeMask& mask, uint32_t bits) {
    return mask == NxTypeMask(0, 0, bits, 0, 0);
}

// The tests run from the plain ones to the one that may ask the user, so the question about a
// deleted name comes up only for a name that is otherwise acceptable.
std::optional<NxIoUnitRefusal> CheckName(NxIoUnitEntries& entries, CStrategyDoc& document) {
    const NxLumenString name = entries.working->GetName();
    if (name.empty())
        return Refuse(253, NxIoUnitField::name);
    // A change of case alone, such as "Pump" to "PUMP", is not a rename; looking it up would risk
    // finding the unit itself and refusing its own name.
    const bool renamed = entries.addMode || !entries.given || !NxEqualsNoCase(name, entries.given->GetName());
    NxDataDude* database = NxIoAccess::Database();
    if (renamed && database && database->FindNameInScope(name, NxScopeStrategy, -1))
        return Refuse(256, NxIoUnitField::name);
    if (!IsValidItemName(name))
        return Refuse(449, NxIoUnitField::name);
    if (IsReservedScriptName(name, /*includeSubroutines=*/1))
        return Refuse(2918, NxIoUnitField::name);
    // A true answer means the name is not to be reused. Message id 0 keeps the editor from showing
    // a further message after the question.
    if (document.ConfirmReuseOfDeletedName(name, AllUnits()))
        return Refuse(0, NxIoUnitField::name);
    return std::nullopt;
}

// The port number of the text: digits only, at most kMaxEthernetPort.
bool ParseEthernetPort(const std::string& text, uint16_t& port) {
    // The digit test keeps out signs and blanks, which std::stoul would accept: "-1" and " 80" are
    // refused here, while "70000" passes and fails the range test below.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long value = std::stoul(text);
    if (value > kMaxEthernetPort)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// 0.0.0.0 or 255.255.255.255 in any spelling the dotted-address rule accepts ("00.0.0.0",
// "000.000.000.000"): the unit reads the text by value.
bool IsNullOrBroadcastAddress(const std::string& text) {
    uint32_t address = 0;
    // A host name does not parse as a dotted address, so it answers false and is left to the host
    // name check.
    return ParseIPv4Address(text, address) && (address == 0 || address == 0xFFFFFFFFu);
}

// The kind of the unit's controller port selects the rules: a network address for Ethernet, a
// number for serial. A port that is not found counts as another kind and is refused with 254. The
// working unit is written only once the tests for its kind have passed.
std::optional<NxIoUnitRefusal> CheckAddress(NxIoUnitEntries& entries, CStrategyDoc& document) {
    NxIoUnit& unit = *entries.working;
    const NxLumenPort* port = document.GetPort(unit.GetControllerPort());
    const int kind = port ? port->GetPortKind() : NxLumenPort::kOtherPort;
    const bool duplicatesAllowed = (document.GetFeatureFlags() & kAllowsDuplicateAddresses) != 0;
    const std::string& address = entries.primaryAddress;
    if (kind == NxLumenPort::kEthernetPort) {
        if (address.empty())
            return NxIoUnitRefusal{0, NxIoUnitField::address, true, false};
        if (IsNullOrBroadcastAddress(address))
            return NxIoUnitRefusal{0, NxIoUnitField::address, true, true};
        std::string message;
        if (!IsValidHostOrAddress(address, message))
            return Refuse(965, NxIoUnitField::address, true);
        // The Ethernet port compared here is the one Check has just stored, so that step has to
        // come first. In edit mode the unit's own id is passed along so that it does not clash
        // with itself; a new unit passes -1.
        if (!duplicatesAllowed &&
            IsIoUnitNetworkAddressInUse(address, unit.GetEthernetPort(), entries.addMode ? -1 : unit.GetId()))
            return Refuse(964, NxIoUnitField::address);
    } else if (kind == NxLumenPort::kSerialPort) {
        if (!duplicatesAllowed && (entries.serialAddress < 0 || !entries.serialAddressAvailable))
            return Refuse(3011, NxIoUnitField::serialAddress);
        // With duplicates allowed, the "none selected" value -1 can get this far; it is stored as
        // 0, where a bare cast would turn it into 65535.
        unit.SetAddress(static_cast<uint16_t>(std::max(entries.serialAddress, 0)));
    } else {
        return Refuse(254, NxIoUnitField::serialAddress);
    }
    unit.SetHostname(address);
    return std::nullopt;
}

// A NaN fails both comparisons and is therefore refused as well.
bool IsInterval(float seconds) {
    return seconds >= kMinInterval && seconds <= kMaxInterval;
}

// The class of a unit type's category.
std::unique_ptr<NxIoUnit> MakeUnitOfCategory(uint64_t typeCode) {
    // The category bits are in the low 32 bits of the code. Digital is tested before analog, and a
    // code with neither bit becomes a mixed unit.
    const auto low = static_cast<uint32_t>(typeCode);
    if (low & words::kDigitalUnits)
        return std::make_unique<NxDigitalIoUnit>();
    if (low & words::kAnalogUnits)
        return std::make_unique<NxAnalogIoUnit>();
    return std::make_unique<NxDigitalAnalogIoUnit>();
}

bool KeepsTemperatureFlag(const NxIoUnit& unit) {
    return dynamic_cast<const NxAnalogIoUnit*>(&unit) || dynamic_cast<const NxDigitalAnalogIoUnit*>(&unit);
}

// Units of other classes are left untouched.
void SetTemperatureFlag(NxIoUnit& unit, int flag) {
    if (auto* analog = dynamic_cast<NxAnalogIoUnit*>(&unit))
        analog->SetExtraFlag(flag);
    else if (auto* mixed = dynamic_cast<NxDigitalAnalogIoUnit*>(&unit))
        mixed->SetExtraFlag(flag);
}

// The description is left out on purpose: BuildCommittedUnit compares it separately to tell a
// change of description alone from one that needs a compile. The temperature flag counts only for
// the classes that keep it.
bool SameSettings(const NxIoUnit& a, const NxIoUnit& b) {
    return a.GetName() == b.GetName() && a.GetTypeMask() == b.GetTypeMask() &&
           a.GetDefinitionId() == b.GetDefinitionId() && a.IsEnabled() == b.IsEnabled() &&
           a.GetControllerPort() == b.GetControllerPort() && a.GetEthernetPort() == b.GetEthernetPort() &&
           a.GetAddress() == b.GetAddress() && a.GetHostname() == b.GetHostname() &&
           a.GetBackupHostname() == b.GetBackupHostname() &&
           a.GetCommunicationTimeout() == b.GetCommunicationTimeout() && a.GetRetries() == b.GetRetries() &&
           a.IsWatchdogEnabled() == b.IsWatchdogEnabled() &&
           a.GetWatchdogTimeout() == b.GetWatchdogTimeout() &&
           (!KeepsTemperatureFlag(a) || a.GetExtraFlag() == b.GetExtraFlag());
}

// The tables a new unit of the type starts with.
void PrepareNewUnitTables(NxIoUnit& unit, const NxIoUnitAddressDefinition& type) {
    unit.SetNumPts(type.GetChannelCount());
    unit.SetNumModules(type.GetModuleCount());
    unit.AllocateChannels(type.GetChannelCount(), /*withModules=*/1);
    // Only types with something in the upper 32 bits of their code go on to the remote unit
    // lookup; for the others the empty tables are all they need.
    if (!(type.GetCode() >> 32))
        return;
    NxAppDefinitions* definitions = NxGetAppDefinitions();
    const NxDEXUnitDefinition* remote =
        definitions ? definitions->GetDefinitionLists().m_RemoteUnits.FindByCode(type.GetCode()) : nullptr;
    // The remote unit's definition fills module slot 0; when the code is not in the list, the slot
    // stays as allocated.
    if (remote)
        unit.SetModuleSlot(0, remote->GetTypeMask(), remote->GetModuleId());
}

// The group words for the type's event/reactions; in edit mode the existing groups keep their
// words as far as the new count reaches.
void PrepareEventReactionGroups(NxIoUnitEntries& entries, const NxIoUnitAddressDefinition& type) {
    NxIoUnit& unit = *entries.working;
    const int count = type.GetEventReactionCount();
    unit.SetNumERs(count);
    unit.SetErAllowed(count > 0 ? 1 : 0);
    if (count == 0)
        return;
    if (entries.addMode) {
        unit.AllocateErGroups(count);
        return;
    }
    // The words are read out before the groups are allocated anew, then written back at the same
    // indexes.
    std::vector<int> words;
    for (int index = 0; index < unit.GetErGroupWordCount(); ++index)
        words.push_back(unit.GetErGroupWord(index));
    // The number of words already suits the type, so the groups stay untouched.
    if (static_cast<int>(words.size()) == count / NxIoUnit::kErsPerGroupWord)
        return;
    unit.AllocateErGroups(count);
    for (size_t index = 0; index < words.size(); ++index)
        unit.SetErGroupWord(static_cast<int>(index), words[index]);
}

} // namespace

// Values accepted before a later refusal stay in the working unit. That does no harm to the opened
// unit, and the next call runs all the checks again from the start.
std::optional<NxIoUnitRefusal> Check(NxIoUnitEntries& entries, CStrategyDoc& document) {
    NxIoUnit& unit = *entries.working;
    if (std::optional<NxIoUnitRefusal> refusal = CheckName(entries, document))
        return refusal;
    if (unit.GetDescription().empty())
        unit.SetDescription(" ");
    uint16_t ethernetPort = 0;
    // The port text is checked for serial units too, since the kind of port is looked at only in
    // CheckAddress.
    if (!ParseEthernetPort(entries.ethernetPortText, ethernetPort))
        return Refuse(3010, NxIoUnitField::ethernetPort);
    unit.SetEthernetPort(ethernetPort);
    if (!entries.type)
        return Refuse(3029, NxIoUnitField::type);
    if (std::optional<NxIoUnitRefusal> refusal = CheckAddress(entries, document))
        return refusal;
    // The watchdog time counts only while the watchdog is enabled; a disabled one may hold a value
    // outside the limits, such as 0.
    if (unit.IsWatchdogEnabled() && !IsInterval(unit.GetWatchdogTimeout()))
        return Refuse(255, NxIoUnitField::watchdogTimeout);
    if (!IsInterval(unit.GetCommunicationTimeout()))
        return Refuse(255, NxIoUnitField::communicationTimeout);
    // Both ends are allowed: 1 and 25 pass, 0 and 26 are refused. The setter is reached only with
    // a value in this range.
    if (entries.tries < kMinTries || entries.tries > kMaxTries)
        return Refuse(3034, NxIoUnitField::tries);
    unit.SetRetries(entries.tries);
    return std::nullopt;
}

// Answers true at once for a new unit or an unchanged type mask. Otherwise there are two hurdles:
// points that rely on features the new type lacks block the change outright, and after that the
// user has to agree.
bool ConfirmTypeChange(NxIoUnitEntries& entries) {
    if (entries.addMode || !entries.given || entries.working->GetTypeMask() == entries.given->GetTypeMask())
        return true;
    const NxIoUnit& given = *entries.given;
    const NxTypeMask oldMask = given.GetTypeMask();
    const NxTypeMask newMask = entries.working->GetTypeMask();
    // The two kinds whose digital features work only on their own kind.
    const bool oldHasFeatures =
        IsOnlyWord2(oldMask, words::kMixed32ChannelUnit) || IsOnlyWord2(oldMask, words::kMixed64ChannelUnit);
    const bool newHasFeatures =
        IsOnlyWord2(newMask, words::kMixed32ChannelUnit) || IsOnlyWord2(newMask, words::kMixed64ChannelUnit);
    // A change between the two kinds with features skips the scan, as does one that starts from a
    // kind without them.
    if (oldHasFeatures && !newHasFeatures) {
        std::string lines;
        NxDataDude* database = NxIoAccess::Database();
        for (int channel = 0; channel < given.GetNumPts() && database; ++channel) {
            // The opened unit's channels are scanned, as they hold the points configured under the
            // old type. An id of -1 marks a channel without a point.
            const NxIoSlot* slot = given.GetChannelSlot(channel);
            if (!slot || slot->m_nId == -1 || !(slot->m_Mask.GetWord(0) & kDigitalFeatureKinds))
                continue;
            std::unique_ptr<NxLumenItem> point;
            if (database->FindItemById(point, slot->m_nId, kDigitalPoints, NxScopeStrategy, -1) && point)
                lines += "Digital point: " + point->GetName() + "\n";
        }
        // Each affected point has added a line, so any text here means that the change is refused
        // without asking the question below.
        if (!lines.empty()) {
            NxMessageBox(
                "The type of the I/O unit has been changed such that certain digital point features\n"
                "will no longer function correctly. The points below must be modified before the\n"
                "I/O unit type change will be allowed.\n\n" +
                    lines,
                MB_OK);
            return false;
        }
    }
    const std::string oldName = GetTypeName(oldMask, 0);
    const std::string newName = GetTypeName(newMask, 0);
    const std::string question =
        "The type of the I/O unit has been changed from a " + oldName + " to a " + newName +
        ".\n\nMost commands that use this I/O unit will be automatically modified.\n\nA few commands will "
        "need "
        "to be changed manually. The following commands may be affected by changing the type:\n  + Commands "
        "like \"Set Mixed 64 I/O Unit from MOMO Masks\" will need to be changed to the more generic \"Set "
        "I/O "
        "Unit from MOMO Masks\"\n  + The \"Move to Pointer\" command will need to be adjusted to use a "
        "pointer "
        "to a " +
        newName + ".\n  + Any subroutines that expect a " + oldName +
        " will need to be adjusted.\n\nAny such issues will be caught as compiler errors.\n\nDo you want to "
        "continue?";
    if (NxMessageBox(question, MB_YESNO) != IDYES)
        return false;
    // Widening waits for the user's Yes, so a declined change leaves the working unit's slots
    // alone. The result is kept because Store must later write the points that the widening moved.
    if (entries.working->GetNumPts() == NxIoUnit::kLegacyChannelCount)
        entries.widened = entries.working->WidenChannelSlots();
    return true;
}

std::unique_ptr<NxIoUnit> BuildCommittedUnit(NxIoUnitEntries& entries) {
    if (!entries.type)
        return nullptr;
    const NxIoUnitAddressDefinition& type = *entries.type;
    if (entries.addMode)
        PrepareNewUnitTables(*entries.working, type);
    // The tables and groups are set up on the working unit before the copy below, so that the
    // committed unit receives them.
    PrepareEventReactionGroups(entries, type);

    // The chosen type may call for another class than the working unit has, and an object cannot
    // change its class; hence a new object that takes over the contents.
    std::unique_ptr<NxIoUnit> committed = MakeUnitOfCategory(type.GetCode());
    committed->CopyFrom(*entries.working);
    // Set after the copy, so that the editor's choice replaces whatever CopyFrom brought along.
    if (KeepsTemperatureFlag(*committed))
        SetTemperatureFlag(*committed, entries.temperatureFlag);
    // These values stand for a new unit: it always counts as changed, and never as a change of
    // description alone.
    entries.changed = 1;
    entries.descriptionOnly = 0;
    entries.kindChanged = 0;
    if (!entries.addMode && entries.given) {
        // With equal settings the description decides both marks: a new description gives changed
        // 1 and descriptionOnly 1, an equal one gives 0 and 0. Any other difference keeps 1 and 0.
        if (SameSettings(*committed, *entries.given)) {
            entries.changed = committed->GetDescription() != entries.given->GetDescription();
            entries.descriptionOnly = entries.changed;
        }
        entries.kindChanged = dynamic_cast<NxDigitalAnalogIoUnit*>(committed.get()) &&
                              committed->GetTypeMask() != entries.given->GetTypeMask();
    }
    return committed;
}

// All three conditions must hold: a new unit, of the mixed class, whose type mask belongs to a
// newer module family.
bool OffersModuleDetection(const NxIoUnitEntries& entries, const NxIoUnit& committed) {
    return entries.addMode && dynamic_cast<const NxDigitalAnalogIoUnit*>(&committed) &&
           NxIoUnitKinds::IsNewerModuleFamily(committed.GetTypeMask());
}

bool AllocateUnitId(NxIoUnit& committed) {
    NxDataDude* database = NxIoAccess::Database();
    int id = -1;
    // The committed unit's id is set only after a successful draw; on failure it keeps the one it
    // had.
    if (!database || !database->AllocateItemId(id, AllUnits(), NxScopeStrategy, -1))
        return false;
    committed.SetId(id);
    return true;
}

// Expects the unit from BuildCommittedUnit and the marks it set. In edit mode an unchanged unit
// writes nothing, leaves the strategy's flags alone and still answers 1.
int Store(NxIoUnitEntries& entries, NxIoUnit& committed, CStrategyDoc& document) {
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return 0;
    if (entries.addMode) {
        // A refused add returns before the pending item or the strategy's flags are touched.
        if (!database->AddItem(committed, &document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0))
            return 0;
        // A unit created for another dialog (an operand named on the fly) goes back to it.
        NxUnitItemCommit::HandToPendingItem(committed.GetTypeMask(), committed.GetId(),
                                            &committed.GetNameRef());
    } else if (entries.changed) {
        // The points on the moved channels are written before the unit that refers to them.
        if (entries.widened)
            committed.WriteWidenedChannels();
        database->UpdateItem(committed, &document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0);
    }
    if (entries.changed) {
        document.SetModifiedFlag(1);
        // A new description leaves the strategy to be saved but asks for no compile.
        if (!entries.descriptionOnly)
            document.SetNeedsCompile(1);
    }
    return 1;
}

void EnableAllUnits(int enabled, CStrategyDoc& document) {
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return;
    // The ids are gathered first and the units written afterwards, so the database is not changed
    // while it is being visited.
    std::vector<int> ids;
    database->VisitItems(AllUnits(), NxScopeStrategy, -1, [&ids](NxLumenItem& item) {
        ids.push_back(item.GetId());
        return true;
    });
    for (int id : ids) {
        std::unique_ptr<NxLumenItem> item;
        database->FindItemById(item, id, AllUnits(), NxScopeStrategy, -1);
        // An id that yields no item, or an item that is not an I/O unit, is skipped.
        auto* unit = dynamic_cast<NxIoUnit*>(item.get());
        if (!unit)
            continue;
        unit->SetEnabled(enabled);
        database->UpdateItem(*unit, &document, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0);
    }
    document.SetModifiedFlag(1);
    document.SetNeedsCompile(1);
}

// Counts what is in the unit after the detection: 4 modules and 16 used channels on "Rack1" give
// the module text with 4 and, if channels were created, a second one with 16. A unit without
// modules gets the contact message whatever channelsCreated says.
std::string DetectionReport(const NxIoUnit& unit, bool channelsCreated) {
    const int modules = unit.CountUsedModules();
    if (modules < 1)
        return "The device could not be contacted.";
    std::string text = NxFormat("\n%d modules were automatically detected\nand added to I/O Unit %s.\n",
                                modules, unit.GetName().c_str());
    if (channelsCreated)
        text += NxFormat("\n%d channels were created and added.\n", unit.CountUsedChannels());
    return text + "\n";
}

} // namespace NxIoUnitEdit
