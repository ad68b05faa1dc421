#pragma once
// The serial module types of "SerialModules.zel.def", in file order.

#include "definitions/NxDefinitionList.h"
#include "definitions/NxSerialModuleDefinition.h"

#include <cstdint>

class NxItemDataReportList;

class NxSerialModuleDefinitionList : public NxDefinitionList<NxSerialModuleDefinition> {
public:
    // Adds a row for every module type whose unit kinds hold all the unit types (every type for
    // an empty set), one per module number (the first that fits): "Part" (the name before its
    // first ':', empty without one), "Channels" and "Type(s)" (the type description). Returns
    // how many.
    uint16_t FillModuleList(NxItemDataReportList& list, uint64_t unitTypes);
};
