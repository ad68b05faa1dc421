/*
 * Compares a carried unit with a target in two passes and turns the counts into a rating. The
 * first pass looks up each carried point on the target and notes those that are missing or sit on
 * another channel; the second counts the target channels free to take missing ones. The caller
 * supplies both lookups, and neither unit is changed.
 */
#include "io/NxIoUnitRating.h"

#include "core/NxTypeMaskWords.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"

namespace words = NxTypeMaskWords;

namespace {

// A point of this kind takes an even channel and the channel after it.
bool IsTwoChannel(const NxTypeMask& mask) {
    return (mask.GetWord(0) & words::kQuadratureCounter) != 0;
}

} // namespace

bool IsIoChannelFree(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot && slot->IsEmpty();
}

bool SameModuleSlotOfChannel(const NxIoUnit& carried, const NxIoUnit& target, int channel) {
    // The module number comes from the carried unit's layout and is used on both units.
    const int module = carried.GetModuleOfChannel(channel);
    const NxIoSlot* first = carried.GetModuleSlot(module);
    const NxIoSlot* second = target.GetModuleSlot(module);
    return first && second && first->m_Mask == second->m_Mask && first->m_nId == second->m_nId;
}

int RateIoUnitMatch(const NxIoUnit& carried, const NxIoUnit& target, bool sameName,
                    const std::function<const NxIoPoint*(const NxIoSlot&)>& carriedPoint,
                    const std::function<int(const NxIoPoint&)>& findOnTarget) {
    auto pointOf = [&](int channel) -> const NxIoPoint* {
        const NxIoSlot* slot = carried.GetChannelSlot(channel);
        return slot && !slot->IsEmpty() ? carriedPoint(*slot) : nullptr;
    };
    bool moved = false;
    int missing = 0;
    int missingPairs = 0;
    for (int channel = 0; channel < carried.GetNumPts(); ++channel) {
        const NxIoPoint* point = pointOf(channel);
        if (!point)
            continue;
        const int at = findOnTarget(*point);
        if (at == -1) {
            ++missing;
            // A two-channel point is counted as a pair at its even channel only, so it is not
            // counted twice.
            if (IsTwoChannel(point->GetTypeMask()) && channel % 2 == 0)
                ++missingPairs;
        } else if (at != channel) {
            moved = true;
        }
    }
    int free = 0;
    int freePairs = 0;
    // With one channel per module any free channel will do, and pairs are counted at their odd
    // channel: 4 and 5 both free add two to free and one to freePairs. Otherwise only the carried
    // points' own channels count, and freePairs stays 0.
    if (target.GetChannelsPerModule() == 1) {
        for (int channel = 0; channel < target.GetNumPts(); ++channel) {
            if (IsIoChannelFree(target, channel))
                ++free;
            if (channel % 2 == 1 && IsIoChannelFree(target, channel) && IsIoChannelFree(target, channel - 1))
                ++freePairs;
        }
    } else {
        for (int channel = 0; channel < carried.GetNumPts(); ++channel)
            if (pointOf(channel) && IsIoChannelFree(target, channel) &&
                SameModuleSlotOfChannel(carried, target, channel))
                ++free;
    }
    if (missing == 0)
        return !sameName ? 3 : moved ? 2 : 1;
    if (missingPairs > freePairs || missing > free)
        return 0;
    return sameName ? 2 : 3;
}
