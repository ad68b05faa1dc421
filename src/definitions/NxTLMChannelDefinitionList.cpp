/*
 * Turns the records of a channel-type dictionary into channel type definitions and finds a
 * definition by its type id; the file-name overload only converts the path.
 */
#include "definitions/NxTLMChannelDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"

int NxTLMChannelDefinitionList::ReadDictionary(const NxFileName& path, NxChannelDescriptionList& records) {
    return ReadDictionary(path.ToNativePath(), records);
}

int NxTLMChannelDefinitionList::ReadDictionary(const QString& nativePath, NxChannelDescriptionList& records) {
    if (!ReadChannelDescriptions(nativePath, records))
        return 0;
    // Walks the whole list, so records that were in it before the call become definitions too.
    for (const NxChannelDescription& record : records)
        Add(NxTLMChannelDefinition::FromDescription(record, record.m_strName));
    return 1;
}

NxTLMChannelDefinition* NxTLMChannelDefinitionList::FindByTypeId(int32_t typeId, int* position) const {
    return NxFindFirstDefinition(
        *this, [typeId](const NxTLMChannelDefinition& d) { return d.GetTypeId() == typeId; }, position);
}
