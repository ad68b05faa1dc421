#pragma once
// The module types of the newer I/O family, one per "tlm/tlm-*.json" file. The list's id-based
// operations key the definitions by module id.

#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTLMModuleDefinition.h"

class NxTLMModuleDefinitionList : public NxDefinitionList<NxTLMModuleDefinition> {
public:
    // Reads every file matching the pattern (NxJsonDefinitionFiles.h); 0 when none matches or
    // one is refused.
    int ReadFiles(const NxFileName& pattern, const NxChannelDescriptionList& dictionary);
    // The same with a native pattern (the program's own folder may hold letters the code page
    // cannot).
    int ReadFiles(const QString& nativePattern, const NxChannelDescriptionList& dictionary);
    // The first module type with the module id, or null; the position rule of the definition
    // lookups (NxDefinitionLookup.h).
    NxTLMModuleDefinition* FindByModuleId(int32_t moduleId, int* position = nullptr) const;
};
