// Pasting the PID loops, event/reaction groups and event/reactions a copy package carries for
// an I/O unit onto the unit the paste found or added for it.

#include "strategy/NxPasteMapping.h"

#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionOperandKinds.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/NxPasteSupport.h"

using namespace NxPasteSupport;

namespace {

// Gives -1 while the carried unit has no record, so the unit has to be recorded before its loops,
// groups and event/reactions are matched or added.
int MappedUnit(NxPasteTable& table, int carriedUnitId) {
    return FindMappedId(table, NxItemAccess::AllUnits(), carriedUnitId);
}

// A point id beside a source or destination of 0 maps as an analog point; other values stay.
int MappedPointIf(NxPasteTable& table, int source, int id) {
    return source == PidSourceKind::Point ? FindMappedId(table, AnalogPointKinds(), id) : id;
}

// The carried items of the kind that belong to the unit, in list order.
template <class Item>
std::vector<const Item*> CarriedOfUnit(NxItemListsManager& lists, const NxTypeMask& kind, int unitId) {
    // The pointers lead into the package's own list, not to copies: they hold only as long as that
    // list keeps its items.
    std::vector<const Item*> items;
    if (NxItemListsManager::ItemList* list = lists.FindListForType(kind))
        for (size_t i = 0; i < list->GetCount(); ++i)
            if (const auto* item = dynamic_cast<const Item*>(list->GetAt(i));
                item && item->GetUnitId() == unitId)
                items.push_back(item);
    return items;
}

// Records the first target item of the kind that matches; false when none does.
template <class Test>
bool MatchExisting(NxPasteTable& table, const NxLumenItem& carried, const NxTypeMask& kind, Test matches) {
    // The target items are fetched anew for each carried item, so an item the paste has just added
    // is among the candidates for the next one. Matching goes in list order and stops at the first
    // hit.
    for (const std::unique_ptr<NxLumenItem>& target : TargetItems(kind, NxScopeStrategy, -1))
        if (matches(*target)) {
            RecordPasteMapping(table, carried, *target, /*added=*/0);
            return true;
        }
    return false;
}

// The lowest value below the bound that no item of the kind on the unit uses.
template <class Item, class Value>
int FindFreeValue(const NxTypeMask& kind, int unitId, int bound, Value valueOf, int& result) {
    // Items of other units do not count as users. With a bound of 4 and the values 0, 1 and 3 in
    // use on the unit, candidate 2 is the first one free and is returned; with a bound of 2 the
    // loop runs out, result keeps its old value and the answer is 0.
    const std::vector<std::unique_ptr<NxLumenItem>> items = TargetItems(kind, NxScopeStrategy, -1);
    for (int candidate = 0; candidate < bound; ++candidate) {
        bool used = false;
        for (const std::unique_ptr<NxLumenItem>& item : items)
            if (const auto* typed = dynamic_cast<const Item*>(item.get());
                typed && typed->GetUnitId() == unitId && valueOf(*typed) == candidate)
                used = true;
        if (!used) {
            result = candidate;
            return 1;
        }
    }
    return 0;
}

} // namespace

// ---- Per unit ----

int PastePidLoopsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                        NxIoUnit& target, int scopeKind, int scopeId, int treeFlag) {
    // Each loop is first looked for among the strategy's loops and added only when none matches. A
    // loop that cannot be added ends the step with 0, which tells the caller that this unit does
    // not fit.
    for (const NxPidLoop* loop : CarriedOfUnit<NxPidLoop>(lists, PidLoopKinds(), carried.GetId())) {
        if (MatchExisting(table, *loop, PidLoopKinds(),
                          [&](const NxLumenItem& other) { return PidLoopMatches(table, *loop, other); }))
            continue;
        if (!AddPastedPidLoop(table, *loop, scopeKind, scopeId, treeFlag))
            return 0;
        // AddPastedItem counts the reference on the stored unit. The caller's copy has to count it
        // too, or a later write of that copy would put the old count back.
        target.AddReference(-1);
    }
    return 1;
}

int PasteErGroupsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                        NxIoUnit& target, int scopeKind, int scopeId, int treeFlag) {
    for (const NxEventReactionGroup* group :
         CarriedOfUnit<NxEventReactionGroup>(lists, GroupKind(), carried.GetId())) {
        if (MatchExisting(table, *group, GroupKind(),
                          [&](const NxLumenItem& other) { return ErGroupMatches(table, *group, other); }))
            continue;
        // Unlike a PID loop, a group that cannot be added does not end the step: its slot follows
        // from its own first event/reaction, so the next group may still find its place. The
        // answer is therefore 1 in every case.
        if (AddPastedErGroup(table, *group, scopeKind, scopeId, treeFlag))
            target.AddReference(-1);
    }
    return 1;
}

int PasteEventReactionsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                              NxIoUnit& target, int scopeKind, int scopeId, int treeFlag) {
    for (const NxEventReaction* er :
         CarriedOfUnit<NxEventReaction>(lists, EventReactionKinds(), carried.GetId())) {
        if (MatchExisting(table, *er, EventReactionKinds(), [&](const NxLumenItem& other) {
                return EventReactionMatches(table, lists, *er, other);
            }))
            continue;
        // A number is needed only for an added event/reaction; a matched one keeps the number it
        // already has in the strategy.
        if (!AddPastedEventReaction(table, *er, scopeKind, scopeId, treeFlag))
            return 0;
        target.AddReference(-1);
    }
    return 1;
}

// ---- Match tests ----

bool PidLoopMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target) {
    const auto* a = dynamic_cast<const NxPidLoop*>(&carried);
    const auto* b = dynamic_cast<const NxPidLoop*>(&target);
    if (!a || !b || !HaveSameName(*a, *b))
        return false;
    // For a point the carried id is taken through the table first: if carried point 12 was
    // recorded as 40, the target loop must name 40. For other sources only the source kind is
    // compared, not the id.
    auto sameSource = [&](int sourceA, int idA, int sourceB, int idB) {
        return sourceA == sourceB &&
               (sourceA != PidSourceKind::Point || FindMappedId(table, AnalogPointKinds(), idA) == idB);
    };
    return sameSource(a->GetInputSource(), a->GetInputId(), b->GetInputSource(), b->GetInputId()) &&
           sameSource(a->GetSetpointSource(), a->GetSetpointId(), b->GetSetpointSource(),
                      b->GetSetpointId()) &&
           sameSource(a->GetOutputDestination(), a->GetOutputPointId(), b->GetOutputDestination(),
                      b->GetOutputPointId());
}

bool ErGroupMatches(NxPasteTable& table, const NxLumenItem& carried, const NxLumenItem& target) {
    const auto* a = dynamic_cast<const NxEventReactionGroup*>(&carried);
    const auto* b = dynamic_cast<const NxEventReactionGroup*>(&target);
    // The name plays no part: two groups are equal when they cover the same range of
    // event/reactions on the same unit, after the carried unit is mapped.
    return a && b && MappedUnit(table, a->GetUnitId()) == b->GetUnitId() &&
           a->GetFirstEventReaction() == b->GetFirstEventReaction() &&
           a->GetLastEventReaction() == b->GetLastEventReaction();
}

bool EventReactionMatches(NxPasteTable& table, NxItemListsManager& lists, const NxLumenItem& carried,
                          const NxLumenItem& target) {
    const auto* a = dynamic_cast<const NxEventReaction*>(&carried);
    const auto* b = dynamic_cast<const NxEventReaction*>(&target);
    if (!a || !b || !HaveSameName(*a, *b) || MappedUnit(table, a->GetUnitId()) != b->GetUnitId() ||
        a->GetEventDefinitionId() != b->GetEventDefinitionId() ||
        a->GetReactionDefinitionId() != b->GetReactionDefinitionId())
        return false;
    const NxEventReactionOperandKinds kinds = OperandKindsOf(*a);
    // The operand is compared only when the event definition takes one. The points and other items
    // it can name must already be in the table, since an operand without a record maps to -1 and
    // then equals only a target operand of -1.
    if (kinds.hasEvent && kinds.event.IsNonEmpty() &&
        FindMappedId(table, kinds.event, a->GetEventOperandId()) != b->GetEventOperandId())
        return false;
    if (!kinds.hasReaction || !kinds.reaction.IsNonEmpty())
        return true;
    if (!kinds.reaction.Intersects(EventReactionKinds()))
        return FindMappedId(table, kinds.reaction, a->GetReactionOperandId()) == b->GetReactionOperandId();
    // Both name an event/reaction: the carried one in the package, the target's in the strategy.
    NxItemListsManager::ItemList* carriedErs = lists.FindListForType(EventReactionKinds());
    // The event/reaction named here may come later in the package and have no record yet, so the
    // table cannot answer. Both sides are fetched and compared by their contents instead; if
    // either cannot be found, there is no match.
    const auto* named =
        carriedErs ? dynamic_cast<const NxEventReaction*>(carriedErs->FindById(a->GetReactionOperandId()))
                   : nullptr;
    const std::unique_ptr<NxLumenItem> targetNamed =
        NxItemAccess::FindStrategyItem(b->GetReactionOperandId(), EventReactionKinds());
    const auto* other = dynamic_cast<const NxEventReaction*>(targetNamed.get());
    return named && other && HaveSameName(*named, *other) && named->GetUnitId() == other->GetUnitId() &&
           named->GetEventDefinitionId() == other->GetEventDefinitionId() &&
           named->GetReactionDefinitionId() == other->GetReactionDefinitionId();
}

// ---- Adding ----

int AddPastedPidLoop(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                     int treeFlag) {
    const auto* loop = dynamic_cast<const NxPidLoop*>(&carried);
    int index = 0;
    // Everything that can fail comes before the copy is made, so an answer of 0 leaves neither an
    // item nor a record behind.
    if (!loop || !FindFreePidIndex(table, loop->GetUnitId(), index))
        return 0;
    std::unique_ptr<NxLumenItem> copy = loop->Clone();
    auto& pasted = static_cast<NxPidLoop&>(*copy);
    // Unit, index and point ids are set on the copy before AddPastedItem, because that call counts
    // the references the loop holds on the items it names. The carried loop stays unchanged and
    // supplies the source id for the record.
    pasted.SetUnitId(MappedUnit(table, loop->GetUnitId()));
    pasted.SetPIDIndex(static_cast<uint8_t>(index));
    if (loop->GetInputSource() == PidSourceKind::Point)
        pasted.SetInputItem(PidSourceKind::Point,
                            MappedPointIf(table, PidSourceKind::Point, loop->GetInputId()));
    if (loop->GetSetpointSource() == PidSourceKind::Point)
        pasted.SetSetpointItem(PidSourceKind::Point,
                               MappedPointIf(table, PidSourceKind::Point, loop->GetSetpointId()));
    // A point that was not carried or found no place gives -1 here; the output type mask is passed
    // on as carried.
    if (loop->GetOutputDestination() == PidOutputKind::Point)
        pasted.SetOutputPoint(FindMappedId(table, AnalogPointKinds(), loop->GetOutputPointId()),
                              loop->GetOutputTypeMask());
    AddPastedItem(table, carried, pasted, scopeKind, scopeId, treeFlag);
    return 1;
}

int AddPastedErGroup(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                     int treeFlag) {
    const auto* group = dynamic_cast<const NxEventReactionGroup*>(&carried);
    if (!group)
        return 0;
    const int unitId = MappedUnit(table, group->GetUnitId());
    // A slot the unit gives another group (or does not have) is not taken over: the group stays
    // out of the paste and is reported.
    if (std::unique_ptr<NxIoUnit> unit = FindUnit(unitId)) {
        // Each slot stands for 16 event/reactions: a group that starts at 32 has slot 2, one that
        // starts at 0 has slot 0. The range test comes first so that the word is read only for a
        // slot the unit has; a word of -1 marks a free slot.
        const int slot = group->GetFirstEventReaction() >> 4;
        if (slot >= unit->GetErGroupWordCount() || unit->GetErGroupWord(slot) != -1) {
            // The record is filled in by hand because there is no target item to take an id from.
            // With it in the table, lookups of this group answer -1.
            auto record = std::make_unique<NxLumenImportItem>();
            record->m_TypeMask = carried.GetTypeMask();
            record->m_SourceId = carried.GetId();
            record->m_strName = carried.GetName();
            record->m_TargetId = -1;
            record->m_KeyId = unitId;
            record->m_nMatchState = 0;
            table.AddTail(std::move(record));
            return 0;
        }
    }
    std::unique_ptr<NxLumenItem> copy = group->Clone();
    static_cast<NxEventReactionGroup&>(*copy).SetUnitId(unitId);
    AddPastedItem(table, carried, *copy, scopeKind, scopeId, treeFlag);
    return 1;
}

int AddPastedEventReaction(NxPasteTable& table, const NxLumenItem& carried, int scopeKind, int scopeId,
                           int treeFlag) {
    const auto* er = dynamic_cast<const NxEventReaction*>(&carried);
    int number = 0;
    if (!er || !FindFreeEventReactionIndex(table, er->GetUnitId(), number))
        return 0;
    std::unique_ptr<NxLumenItem> copy = er->Clone();
    auto& pasted = static_cast<NxEventReaction&>(*copy);
    // The number was looked up on the mapped unit, so the two are set together; a number that is
    // free on one unit may be taken on another.
    pasted.SetUnitId(MappedUnit(table, er->GetUnitId()));
    pasted.SetNumber(static_cast<uint8_t>(number));
    const NxEventReactionOperandKinds kinds = OperandKindsOf(*er);
    if (kinds.hasEvent && kinds.event.IsNonEmpty())
        pasted.SetEventOperandId(FindMappedId(table, kinds.event, er->GetEventOperandId()));
    // A reaction that names an event/reaction not yet in the table gets -1 for now. If A names B
    // and A is pasted first, A holds -1 until B is recorded, say as 21;
    // ResolvePastedReactionOperands then sets A's operand to 21.
    if (kinds.hasReaction && kinds.reaction.IsNonEmpty())
        pasted.SetReactionOperandId(FindMappedId(table, kinds.reaction, er->GetReactionOperandId()));
    AddPastedItem(table, carried, pasted, scopeKind, scopeId, treeFlag);
    return 1;
}

// The carried unit is mapped first, and both the bound and the indexes in use are taken from the
// target unit. The stored loops are read again on each call, so two loops added one after the
// other get different indexes.
int FindFreePidIndex(NxPasteTable& table, int carriedUnitId, int& index) {
    const int unitId = MappedUnit(table, carriedUnitId);
    std::unique_ptr<NxIoUnit> unit = FindUnit(unitId);
    if (!unit)
        return 0;
    return FindFreeValue<NxPidLoop>(
        PidLoopKinds(), unitId, unit->GetMaxNumPIDs(),
        [](const NxPidLoop& loop) { return static_cast<int>(loop.GetPIDIndex()); }, index);
}

int FindFreeEventReactionIndex(NxPasteTable& table, int carriedUnitId, int& number) {
    const int unitId = MappedUnit(table, carriedUnitId);
    std::unique_ptr<NxIoUnit> unit = FindUnit(unitId);
    if (!unit)
        return 0;
    return FindFreeValue<NxEventReaction>(
        EventReactionKinds(), unitId, unit->GetNumERs(),
        [](const NxEventReaction& er) { return static_cast<int>(er.GetNumber()); }, number);
}

void ResolvePastedReactionOperands(NxPasteTable& table, NxItemListsManager& lists) {
    NxItemListsManager::ItemList* carriedErs = lists.FindListForType(EventReactionKinds());
    for (size_t r = 0; r < table.GetCount(); ++r) {
        const NxLumenImportItem& record = *table.GetAt(r);
        // Matched event/reactions belonged to the strategy before the paste and must keep their
        // operands, so only records marked as added go on.
        if (!record.m_TypeMask.Intersects(EventReactionKinds()) || !record.m_nMatchState)
            continue;
        std::unique_ptr<NxLumenItem> item =
            NxItemAccess::FindStrategyItem(record.m_TargetId, EventReactionKinds());
        auto* added = dynamic_cast<NxEventReaction*>(item.get());
        if (!added)
            continue;
        const NxEventReactionOperandKinds kinds = OperandKindsOf(*added);
        // An operand other than -1 was settled when the item was added or in an earlier call. One
        // that is still -1 is tried again on each call, as later units bring more event/reactions
        // into the table.
        if (!kinds.hasReaction || !kinds.reaction.Intersects(EventReactionKinds()) ||
            added->GetReactionOperandId() != -1)
            continue;
        const auto* carried =
            carriedErs ? dynamic_cast<const NxEventReaction*>(carriedErs->FindById(record.m_SourceId))
                       : nullptr;
        if (!carried)
            continue;
        // The references follow the operand: those of the unresolved state go, the new ones come.
        added->AdjustReferenceCounts(0);
        // The source operand comes from the carried event/reaction, since the added one has lost
        // it to -1. If the named item still has no target, the result is -1 again and a later call
        // can retry.
        added->SetReactionOperandId(
            FindMappedId(table, EventReactionKinds(), carried->GetReactionOperandId()));
        // The item is a copy, so the new operand reaches the strategy only through this write.
        NxItemAccess::UpdateStrategyItem(*added);
        added->AdjustReferenceCounts(1);
    }
}
