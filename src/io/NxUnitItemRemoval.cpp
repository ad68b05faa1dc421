/*
 * Takes items out of the strategy and keeps the owning unit in step with what is left. A removal
 * runs in a fixed order: the database gives up the item, the unit drops its slot or reference, the
 * item passes to the deleted items, and the strategy is marked. The item has to be released from
 * the unit before it is handed on, because the release reads its channel, type and references.
 * Functions given a unit change the caller's object; those given an id fetch the unit themselves.
 */
#include "io/NxUnitItemRemoval.h"

#include "core/NxLumenItem.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxSerialChannel.h"
#include "items/NxUnitItemCommit.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"

#include <memory>

namespace NxUnitItemRemoval {

namespace {

std::unique_ptr<NxLumenItem> Remove(int id, const NxTypeMask& kinds) {
    std::unique_ptr<NxLumenItem> removed;
    if (NxDataDude* database = NxIoAccess::Database())
        database->RemoveItem(removed, id, kinds, NxIoAccess::StrategyDocument(), /*treeFlag=*/1,
                             NxScopeStrategy, -1);
    return removed;
}

// Without a deleted items document the item is destroyed when this returns.
void ToDeletedItems(std::unique_ptr<NxLumenItem> removed) {
    if (NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument())
        deleted->AddDeletedItem(std::move(removed));
}

// A removal that leaves the channels as they were changes no compiled code.
void MarkChanged(bool needsCompile) {
    NxUnitItemCommit::MarkStrategyChanged(needsCompile ? NxItemChange::changed
                                                       : NxItemChange::descriptionOnly);
}

// The unit (not written) lets go of the removed item.
void Release(NxIoUnit& unit, NxLumenItem& removed) {
    if (const auto* point = dynamic_cast<const NxIoPoint*>(&removed)) {
        unit.DetachPoint(removed.GetTypeMask(), point->GetChannel(), point->GetDefinitionId());
    } else if (const auto* serial = dynamic_cast<const NxSerialChannel*>(&removed)) {
        unit.DetachPoint(removed.GetTypeMask(), serial->GetChannel(), serial->GetDefinitionId());
    } else if (auto* eventReaction = dynamic_cast<NxEventReaction*>(&removed)) {
        // An event/reaction or loop is not detached from a channel here. The references it holds
        // on other items are given back first, then its own reference on the unit.
        eventReaction->AdjustReferenceCounts(/*add=*/0);
        unit.RemoveReference(-1);
    } else if (auto* loop = dynamic_cast<NxPidLoop*>(&removed)) {
        loop->AdjustReferenceCounts(/*add=*/0);
        unit.RemoveReference(-1);
    }
}

// Takes the channel's item out and lets the unit go of it; the unit is not written.
bool DetachChannelItem(NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    if (!slot || slot->IsEmpty())
        return false;
    // The slot's id and mask are read before Release detaches the channel.
    std::unique_ptr<NxLumenItem> removed = Remove(slot->m_nId, slot->m_Mask);
    if (!removed)
        return false;
    Release(unit, *removed);
    ToDeletedItems(std::move(removed));
    return true;
}

} // namespace

bool RemoveChannelItem(NxIoUnit& unit, int channel) {
    if (!DetachChannelItem(unit, channel))
        return false;
    NxIoAccess::UpdateStrategyItem(unit);
    MarkChanged(/*needsCompile=*/true);
    return true;
}

void RemoveModule(NxIoUnit& unit, int position, bool channelsToo, int channelCount) {
    if (channelsToo) {
        // Position 2 with a channelCount of 4 covers channels 8 to 11. Empty channels are passed
        // over, and the unit is written once at the end instead of once per channel.
        const int first = position * channelCount;
        for (int channel = first; channel < first + channelCount; ++channel)
            DetachChannelItem(unit, channel);
    }
    unit.SetModuleSlot(position, NxTypeMask(), -1);
    NxIoAccess::UpdateStrategyItem(unit);
    MarkChanged(/*needsCompile=*/channelsToo);
}

bool RemoveGroup(NxIoUnit& unit, int block, int& first, int& last) {
    const int groupId = unit.GetErGroupWord(block);
    if (groupId == -1)
        return false;
    std::unique_ptr<NxLumenItem> removed = Remove(groupId, NxEventReactionGroup::GroupKind());
    // The word is cleared even when the database had no such group, so the block does not go on
    // naming a missing item.
    unit.SetErGroupWord(block, -1);
    if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(removed.get())) {
        // Read before the move below, since group points into the item that removed owns.
        first = group->GetFirstEventReaction();
        last = group->GetLastEventReaction();
        // The group's own reference on the unit goes with it.
        unit.RemoveReference(-1);
        ToDeletedItems(std::move(removed));
    }
    NxIoAccess::UpdateStrategyItem(unit);
    MarkChanged(/*needsCompile=*/true);
    return true;
}

bool RemoveOwnItem(int unitId, int id, const NxTypeMask& kinds) {
    std::unique_ptr<NxLumenItem> removed = Remove(id, kinds);
    if (!removed)
        return false;
    ReleaseFromUnit(unitId, *removed);
    ToDeletedItems(std::move(removed));
    MarkChanged(/*needsCompile=*/true);
    return true;
}

// Works on a unit fetched by id, so a unit object the caller already holds does not see the
// change.
void ReleaseFromUnit(int unitId, NxLumenItem& removed) {
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!unit)
        return;
    Release(*unit, removed);
    NxIoAccess::UpdateStrategyItem(*unit);
}

} // namespace NxUnitItemRemoval
