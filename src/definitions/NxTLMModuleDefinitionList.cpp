/*
 * Loads the module types from the JSON files that match a pattern and finds one by its module id.
 * Both ReadFiles overloads end in the shared template reader, which gets this list as its target.
 */
#include "definitions/NxTLMModuleDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"
#include "definitions/NxJsonDefinitionFiles.h"

int NxTLMModuleDefinitionList::ReadFiles(const NxFileName& pattern,
                                         const NxChannelDescriptionList& dictionary) {
    return ReadFiles(pattern.ToNativePath(), dictionary);
}

int NxTLMModuleDefinitionList::ReadFiles(const QString& nativePattern,
                                         const NxChannelDescriptionList& dictionary) {
    return NxReadJsonDefinitionFiles<NxTLMModuleDefinition>(*this, nativePattern, dictionary);
}

NxTLMModuleDefinition* NxTLMModuleDefinitionList::FindByModuleId(int32_t moduleId, int* position) const {
    // The ids are compared as signed numbers.
    return NxFindFirstDefinition(
        *this, [moduleId](const NxTLMModuleDefinition& d) { return d.GetModuleId() == moduleId; }, position);
}
