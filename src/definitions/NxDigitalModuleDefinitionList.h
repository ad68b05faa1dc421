#pragma once
// The digital input or digital output module types, in file order.

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxDigitalModuleDefinition.h"

#include <cstdint>

class NxIoUnitAddressDefinition;
class NxItemDataList;
class NxItemDataReportList;

class NxDigitalModuleDefinitionList : public NxDefinitionList<NxDigitalModuleDefinition> {
public:
    // The unit kinds that let a class 2 module sit on a unit type (word 4 high, word 2 low).
    static constexpr uint64_t ClassTwoUnitTypes =
        uint64_t{NxTypeMaskWords::kAllUnitsHigh} << 32 | NxTypeMaskWords::kModularUnits |
        NxTypeMaskWords::kMixed64ChannelUnit | NxTypeMaskWords::kMixed64ChannelCompactUnit |
        NxTypeMaskWords::kMixed64ChannelSerialUnit | NxTypeMaskWords::kMixed64ChannelPidUnit |
        NxTypeMaskWords::kMixed32ChannelUnit | NxTypeMaskWords::kMixedCompact64ChannelUnit |
        NxTypeMaskWords::kMixedExtended64ChannelUnit;

    // Adds every module type whose unit kinds (word 4 high, word 2 low) share a bit with the
    // unit types, by name with the definition as item data; returns how many.
    uint16_t FillComboForUnitTypes(NxItemDataList& combo, uint64_t unitTypes);
    // Adds a row for every module type that fits the unit type and may sit at the position: a
    // class 1 module at a position of the unit type's class 1 position mask; a class 2 module,
    // on the unit kinds of ClassTwoUnitTypes, at a position of its class 2 position mask
    // (NxIoUnitAddressDefinition::GetPositionMaskForModuleClass). Columns "Part" (the name before
    // its first ':', the whole name without one), "Channels" and "Type(s)" (the name after the
    // ':'). No two rows are merged. Returns how many.
    uint16_t FillModuleList(NxItemDataReportList& list, const NxIoUnitAddressDefinition& unit, int position);
};
