/*
 * Decides which unit types the editor lists and which optional rows it shows for a type. ForAdd
 * filters the whole definition list by feature flags, while ForEdit starts from the unit's present
 * type and looks up its permitted changes in kTypeChanges. The Shows functions answer from a type
 * definition, the unit's mask or both. Types are matched by the bits of mask word 2, which
 * correspond to the low 32 bits of a type's code.
 */
#include "ui/iounits/NxIoUnitTypeRows.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxIoUnitDefinitionList.h"

#include <utility>

namespace NxIoUnitTypeRows {
namespace {

using namespace NxTypeMaskWords;

// Tested against a type's own flags. The value equals kShowsOlderProducts, so a type carrying only
// this flag is listed just when that feature is on.
constexpr uint32_t kOlderProductFlag = 0x2;
constexpr uint32_t kOlderFamilyFlag = 0x8;
// The unit types offered with redundancy (the remote units of word 4 too).
constexpr uint32_t kTypesWithRedundancy =
    kDigitalRackUnit | kMixed64ChannelUnit | kMixed64ChannelCompactUnit | kDigitalQuadRackUnit |
    kAnalogRackUnit | kModularUnits | kMixed32ChannelUnit | kMixedCompact64ChannelUnit |
    kHighDensityMixedUnit | kMixedExtended64ChannelUnit;
// An exclusion list: a type not named here shows the watchdog row.
constexpr uint32_t kTypesWithoutWatchdog =
    kDigitalRemoteSimpleUnit | kDigitalRemoteSimplePairedUnit | kHighDensityMixedUnit;
constexpr uint32_t kTypesWithLoopback = kDigital64ChannelEthernetRackUnit | kMixedCompactEthernetRackUnit |
                                        kMixed64ChannelEthernetBrainUnit | kModularUnits |
                                        kMixed32ChannelUnit | kMixedCompact64ChannelUnit |
                                        kHighDensityMixedUnit | kMixedExtended64ChannelUnit;

// The types a unit may change to, by the first word-2 bit of its mask that has a row.
const std::pair<uint32_t, std::vector<uint32_t>> kTypeChanges[] = {
    {kMixed32ChannelUnit, {kMixedCompact64ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kMixedCompact64ChannelUnit, {kMixed32ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kMixed64ChannelUnit, {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kMixed64ChannelCompactUnit, {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelUnit}},
    {kMixed64ChannelSerialUnit, {kMixed32ChannelUnit, kMixed64ChannelUnit}},
    {kMixed64ChannelPidUnit,
     {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit,
      kMixed64ChannelSerialUnit}},
    {kMixedExtended64ChannelUnit, {kMixed32ChannelUnit}},
    {kDigital64ChannelEthernetUnits,
     {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kMixedEthernetRackUnits, {kMixed32ChannelUnit, kMixedExtended64ChannelUnit, kMixed64ChannelUnit}},
    {kMixed64ChannelEthernetBrainUnit | kMixed64ChannelWirelessUnit,
     {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kHighDensityMixedUnit,
     {kMixed32ChannelUnit, kMixedCompact64ChannelUnit, kMixed64ChannelUnit, kMixed64ChannelCompactUnit}},
    {kModularUnit, {kModularExpansionUnit}},
    {kModularExpansionUnit, {kModularUnit}},
};

// The row keeps a pointer to the definition, not a copy, so the definition must outlive the rows.
NxIoUnitTypeRow TypeRow(const NxIoUnitAddressDefinition& type) {
    return {NxIoUnitTypeRow::Kind::type, type.GetName(), type.GetTypeDescription(), &type};
}

NxIoUnitTypeRow Heading(std::string text) {
    return {NxIoUnitTypeRow::Kind::heading, std::move(text), {}, nullptr};
}

} // namespace

// Keeps the order of the definition list and puts a blank heading before the first listed type of
// each product group.
std::vector<NxIoUnitTypeRow> ForAdd(const NxIoUnitDefinitionList& types, uint32_t featureFlags) {
    const bool redundancy = (featureFlags & kRedundancy) != 0;
    std::vector<NxIoUnitTypeRow> rows;
    bool rackHeading = false, olderHeading = false, familyHeading = false;
    for (size_t i = 0; i < types.GetCount(); ++i) {
        const NxIoUnitAddressDefinition& type = *types.GetAt(i);
        const uint32_t flags = type.GetFlags();
        // A type without flags is open to every strategy; otherwise one shared bit is enough.
        // Flags 0x2 pass with features 0x42 but not with 0x40.
        if (flags != 0 && !(flags & featureFlags))
            continue;
        const uint64_t code = type.GetCode();
        // With redundancy the low half of the code must hit the table, or one of bits 32 to 34
        // must be set. A code of 0x100000000 has an empty low half but passes by bit 32.
        if (redundancy && !(static_cast<uint32_t>(code) & kTypesWithRedundancy) && !((code >> 32) & 7))
            continue;
        // Each group has its own done flag, so its heading appears at most once. It has to run
        // before the type's row is added, and only for types that passed both filters, or a
        // heading could stand over an empty group.
        const auto headingBefore = [&rows](bool& done, bool applies) {
            if (applies && !done) {
                rows.push_back(Heading(""));
                done = true;
            }
        };
        // Compares the whole code, unlike the bit tests elsewhere, so just this exact type opens
        // the group.
        headingBefore(rackHeading, code == kMixed32ChannelUnit);
        headingBefore(olderHeading, (flags & kOlderProductFlag) != 0);
        headingBefore(familyHeading, (flags & kOlderFamilyFlag) != 0);
        rows.push_back(TypeRow(type));
    }
    // The link row makes sense only while the older products are hidden, and it is left out under
    // redundancy.
    if (!redundancy && !(featureFlags & kShowsOlderProducts)) {
        rows.push_back(Heading(""));
        rows.push_back({NxIoUnitTypeRow::Kind::olderProducts, kOlderProductsText, {}, nullptr});
    }
    return rows;
}

// The current type is found by its code, the alternatives by the unit's mask. A current type
// missing from the definitions gets neither heading nor row.
std::vector<NxIoUnitTypeRow> ForEdit(const NxIoUnitDefinitionList& types, uint64_t unitType,
                                     const NxTypeMask& unitMask) {
    std::vector<NxIoUnitTypeRow> rows;
    if (const NxIoUnitAddressDefinition* current = types.FindByCode(unitType)) {
        rows.push_back(Heading("Current Type"));
        rows.push_back(TypeRow(*current));
    }
    rows.push_back(Heading("Other Possible Types"));
    // The table is searched in order and the first matching row wins, so the order of kTypeChanges
    // matters for a mask that matches several rows.
    for (const auto& [bits, offered] : kTypeChanges) {
        if (!(unitMask.GetWord(2) & bits))
            continue;
        // A code without a definition in the list is silently left out.
        for (uint32_t code : offered)
            if (const NxIoUnitAddressDefinition* type = types.FindByCode(code))
                rows.push_back(TypeRow(*type));
        break;
    }
    if (rows.size() == 3 && rows[1].kind == NxIoUnitTypeRow::Kind::type)
        return {rows[1]};
    return rows;
}

// A null type, as when a heading is selected, shows no temperature row.
bool ShowsTemperatureRow(const NxIoUnitAddressDefinition* type) {
    return type && (type->GetOptionWord() & NxIoUnitAddressDefinition::ChoosesTemperatureUnit);
}

bool ShowsWatchdogRow(const NxTypeMask& unitMask) {
    return !(unitMask.GetWord(2) & kTypesWithoutWatchdog);
}

// The type only has to be present; the mask makes the decision.
bool ShowsLoopback(const NxIoUnitAddressDefinition* type, const NxTypeMask& unitMask) {
    return type && (unitMask.GetWord(2) & kTypesWithLoopback);
}

} // namespace NxIoUnitTypeRows
