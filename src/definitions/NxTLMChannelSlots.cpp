/*
 * Keeps a channel type list pointer and a default type id for each of 64 channels. Lists are
 * handed over once and stay owned by the object, while the slots only point at them, which lets
 * channels share a list. Reads outside the range give null or 0, and writes are clipped to it.
 */
#include "definitions/NxTLMChannelSlots.h"

#include <algorithm>

namespace {

bool IsChannel(int channel) {
    return channel >= 0 && channel < NxTLMChannelSlots::kChannelCount;
}

} // namespace

const NxTLMChannelTypeList* NxTLMChannelSlots::GetChannelTypes(int channel) const {
    return IsChannel(channel) ? m_ChannelTypes[static_cast<size_t>(channel)] : nullptr;
}

int32_t NxTLMChannelSlots::GetDefaultChannelTypeId(int channel) const {
    return IsChannel(channel) ? m_DefaultTypeIds[static_cast<size_t>(channel)] : 0;
}

void NxTLMChannelSlots::SetChannelTypes(int first, int last, std::unique_ptr<NxTLMChannelTypeList> list) {
    // Taken before the move, which leaves the unique_ptr null.
    const NxTLMChannelTypeList* shared = list.get();
    // A list stays here even when its channels get another one later, so pointers handed out
    // earlier remain valid as long as the object.
    m_OwnedLists.push_back(std::move(list));
    // With first -2 and last 70 this fills channels 0 to 63; with first above last it fills none.
    for (int channel = std::max(first, 0); channel <= last && channel < kChannelCount; ++channel)
        m_ChannelTypes[static_cast<size_t>(channel)] = shared;
}

void NxTLMChannelSlots::SetDefaultChannelTypeId(int first, int last, int32_t typeId) {
    for (int channel = std::max(first, 0); channel <= last && channel < kChannelCount; ++channel)
        m_DefaultTypeIds[static_cast<size_t>(channel)] = typeId;
}

const NxTLMChannelDefinition* NxTLMChannelSlots::FindChannelDefinitionByTypeId(int32_t typeId,
                                                                               int channelCount) const {
    for (int channel = 0; channel < std::min(channelCount, kChannelCount); ++channel) {
        const NxTLMChannelTypeList* list = m_ChannelTypes[static_cast<size_t>(channel)];
        if (!list)
            continue;
        for (const std::unique_ptr<NxTLMChannelDefinition>& definition : *list) {
            if (definition->GetTypeId() == typeId)
                return definition.get();
        }
    }
    return nullptr;
}
