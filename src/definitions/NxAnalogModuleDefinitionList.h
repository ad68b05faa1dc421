#pragma once
// The analog input or analog output module types, in file order.

#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionList.h"

#include <cstdint>

class NxItemDataList;
class NxItemDataReportList;

class NxAnalogModuleDefinitionList : public NxDefinitionList<NxAnalogModuleDefinition> {
public:
    // The first module type with the module number, walking with the list's cursor from the
    // head; the cursor stays after it for FindNextByModuleNumber. Null when none has it.
    NxAnalogModuleDefinition* FindByModuleNumber(uint32_t moduleNumber);
    // The next module type with the module number after the cursor, or null. Any other use of
    // the cursor in between changes where this continues.
    NxAnalogModuleDefinition* FindNextByModuleNumber(uint32_t moduleNumber);

    // Adds every module type whose compatible unit kinds (word 4 high, word 2 low) share a bit
    // with the unit types, by name with the definition as item data; returns how many.
    uint16_t FillComboForUnitTypes(NxItemDataList& combo, uint64_t unitTypes);
    // Adds a row for every module type that fits all the unit types (every type for an empty
    // set), one per module number (the first that fits): "Part" (the name before its first
    // ':', empty without one), "Channels" and "Type(s)" (the last text of the record).
    // Returns how many.
    uint16_t FillModuleList(NxItemDataReportList& list, uint64_t unitTypes);
};
