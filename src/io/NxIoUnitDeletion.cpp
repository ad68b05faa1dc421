/*
 * Deletes one unit in two stages: it first works out whether the unit may go, then removes what
 * belongs to it and the unit itself. The helpers count the references that would vanish with the
 * unit, and DeleteUnit subtracts them from its reference count. Groups go before channel points,
 * and the unit goes last, because the first two steps still change the unit and write it back.
 * Removed points and the unit are handed to the deleted items document.
 */
#include "io/NxIoUnitDeletion.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxDeletedItemsDocumentSeam.h"

#include <vector>

namespace NxIoUnitDeletion {
namespace {

const NxTypeMask kEventReactionGroups(0, NxTypeMaskWords::kEventReactionGroup, 0, 0, 0);

// The references the unit's event/reaction groups hold: one per group word when no group is
// referenced (they then go with the unit), else 0 (they all stay).
int ReleasableGroupReferences(const NxIoUnit& unit) {
    int words = 0;
    for (int index = 0; index < unit.GetErGroupWordCount(); ++index) {
        const int groupId = unit.GetErGroupWord(index);
        if (groupId == -1)
            continue;
        std::unique_ptr<NxLumenItem> group = NxIoAccess::FindStrategyItem(groupId, kEventReactionGroups);
        // A group that is not found still counts, since DeleteEventReactionGroups drops one
        // reference for each word that is not -1. Words 12, -1 and 15 with no referenced group
        // give 2.
        if (group && group->GetReferenceCount() > 0)
            return 0;
        ++words;
    }
    return words;
}

// The channel slots of a power-monitoring unit that hold a point found in the database; empty
// (the channels stay) when any of them is referenced.
std::vector<int> ReleasableChannels(const NxIoUnit& unit, bool& anyReferenced) {
    std::vector<int> channels;
    anyReferenced = false;
    for (int channel = 0; channel < kPowerMonitoringChannels; ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!slot || slot->m_nId == -1)
            continue;
        std::unique_ptr<NxLumenItem> point = NxIoAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
        // A point that is not found is not counted, so a reference the unit still has for it goes
        // on blocking the delete.
        if (!point)
            continue;
        if (point->GetReferenceCount() > 0) {
            anyReferenced = true;
            return {};
        }
        channels.push_back(channel);
    }
    return channels;
}

// Takes ownership of the item; when there is no document, the item is destroyed on return.
void RecordDeleted(std::unique_ptr<NxLumenItem> item) {
    if (NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument())
        document->AddDeletedItem(std::move(item));
}

void RemoveChannelPoints(NxIoUnit& unit, const std::vector<int>& channels) {
    NxDataDude* database = NxIoAccess::Database();
    for (int channel : channels) {
        // ReleasableChannels listed only channels with a slot, so the pointer is not null. The
        // copy keeps the id and mask steady while the point is removed and detached.
        const NxIoSlot slot = *unit.GetChannelSlot(channel);
        std::unique_ptr<NxLumenItem> point;
        database->RemoveItem(point, slot.m_nId, slot.m_Mask, NxIoAccess::StrategyDocument(), /*treeFlag=*/1,
                             NxScopeStrategy, -1);
        if (!point)
            continue;
        const auto* ioPoint = dynamic_cast<const NxIoPoint*>(point.get());
        unit.DetachPoint(slot.m_Mask, channel, ioPoint ? ioPoint->GetDefinitionId() : -1);
        RecordDeleted(std::move(point));
    }
    NxIoAccess::UpdateStrategyItem(unit);
}

} // namespace

Result DeleteUnit(int unitId) {
    NxDataDude* database = NxIoAccess::Database();
    std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(unitId);
    if (!database || !unit)
        return Result::notFound;

    const bool powerMonitoring = unit->GetDefinitionId() == kPowerMonitoringUnitType;
    bool channelReferenced = false;
    const std::vector<int> channels =
        powerMonitoring ? ReleasableChannels(*unit, channelReferenced) : std::vector<int>{};
    // A unit with 5 references, 2 releasable groups and 3 releasable channels gives 0 and may go.
    // One referenced point empties the channel list, leaving 3, and the delete is refused.
    const int remaining =
        unit->GetReferenceCount() - ReleasableGroupReferences(*unit) - static_cast<int>(channels.size());
    if (remaining > 0)
        return Result::referenced;
    // The question comes after the reference check, so the user is not asked about a delete that
    // would be refused, and before the first removal, so No leaves everything in place.
    if (powerMonitoring && !channelReferenced &&
        NxMessageBox("This will delete the I/O Unit and all of its configured channels.\n\nDo you want to "
                     "continue?",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return Result::declined;

    unit->DeleteEventReactionGroups();
    if (!channels.empty())
        RemoveChannelPoints(*unit, channels);

    NxStrategyDocumentSeam* document = NxIoAccess::StrategyDocument();
    std::unique_ptr<NxLumenItem> removed;
    database->RemoveItem(removed, unitId, NxIoUnitKinds::AllUnits(), document, /*treeFlag=*/1,
                         NxScopeStrategy, -1);
    // The groups and channel points have been dealt with by now, so this result covers the unit
    // alone.
    if (!removed)
        return Result::failed;
    RecordDeleted(std::move(removed));
    if (document) {
        document->UpdateAllViews();
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
    return Result::deleted;
}

} // namespace NxIoUnitDeletion
