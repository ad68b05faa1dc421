/*
 * Brings an edited event/reaction back into the strategy and names the groups of sixteen positions
 * on a unit. An edit goes through the shared commit code, which is given the steps to find,
 * compare and store this kind of item. A group name goes through NameGroup, which checks it and
 * then creates or renames the group item. The unit holds the ids of its groups in words, so
 * creating a group changes the unit as well, while renaming one leaves it alone.
 */
#include "items/events/NxEventReactionEdit.h"

#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxIoUnitView.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReactionGroup.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"

#include "core/uihooks/IoUiHooks.h"

#include <algorithm>
#include <tuple>

namespace {

auto Fields(const NxEventReaction& item) {
    return std::make_tuple(item.GetName(), item.GetTypeMask(), item.GetSecurity(), item.IsInterruptOnEvent(),
                           item.IsScanOnRun(), item.GetEventDefinitionId(), item.GetReactionDefinitionId(),
                           item.GetEventOperandId(), item.GetReactionOperandId(), item.GetEventValue(),
                           item.GetEventValueType(), item.GetReactionValue(), item.GetReactionValueType(),
                           item.GetReactionValue2(), item.IsEnabled());
}

// The stored item gives back its references while its old operands and masks are still known. If
// the update fails, the old state stays in force and takes them again, so the counts end where
// they began.
NxItemApplyResult UpdateItem(NxEventReaction& stored, NxEventReaction& working) {
    stored.AdjustReferenceCounts(/*add=*/0);
    if (!NxItemAccess::UpdateStrategyItem(working, /*treeFlag=*/1)) {
        stored.AdjustReferenceCounts(/*add=*/1);
        return NxItemApplyResult::failed;
    }
    return NxItemApplyResult::stored;
}

} // namespace

std::unique_ptr<NxEventReaction> FindStoredEventReaction(int id) {
    std::unique_ptr<NxLumenItem> item =
        NxItemAccess::FindStrategyItem(id, NxEventReaction::AllEventReactions());
    return NxOwnedAs<NxEventReaction>(std::move(item));
}

NxItemChange CompareEventReactions(const NxEventReaction& stored, const NxEventReaction& working) {
    if (Fields(stored) != Fields(working))
        return NxItemChange::changed;
    return stored.GetDescription() == working.GetDescription() ? NxItemChange::unchanged
                                                               : NxItemChange::descriptionOnly;
}

// The callbacks fix the order of types: the stored item comes first and the working copy second,
// in both the comparison and the update.
NxItemApplyResult ApplyEventReactionEdit(NxEventReactionEdit& edit, NxEventReaction& working) {
    return NxUnitItemCommit::ApplyEdit(edit, edit.m_nItemId, working, FindStoredEventReaction,
                                       CompareEventReactions, UpdateItem);
}

namespace NxEventReactionGroups {

namespace {

std::unique_ptr<NxEventReactionGroup> FindGroup(int id) {
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(id, NxEventReactionGroup::GroupKind());
    return NxOwnedAs<NxEventReactionGroup>(std::move(item));
}

Naming CreateGroup(int unitId, int group, const NxLumenString& name, NxIoUnitChangeNotify* notify) {
    NxDataDude* database = NxItemAccess::Database();
    NxItemAccess::UnitCopy unit(unitId);
    int id = -1;
    // Everything that can be missing is checked before the group is built, so a failure here
    // leaves the database without a new item and the unit unchanged.
    if (!database || !unit ||
        !database->AllocateItemId(id, NxEventReactionGroup::GroupKind(), NxScopeStrategy, -1) || id == -1)
        return Naming::failed;
    NxEventReactionGroup item;
    item.SetName(name);
    item.SetId(id);
    item.SetUnitId(unitId);
    // Group 2 covers positions 32 to 47. Positions are bytes, so group 15, with 240 to 255, is the
    // last that fits.
    item.SetPositions(static_cast<uint8_t>(group * kGroupSize),
                      static_cast<uint8_t>(group * kGroupSize + 15));
    if (!database->AddItem(item, NxItemAccess::StrategyDocument(), /*treeFlag=*/0, NxScopeStrategy, -1,
                           /*scriptFlag=*/0))
        return Naming::failed;
    // The unit gets the id only after the group is stored, so a failed add leaves no id of a
    // missing group in it. The word is set through the view of the unit copy and has to be written
    // back with the update below.
    unit.View().SetErGroupWord(group, id);
    NxItemAccess::ChangeReference(unit.Item(), /*add=*/1);
    NxItemAccess::UpdateStrategyItem(unit.Item());
    if (notify)
        notify->OnIoUnitChanged(unitId);
    NxUnitItemCommit::HandToPendingItem(NxEventReactionGroup::GroupKind(), id, &name);
    return Naming::stored;
}

Naming RenameGroup(int unitId, int group, const NxLumenString& name) {
    NxItemAccess::UnitCopy unit(unitId);
    // The unit is only read here: it refers to the group by id, which a new name does not change,
    // so there is no unit update and no notification.
    std::unique_ptr<NxEventReactionGroup> item =
        unit ? FindGroup(unit.View().GetErGroupWord(group)) : nullptr;
    if (!item)
        return Naming::failed;
    item->SetName(name);
    if (!NxItemAccess::UpdateStrategyItem(*item))
        return Naming::failed;
    NxUnitItemCommit::HandToPendingItem(NxEventReactionGroup::GroupKind(), item->GetId(), &name);
    return Naming::stored;
}

} // namespace

int CountGroups(int eventReactions) {
    // Only full groups count: 40 event/reactions give 40 / 16 = 2, and fewer than 16 give 0.
    return std::clamp(eventReactions / kGroupSize, 0, kMaxGroups);
}

NxLumenString GroupText(int group) {
    return NxFormat("E/Rs %03d to %03d", group * kGroupSize, group * kGroupSize + 15);
}

NxLumenString GroupName(int unitId, int group) {
    NxItemAccess::UnitCopy unit(unitId);
    // An id of -1 means that the group has no item yet. That case, a missing unit and a missing
    // group item all give an empty name.
    const int id = unit ? unit.View().GetErGroupWord(group) : -1;
    std::unique_ptr<NxEventReactionGroup> item = id == -1 ? nullptr : FindGroup(id);
    return item ? item->GetName() : NxLumenString();
}

Naming NameGroup(int unitId, int group, const NxLumenString& name, NxIoUnitChangeNotify* notify) {
    const NxLumenString stored = GroupName(unitId, group);
    // Must come before the search for the name, which would otherwise find the group's own name
    // and report it as taken.
    if (name == stored)
        return Naming::unchanged;
    NxDataDude* database = NxItemAccess::Database();
    if (database && database->FindNameInScope(name, NxScopeStrategy, -1))
        return Naming::nameExists;
    if (!IsValidItemName(name))
        return Naming::invalidName;
    NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument();
    if (deleted && deleted->ConfirmReuseOfDeletedName(name, NxEventReactionGroup::GroupKind()))
        return Naming::declined;
    // An empty stored name also covers a word whose group item is gone; a new group is then
    // created and its id replaces the old one.
    const Naming result =
        stored.empty() ? CreateGroup(unitId, group, name, notify) : RenameGroup(unitId, group, name);
    if (result == Naming::stored)
        NxUnitItemCommit::MarkStrategyChanged(NxItemChange::changed);
    return result;
}

} // namespace NxEventReactionGroups
