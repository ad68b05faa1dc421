/*
 * Fills the list from JSON files and finds unit types by code. The file-name overload only
 * converts its pattern to a native path and passes it on.
 */
#include "definitions/NxDEXDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"
#include "definitions/NxJsonDefinitionFiles.h"

int NxDEXDefinitionList::ReadFiles(const NxFileName& pattern, const NxChannelDescriptionList& dictionary) {
    return ReadFiles(pattern.ToNativePath(), dictionary);
}

int NxDEXDefinitionList::ReadFiles(const QString& nativePattern, const NxChannelDescriptionList& dictionary) {
    return NxReadJsonDefinitionFiles<NxDEXUnitDefinition>(*this, nativePattern, dictionary);
}

// Compares all 64 bits. Code 0 matches the first definition whose module id was missing or not
// recognised.
NxDEXUnitDefinition* NxDEXDefinitionList::FindByCode(uint64_t unitType, int* position) const {
    return NxFindFirstDefinition(
        *this, [unitType](const NxDEXUnitDefinition& d) { return d.GetUnitType() == unitType; }, position);
}
