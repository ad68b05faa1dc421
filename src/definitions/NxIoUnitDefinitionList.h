#pragma once
// The I/O unit types of "boards.zel.def", in file order.

#include "definitions/NxDefinitionList.h"
#include "definitions/NxIoUnitAddressDefinition.h"

#include <cstdint>

class NxIoUnitDefinitionList : public NxDefinitionList<NxIoUnitAddressDefinition> {
public:
    // The first unit type whose 64-bit code equals the unit type in both halves, or null; the
    // position rule of the definition lookups (NxDefinitionLookup.h).
    NxIoUnitAddressDefinition* FindByCode(uint64_t unitType, int* position = nullptr) const;
    // The first unit type with exactly that name (case-sensitive), or null.
    NxIoUnitAddressDefinition* FindByNameExact(NxLumenString name) const;
};
