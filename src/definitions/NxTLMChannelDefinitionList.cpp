#include "definitions/NxTLMChannelDefinitionList.h"

#include "definitions/NxDefinitionLookup.h"

int NxTLMChannelDefinitionList::ReadDictionary(const NxFileName& path, NxChannelDescriptionList& records) {
    if (!ReadChannelDescriptions(path.ToNativePath(), records))
        return 0;
    for (const NxChannelDescription& record : records) {
        const auto typeId = static_cast<int32_t>(record.m_nId);
        if (record.m_nId & NxTLMChannelDefinition::AnalogBit)
            Add(std::make_unique<NxTLMChannelDefinition>(
                typeId, record.m_strName, record.m_strUnits, record.m_fValues[0], record.m_fValues[1],
                record.m_fValues[2], record.m_fValues[3], record.m_bIsTemperature));
        else
            Add(std::make_unique<NxTLMChannelDefinition>(typeId, record.m_strName));
    }
    return 1;
}

NxTLMChannelDefinition* NxTLMChannelDefinitionList::FindByTypeId(int32_t typeId, int* position) const {
    return NxFindFirstDefinition(
        *this, [typeId](const NxTLMChannelDefinition& d) { return d.GetTypeId() == typeId; }, position);
}
