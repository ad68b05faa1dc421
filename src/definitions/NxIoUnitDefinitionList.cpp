/*
 * Finds a unit type by code or by name; both searches use the same first-match helper and differ
 * in their test, and the name search reports no position.
 */
#include "definitions/NxIoUnitDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"

NxIoUnitAddressDefinition* NxIoUnitDefinitionList::FindByCode(uint64_t unitType, int* position) const {
    return NxFindFirstDefinition(
        *this, [unitType](const NxIoUnitAddressDefinition& d) { return d.GetCode() == unitType; }, position);
}

NxIoUnitAddressDefinition* NxIoUnitDefinitionList::FindByNameExact(NxLumenString name) const {
    return NxFindFirstDefinition(
        *this, [&name](const NxIoUnitAddressDefinition& d) { return d.GetName() == name; }, nullptr);
}
