#include "definitions/NxDEXDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"
#include "definitions/NxJsonDefinitionFiles.h"

int NxDEXDefinitionList::ReadFiles(const NxFileName& pattern, const NxChannelDescriptionList& dictionary) {
    return NxReadJsonDefinitionFiles<NxDEXUnitDefinition>(*this, pattern, dictionary);
}

NxDEXUnitDefinition* NxDEXDefinitionList::FindByCode(uint64_t unitType, int* position) const {
    return NxFindFirstDefinition(
        *this, [unitType](const NxDEXUnitDefinition& d) { return d.GetUnitType() == unitType; }, position);
}
