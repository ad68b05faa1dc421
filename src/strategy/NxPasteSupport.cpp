/*
 * Gives the paste operations their kind masks and a view of the open strategy made of copies.
 * TargetItems and FindUnit hand out copies the caller owns, so a change to one reaches the
 * strategy only when the caller writes it back. OwningUnitOf and AdjustHeldReferences go by an
 * item's class to the call that answers for it.
 */
#include "strategy/NxPasteSupport.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxChannelItem.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"

using namespace NxTypeMaskWords;

namespace NxPasteSupport {

NxTypeMask PointKinds() {
    return NxTypeMask(kDigitalPoints, kAnalogPoints, 0, 0, 0);
}
NxTypeMask AnalogPointKinds() {
    return NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
}
NxTypeMask PidLoopKinds() {
    return NxTypeMask(0, kPidLoops, 0, 0, 0);
}
NxTypeMask EventReactionKinds() {
    return NxTypeMask(0, kEventReactions, 0, 0, 0);
}
NxTypeMask GroupKind() {
    return NxTypeMask(0, kEventReactionGroup, 0, 0, 0);
}
NxTypeMask WithoutPointerBit(NxTypeMask mask) {
    mask.SetWord(3, mask.GetWord(3) & ~kPointer);
    return mask;
}

// The list is cloned whole under the database lock, so callers may add or update items while they
// go through the result; items added later are not in it. A missing database, scope or list gives
// an empty result.
std::vector<std::unique_ptr<NxLumenItem>> TargetItems(const NxTypeMask& mask, int kind, int scopeId) {
    std::vector<std::unique_ptr<NxLumenItem>> items;
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return items;
    auto lock = database->Lock();
    NxItemListsManager* lists = database->GetScopeItemLists(kind, scopeId);
    NxItemListsManager::ItemList* list = lists ? lists->FindListForType(mask) : nullptr;
    if (!list)
        return items;
    for (size_t i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetAt(i)->Clone());
    return items;
}

std::unique_ptr<NxIoUnit> FindUnit(int unitId) {
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(unitId, NxItemAccess::AllUnits());
    // The class is tested before ownership moves: an item that is no unit, or none at all, ends
    // here and the copy is freed with item.
    if (!dynamic_cast<NxIoUnit*>(item.get()))
        return nullptr;
    return std::unique_ptr<NxIoUnit>(static_cast<NxIoUnit*>(item.release()));
}

int OwningUnitOf(const NxLumenItem& item) {
    const NxTypeMask mask = item.GetTypeMask();
    // Tested first because a pointer's mask can carry the bits of the kind it points to, and a
    // pointer belongs to no unit.
    if (mask.GetWord(3) & kPointer)
        return -1;
    if (mask.Intersects(GroupKind()))
        if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(&item))
            return group->GetUnitId();
    if (mask.Intersects(EventReactionKinds()))
        if (const auto* er = dynamic_cast<const NxEventReaction*>(&item))
            return er->GetUnitId();
    if (mask.Intersects(PidLoopKinds()))
        if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
            return loop->GetUnitId();
    if ((mask.GetWord(0) & kDigitalPoints) || (mask.GetWord(1) & kAnalogInputOrOutput))
        if (const auto* point = dynamic_cast<const NxChannelItem*>(&item))
            return point->GetOwningUnitId();
    return -1;
}

void AdjustHeldReferences(NxLumenItem& item, int add) {
    if (auto* loop = dynamic_cast<NxPidLoop*>(&item))
        loop->AdjustReferenceCounts(add);
    else if (auto* er = dynamic_cast<NxEventReaction*>(&item))
        er->AdjustReferenceCounts(add);
}

} // namespace NxPasteSupport
