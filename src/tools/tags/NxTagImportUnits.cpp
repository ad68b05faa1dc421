// The unit records (IOUNIT, IOUNIT2) and the MODULE record of the tag database import.

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogIoUnit.h"
#include "io/NxDigitalAnalogIoUnit.h"
#include "io/NxDigitalIoUnit.h"
#include "platform/text/NxFormat.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagImport.h"
#include "tools/tags/NxTagImportTexts.h"

#include <algorithm>

using namespace NxTagFile;

namespace {

namespace words = NxTypeMaskWords;

// What a unit record gives, past its definition and name.
struct UnitSettings {
    NxLumenString description;
    // Kept as an int so that the range check in UnitRecord sees the whole number; it is narrowed
    // to a byte only after that check.
    int port = 0;
    uint16_t ethernetPort = 0;
    uint16_t address = 0;
    NxLumenString hostname;
    NxLumenString backupHostname;
    bool watchdog = false;
    float timeout = 0.0f;
    bool enabled = false;
    bool fahrenheit = false;
};

// The code picks the class to look for and the cast confirms it. On an update the code comes from
// the record while the unit keeps its own definition; if the two differ in class, the flag stays
// as it was. Digital-only units are passed over.
void SetTemperatureScale(NxIoUnit& unit, uint64_t code, bool fahrenheit) {
    if (IsAnalogOnlyUnit(code)) {
        if (auto* analog = dynamic_cast<NxAnalogIoUnit*>(&unit))
            analog->SetExtraFlag(fahrenheit);
    } else if (IsMixedUnit(code)) {
        if (auto* mixed = dynamic_cast<NxDigitalAnalogIoUnit*>(&unit))
            mixed->SetExtraFlag(fahrenheit);
    }
}

// Shared by new and updated units. The record overwrites what the unit had: a serial record has an
// empty hostname, so it clears a stored one, and a missing backup hostname clears the stored
// backup.
void ApplyNetworkSettings(NxIoUnit& unit, const UnitSettings& settings) {
    unit.SetDescription(settings.description);
    unit.SetControllerPort(static_cast<uint8_t>(settings.port));
    unit.SetEthernetPort(settings.ethernetPort);
    // Both numeric addresses are zeroed, so the network address given here is only the hostname
    // text set below.
    unit.SetIpAddress(0, 0);
    unit.SetIpAddress(1, 0);
    unit.SetHostname(settings.hostname);
    unit.SetBackupHostname(settings.backupHostname);
}

// Must accept only codes that MakeUnit can build, since UnitRecord uses the result of MakeUnit
// without testing for null.
bool HasUnitClass(uint64_t code) {
    return IsDigitalOnlyUnit(code) || IsAnalogOnlyUnit(code) || IsMixedUnit(code);
}

// A new unit of the class the code's kind selects; null for a code of no unit class.
std::unique_ptr<NxIoUnit> MakeUnit(uint64_t code, const UnitSettings& s, uint16_t address) {
    const auto port = static_cast<uint8_t>(s.port);
    if (IsDigitalOnlyUnit(code))
        return std::make_unique<NxDigitalIoUnit>(1, port, address, s.watchdog, s.timeout, s.enabled,
                                                 /*erAllowed=*/1);
    if (IsAnalogOnlyUnit(code))
        return std::make_unique<NxAnalogIoUnit>(1, port, address, s.watchdog, s.timeout, s.enabled,
                                                /*erAllowed=*/1);
    if (IsMixedUnit(code))
        return std::make_unique<NxDigitalAnalogIoUnit>(1, port, address, s.watchdog, s.timeout, s.enabled,
                                                       /*erAllowed=*/0);
    return nullptr;
}

} // namespace

bool NxTagImport::CheckName(const NxLumenString& name, const char* improperFormat, std::string_view field) {
    if (IsValidItemName(name))
        return true;
    Report(improperFormat, field);
    return false;
}

// Tells a name that may be updated from one that is blocked. The first lookup takes a holder of
// any kind in the strategy; the kinds matter only if there is one.
NxTagImport::NameHolder NxTagImport::WhoHolds(const NxLumenString& name, const NxTypeMask& kinds) {
    const NxLumenItem* holder = m_database.FindNameInScope(name, NxScopeStrategy, -1);
    if (!holder)
        return NameHolder::none;
    // The first lookup gives one item, so when that one is of another kind, the second search,
    // which ignores case, can still find an item of the wanted kinds under the same name.
    if (holder->GetTypeMask().Intersects(kinds) ||
        m_database.IsNameUsedInKind(name, kinds, NxScopeStrategy, -1, /*ignoreCase=*/1))
        return NameHolder::ofKinds;
    return NameHolder::other;
}

// Reads the fields strictly in record order, as each Take moves on to the next: type, name,
// description, port, Ethernet port, address or host, watchdog, timeout, enabled, temperature scale
// and an optional backup host. IOUNIT has a type name after the type code. The unit of this record
// is written only after the required fields have passed, so a rejected record leaves no half-made
// unit.
NxTagImport::Outcome NxTagImport::UnitRecord(bool channelTypeRecord) {
    // The previous unit is stored before the reset drops it. The rest is cleared up front so that
    // a record rejected below leaves none of this state for the records after it; m_yesToAll is
    // not cleared and carries over.
    StoreUnit();
    m_unit.reset();
    m_channelFacts.clear();
    m_unitId = -1;
    m_update = false;
    m_skip = false;

    // The unit type: by its code (IOUNIT) or by its exact name (IOUNIT2).
    std::string_view field;
    if (!Take(field))
        return Outcome::rejected;
    const NxIoUnitAddressDefinition* definition =
        channelTypeRecord ? m_lists.m_IoUnits.FindByNameExact(NxLumenString(field))
                          : m_lists.m_IoUnits.FindByCode(static_cast<uint32_t>(ReadCodeField(field)));
    if (!definition || !HasUnitClass(definition->GetCode())) {
        Report(ImportTexts::kIncompatibleUnit, field);
        return Outcome::rejected;
    }
    m_definition = definition;
    const uint64_t code = definition->GetCode();
    if (!channelTypeRecord && !Take(field)) // the unit type name, not used
        return Outcome::rejected;

    if (!Take(field))
        return Outcome::rejected;
    const NxLumenString name(field);
    if (!CheckName(name, ImportTexts::kUnitNameFormat, field))
        return Outcome::rejected;
    const NxTypeMask units = NxIoUnitKinds::AllUnits();
    bool update = false;
    switch (WhoHolds(name, units)) {
    case NameHolder::ofKinds:
        // Two kinds of answer leave update false: no, which returns accepted with m_skip set, and
        // a cancel, which returns cancelled.
        if (const Outcome answer = AskToUpdate(name, update); !update)
            return answer;
        break;
    case NameHolder::other:
        Report(ImportTexts::kUnitNameUsed, field);
        return Outcome::rejected;
    case NameHolder::none:
        break;
    }

    UnitSettings settings;
    if (!Take(field))
        return Outcome::rejected;
    settings.description = NxLumenString(field);
    // The controller port as written; a value that does not fit the port's byte is refused
    // rather than stored cut.
    if (!Take(field))
        return Outcome::rejected;
    settings.port = ReadDecimalField(field);
    const bool serial = IsSerialUnit(code);
    // The conditional binds last, so the test reads: outside 0 to 3 for serial, anything but 8
    // otherwise. Port 3 passes for a serial unit and port 8 does not.
    if (serial ? settings.port < 0 || settings.port > 3 : settings.port != 8) {
        Report(serial ? ImportTexts::kSerialPort : ImportTexts::kEthernetPort, field);
        return Outcome::rejected;
    }
    if (!Take(field))
        return Outcome::rejected;
    settings.ethernetPort = static_cast<uint16_t>(ReadDecimalField(field));
    if (!Take(field))
        return Outcome::rejected;
    if (serial) {
        settings.address = static_cast<uint16_t>(ReadDecimalField(field));
        // Remembered beyond this record: after a serial unit at address 5, a new network unit is
        // also built with address 5.
        m_lastSerialAddress = settings.address;
    } else {
        if (field == "0" || field == "0.0.0.0") {
            Report(ImportTexts::kInvalidIpAddress, field);
            return Outcome::rejected;
        }
        settings.hostname = NxLumenString(field);
        WarnOfSharedHostname(settings.hostname, name, field);
    }
    if (!Take(field))
        return Outcome::rejected;
    settings.watchdog = IsTrueField(field);
    if (!Take(field))
        return Outcome::rejected;
    settings.timeout = ReadFloatField(field);
    if (!Take(field))
        return Outcome::rejected;
    settings.enabled = IsTrueField(field);
    if (!Take(field))
        return Outcome::rejected;
    settings.fahrenheit = ReadDecimalField(field) != 0;
    // This field may be missing, so a failed Take does not reject the record here.
    if (Take(field))
        settings.backupHostname = NxLumenString(field);

    if (update) {
        std::unique_ptr<NxLumenItem> item;
        m_database.FindItemByName(item, name, units, NxScopeStrategy, -1);
        if (!dynamic_cast<NxIoUnit*>(item.get()))
            return Outcome::accepted;
        m_unit.reset(static_cast<NxIoUnit*>(item.release()));
        // The unit keeps its address, definition, kind and tables.
        ApplyNetworkSettings(*m_unit, settings);
        m_unit->SetWatchdogEnabled(settings.watchdog);
        m_unit->SetWatchdogTimeout(settings.timeout);
        m_unit->SetEnabled(settings.enabled);
        SetTemperatureScale(*m_unit, code, settings.fahrenheit);
        m_database.UpdateItem(*m_unit, m_app.GetStrategyDoc(), /*treeFlag=*/0, NxScopeStrategy, -1,
                              /*scriptFlag=*/0, /*forceFlag=*/0);
        MarkStrategyChanged();
        // Comes after the write because it moves m_unit through the parameter and back, then
        // caches the unit's id and layout.
        SetCurrentUnit(std::move(m_unit));
        m_update = true;
        return Outcome::accepted;
    }

    // A network unit takes the serial address last read in this import.
    m_unit = MakeUnit(code, settings, serial ? settings.address : m_lastSerialAddress);
    SetTemperatureScale(*m_unit, code, settings.fahrenheit);
    m_unit->SetDefinitionId(code);
    m_unit->SetTypeMask(UnitMaskOfCode(code));
    m_unit->SetName(name);
    ApplyNetworkSettings(*m_unit, settings);
    m_unit->SetNumModules(definition->GetModuleCount());
    m_unit->SetNumPts(definition->GetChannelCount());
    // Needs SetNumPts first, since the count is read back from the unit.
    m_unit->AllocateChannels(m_unit->GetNumPts(), /*withModules=*/1);
    m_unit->SetNumERs(definition->GetEventReactionCount());
    m_unit->SetErAllowed(definition->GetEventReactionCount() != 0);
    if (m_unit->IsErAllowed())
        m_unit->AllocateErGroups(m_unit->GetNumERs());
    int id = -1;
    if (m_database.AllocateItemId(id, units, NxScopeStrategy, -1))
        m_unit->SetId(id);
    m_database.AddItem(*m_unit, m_app.GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1,
                       /*scriptFlag=*/0);
    SetCurrentUnit(std::move(m_unit));
    return Outcome::accepted;
}

// Takes ownership and caches the unit's id, channel family and channels per module. The unit must
// not be null and must already have its id.
void NxTagImport::SetCurrentUnit(std::unique_ptr<NxIoUnit> unit) {
    m_unit = std::move(unit);
    m_unitId = m_unit->GetId();
    m_unitChannelTypes = IsChannelTypeFamily(NxIoUnitKinds::UnitTypeOf(m_unit->GetTypeMask()));
    m_unitPerModule = m_unit->GetChannelsPerModule();
    // The module check of the points looks at the other points of their module.
    const bool moduleCheck = !m_unitChannelTypes && m_unitPerModule > 1;
    // One blank entry per point: 32 points at 4 channels per module give 32 entries, while at 1
    // channel per module the list is emptied. The max keeps a negative count from turning into a
    // huge size.
    m_channelFacts.assign(moduleCheck ? static_cast<size_t>(std::max(m_unit->GetNumPts(), 0)) : 0,
                          PointFacts());
}

// The outcome alone does not tell yes from no, as both are accepted; the caller must look at
// update.
NxTagImport::Outcome NxTagImport::AskToUpdate(const NxLumenString& name, bool& update) {
    update = false;
    if (m_yesToAll) {
        update = true;
        return Outcome::accepted;
    }
    const std::string text = NxFormat(ImportTexts::kUnitExistsText, name.c_str());
    switch (m_app.GetUiHooks().Io().RunUnitExistsPrompt(text, ImportTexts::kUnitExistsCaption)) {
    case IoUiHooks::unitExistsYesToAll:
        m_yesToAll = true;
        [[fallthrough]];
    case IoUiHooks::unitExistsYes:
        update = true;
        return Outcome::accepted;
    case IoUiHooks::unitExistsNo:
        // The unit's records are passed over up to the next unit record.
        m_skip = true;
        return Outcome::accepted;
    default:
        NxMessageBox(ImportTexts::kImportAborted);
        return Outcome::cancelled;
    }
}

void NxTagImport::WarnOfSharedHostname(const NxLumenString& hostname, const NxLumenString& name,
                                       std::string_view field) {
    bool shared = false;
    m_database.VisitItems(NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, [&](NxLumenItem& item) {
        const auto* unit = dynamic_cast<const NxIoUnit*>(&item);
        // The unit's own entry is left out by name, so updating a unit without changing its host
        // gives no warning about itself.
        shared = unit && unit->GetHostname() == hostname && unit->GetName() != name;
        // Returning false ends the visit at the first match; another unit visited after it would
        // overwrite shared.
        return !shared;
    });
    if (shared)
        Report(ImportTexts::kSharedHostname, field);
}

// Fills one slot of the current unit's module table from three fields: position, kind bits and
// type number. Without a current unit the record is passed over as accepted.
NxTagImport::Outcome NxTagImport::ModuleRecord() {
    NxIoUnit* unit = CurrentUnit();
    if (!unit)
        return Outcome::accepted;
    std::string_view field;
    if (!Take(field))
        return Outcome::rejected;
    // Kept because field is reused by the next two reads; when the slot is refused it goes back
    // into m_fieldRead, so that member holds the position and not the type number.
    const std::string_view moduleField = field;
    const int module = ReadDecimalField(field);
    if (!Take(field))
        return Outcome::rejected;
    const auto kindWord = static_cast<uint32_t>(ReadCodeField(field));
    if (!Take(field))
        return Outcome::rejected;
    const int typeWord = ReadDecimalField(field);
    // Kinds with an analog bit go into the second word of the mask, the others into the first.
    const NxTypeMask mask = (kindWord & words::kAnalogInputOrOutput) ? NxTypeMask(0, kindWord, 0, 0, 0)
                                                                     : NxTypeMask(kindWord, 0, 0, 0, 0);
    // A module position outside the unit's module table is refused.
    if (!unit->SetModuleSlot(module, mask, typeWord)) {
        m_fieldRead = moduleField;
        return Outcome::rejected;
    }
    MarkUnitChanged();
    return Outcome::accepted;
}
