#pragma once
// The remote I/O unit types, one per "tlm-d9*.json" file.

#include "core/NxChannelDescription.h"
#include "definitions/NxDEXUnitDefinition.h"
#include "definitions/NxDefinitionList.h"

#include <cstdint>

class NxDEXDefinitionList : public NxDefinitionList<NxDEXUnitDefinition> {
public:
    // Reads every file matching the pattern (NxJsonDefinitionFiles.h); 0 when none matches or
    // one is refused.
    int ReadFiles(const NxFileName& pattern, const NxChannelDescriptionList& dictionary);
    // The same with a native pattern (the program's own folder may hold letters the code page
    // cannot).
    int ReadFiles(const QString& nativePattern, const NxChannelDescriptionList& dictionary);
    // The first remote unit type whose unit type equals in both halves, or null; the position
    // rule of the definition lookups (NxDefinitionLookup.h).
    NxDEXUnitDefinition* FindByCode(uint64_t unitType, int* position = nullptr) const;
};
