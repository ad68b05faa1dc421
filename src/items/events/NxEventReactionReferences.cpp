// The references an event/reaction holds on the items it names, and its restore from the
// deleted items.

#include "items/events/NxEventReaction.h"

#include "core/NxTypeMaskWords.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxChannelItem.h"
#include "items/NxDeletedItemList.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxIoUnitView.h"
#include "items/NxItemAccess.h"
#include "items/events/NxOperandKinds.h"

#include <algorithm>
#include <vector>

namespace words = NxTypeMaskWords;

namespace {

// The must-on and must-off masks name the unit's channels 0 to 15 only.
constexpr int kMaskChannels = 16;
constexpr int kMustOnOffValueType = 4;
// The deleted points a mask brings back.
const NxTypeMask kAllDigitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);

// The channel's bit in a 16-bit mask: none from channel 16 on.
uint16_t ChannelBit(int channel) {
    return channel < kMaskChannels ? static_cast<uint16_t>(1u << channel) : 0;
}

// One operand's reference: false when the walk must stop (no kind set met, the item missing,
// or not written back). Operands without kinds are passed over.
bool AdjustOperandReference(const NxTypeMask& operandKinds, NxOperandKinds::Order order, int operandId,
                            int add) {
    if (!operandKinds.IsNonEmpty())
        return true;
    const NxOperandKinds::KindSet* set = NxOperandKinds::FindKindSet(order, operandKinds);
    return set && NxItemAccess::AdjustReference(operandId, set->lookup, add);
}

// One operand's restore: false when no kind set is met (the restore ends there).
bool RestoreOperand(const NxTypeMask& operandKinds, NxOperandKinds::Order order, int operandId, int restore) {
    if (!operandKinds.IsNonEmpty())
        return true;
    const NxOperandKinds::KindSet* set = NxOperandKinds::FindKindSet(order, operandKinds);
    if (!set)
        return false;
    NxItemAccess::RestoreDeletedItem(set->lookup, operandId, restore);
    return true;
}

// Brings back every deleted digital point that sat on one of the channels of the unit.
void RestoreChannelPoints(int unitId, const std::vector<int>& channels, int restore) {
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    if (!document || channels.empty())
        return;
    // The restores change the list: the points are picked first.
    NxDeletedItemList& deleted = document->GetDeletedItems();
    std::vector<int> pointIds;
    for (NxLumenItem* item = deleted.GetFirstOfType(0, NxTypeMask()); item;
         item = deleted.GetNextOfType(0, NxTypeMask())) {
        const auto* point = dynamic_cast<const NxChannelItem*>(item);
        if (point && item->GetTypeMask().Intersects(kAllDigitalPoints) &&
            point->GetOwningUnitId() == unitId &&
            std::find(channels.begin(), channels.end(), point->GetChannel()) != channels.end())
            pointIds.push_back(item->GetId());
    }
    for (int pointId : pointIds)
        NxItemAccess::RestoreDeletedItem(kAllDigitalPoints, pointId, restore);
}

} // namespace

bool NxEventReaction::GetChannelMasks(const NxEventDefinition* event, const NxReactionDefinition* reaction,
                                      uint16_t masks[4]) const {
    const bool eventMasks = event && event->GetValueType() == kMustOnOffValueType;
    const bool reactionMasks = reaction && reaction->GetValueType() == kMustOnOffValueType;
    masks[0] = eventMasks ? MustOnMask(m_dwEventValue) : 0;
    masks[1] = eventMasks ? MustOffMask(m_dwEventValue) : 0;
    masks[2] = reactionMasks ? MustOnMask(m_dwReactionValue) : 0;
    masks[3] = reactionMasks ? MustOffMask(m_dwReactionValue) : 0;
    return eventMasks || reactionMasks;
}

void NxEventReaction::AdjustReferenceCounts(int add) {
    // A definition that cannot be found leaves out the steps that need it.
    const NxEventDefinition* event = FindEventDefinition();
    const NxReactionDefinition* reaction = FindReactionDefinition();
    if (event && !AdjustOperandReference(event->GetOperandTypeMask(), NxOperandKinds::Order::eventReferences,
                                         m_IdOfEventOperand, add))
        return;
    if (reaction &&
        !AdjustOperandReference(reaction->GetOperandTypeMask(), NxOperandKinds::Order::reactionReferences,
                                m_IdOfReactionOperand, add))
        return;

    uint16_t masks[4];
    if (!GetChannelMasks(event, reaction, masks))
        return;
    NxItemAccess::UnitCopy unit(m_IdOfIoUnit);
    if (!unit)
        return;
    const int channels = unit.View().GetNumPts();
    for (int channel = 0; channel < channels; ++channel) {
        const uint16_t bit = ChannelBit(channel);
        for (uint16_t mask : masks) {
            if (!(mask & bit))
                continue;
            NxTypeMask kind;
            int pointId = -1;
            if (unit.View().GetChannelItem(channel, kind, pointId))
                NxItemAccess::AdjustReference(pointId, kind, add);
        }
    }
}

void NxEventReaction::CheckOwningUnit(int restore) {
    NxItemAccess::RestoreUnitReference(m_IdOfIoUnit, restore);

    const NxEventDefinition* event = FindEventDefinition();
    const NxReactionDefinition* reaction = FindReactionDefinition();
    if (event && !RestoreOperand(event->GetOperandTypeMask(), NxOperandKinds::Order::eventRestore,
                                 m_IdOfEventOperand, restore))
        return;
    if (reaction && !RestoreOperand(reaction->GetOperandTypeMask(), NxOperandKinds::Order::reactionRestore,
                                    m_IdOfReactionOperand, restore))
        return;

    uint16_t masks[4];
    if (GetChannelMasks(event, reaction, masks)) {
        NxItemAccess::UnitCopy unit(m_IdOfIoUnit);
        if (!unit)
            return;
        const uint16_t named = masks[0] | masks[1] | masks[2] | masks[3];
        std::vector<int> emptyChannels;
        for (int channel = 0; channel < unit.View().GetNumPts(); ++channel) {
            NxTypeMask kind;
            int pointId = -1;
            if ((named & ChannelBit(channel)) && unit.View().GetChannelItem(channel, kind, pointId) &&
                pointId == -1)
                emptyChannels.push_back(channel);
        }
        RestoreChannelPoints(unit.Item().GetId(), emptyChannels, restore);
    }
    AdjustReferenceCounts(1);
}
