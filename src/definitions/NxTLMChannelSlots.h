#pragma once
// The per-channel part of a newer-family module type or remote I/O unit type: for each of 64
// channels the list of channel types it accepts (none when its file names none; one list may
// serve several channels) and its default channel type id. The object owns the lists.

#include "definitions/NxTLMChannelDefinition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using NxTLMChannelTypeList = std::vector<std::unique_ptr<NxTLMChannelDefinition>>;

class NxTLMChannelSlots {
public:
    static constexpr int kChannelCount = 64;

    NxTLMChannelSlots() = default;
    NxTLMChannelSlots(const NxTLMChannelSlots&) = delete;
    NxTLMChannelSlots& operator=(const NxTLMChannelSlots&) = delete;

    // The accepted channel types of a channel, or null (also outside 0 to 63).
    const NxTLMChannelTypeList* GetChannelTypes(int channel) const;
    // The default channel type id of a channel (0 outside 0 to 63 and when the file names none).
    int32_t GetDefaultChannelTypeId(int channel) const;

    // Takes a list over and gives it to the channels first to last (within 0 to 63).
    void SetChannelTypes(int first, int last, std::unique_ptr<NxTLMChannelTypeList> list);
    void SetDefaultChannelTypeId(int first, int last, int32_t typeId);

    // The first channel type with that id in the lists of channels 0 to channelCount - 1, or null.
    const NxTLMChannelDefinition* FindChannelDefinitionByTypeId(int32_t typeId, int channelCount) const;

private:
    std::array<const NxTLMChannelTypeList*, kChannelCount> m_ChannelTypes{};
    std::array<int32_t, kChannelCount> m_DefaultTypeIds{};
    std::vector<std::unique_ptr<NxTLMChannelTypeList>> m_OwnedLists;
};
