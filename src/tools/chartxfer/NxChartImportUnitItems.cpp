// The chart import's PID loops, event/reaction groups and event/reactions of an imported I/O
// unit: matched against all of the strategy's items of their kind, else added on the unit the
// imported unit became (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/NxPasteMapping.h"
#include "strategy/NxPasteSupport.h"
#include "items/events/NxEventReactionOperandKinds.h"

using namespace NxPasteSupport;

namespace {

// The imported items of the kind that belong to the unit (by its id in the file), in list order.
std::vector<const NxLumenItem*> PartsOfUnit(NxItemListsManager& transfer, const NxTypeMask& kind,
                                            int unitId) {
    std::vector<const NxLumenItem*> parts;
    if (NxItemListsManager::ItemList* list = transfer.FindListForType(kind))
        for (size_t i = 0; i < list->GetCount(); ++i)
            if (OwningUnitOf(*list->GetAt(i)) == unitId)
                parts.push_back(list->GetAt(i));
    return parts;
}

} // namespace

bool NxChartImportEngine::SkipWithoutIndex(const NxLumenItem& item, const NxIoUnit& target,
                                           const char* what) {
    // On a candidate the attempt fails; a unit the import added goes on without the item, which
    // is reported and stands for nothing.
    if (!m_bPlacingOnNewUnit)
        return false;
    ReportItemNotImported(item, NxLumenString("no free ") + what + " on I/O unit [" + target.GetName() + "]");
    AppendRecord(item, -1, /*added=*/0, target.GetId());
    return true;
}

int NxChartImportEngine::ImportUnitPidLoops(const NxIoUnit& imported, NxIoUnit& target) {
    for (const NxLumenItem* loop : PartsOfUnit(m_transfer, PidLoopKinds(), imported.GetId())) {
        if (IsRefused(*loop))
            continue;
        if (m_progress)
            m_progress("Processing I/O Units, Channels, PID Loops, and Event/Reactions...\n    I/O Unit: " +
                       imported.GetName() + "\n    PID Loop: " + loop->GetName() + "\n");
        bool matched = false;
        for (const std::unique_ptr<NxLumenItem>& candidate : TargetItems(PidLoopKinds(), NxScopeStrategy, -1))
            if (MatchPidLoop(*loop, *candidate)) {
                RecordImportedItem(*loop, *candidate, /*added=*/0);
                matched = true;
                break;
            }
        if (matched)
            continue;
        if (AddUnmatchedPidLoop(*loop))
            target.AddReference(-1);
        else if (!SkipWithoutIndex(*loop, target, "PID index"))
            return 0;
    }
    return 1;
}

int NxChartImportEngine::ImportUnitEventReactionGroups(const NxIoUnit& imported, NxIoUnit& target) {
    for (const NxLumenItem* group : PartsOfUnit(m_transfer, GroupKind(), imported.GetId())) {
        if (IsRefused(*group))
            continue;
        bool matched = false;
        for (const std::unique_ptr<NxLumenItem>& candidate : TargetItems(GroupKind(), NxScopeStrategy, -1))
            if (MatchEventReactionGroup(*group, *candidate)) {
                RecordImportedItem(*group, *candidate, /*added=*/0);
                matched = true;
                break;
            }
        if (matched)
            continue;
        AddUnmatchedEventReactionGroup(*group);
        target.AddReference(-1);
    }
    return 1;
}

int NxChartImportEngine::ImportUnitEventReactions(const NxIoUnit& imported, NxIoUnit& target) {
    for (const NxLumenItem* er : PartsOfUnit(m_transfer, EventReactionKinds(), imported.GetId())) {
        if (IsRefused(*er))
            continue;
        bool matched = false;
        for (const std::unique_ptr<NxLumenItem>& candidate :
             TargetItems(EventReactionKinds(), NxScopeStrategy, -1))
            if (MatchEventReaction(*er, *candidate)) {
                RecordImportedItem(*er, *candidate, /*added=*/0);
                matched = true;
                break;
            }
        if (matched)
            continue;
        if (AddUnmatchedEventReaction(*er))
            target.AddReference(-1);
        else if (!SkipWithoutIndex(*er, target, "event/reaction index"))
            return 0;
    }
    return 1;
}

bool NxChartImportEngine::MatchPidLoop(const NxLumenItem& imported, const NxLumenItem& candidate) {
    // The loop's points as this import mapped them; its unit takes no part.
    return PidLoopMatches(m_ImportList, imported, candidate);
}

bool NxChartImportEngine::MatchEventReactionGroup(const NxLumenItem& imported, const NxLumenItem& candidate) {
    return ErGroupMatches(m_ImportList, imported, candidate);
}

bool NxChartImportEngine::MatchEventReaction(const NxLumenItem& imported, const NxLumenItem& candidate) {
    const auto* a = dynamic_cast<const NxEventReaction*>(&imported);
    const auto* b = dynamic_cast<const NxEventReaction*>(&candidate);
    const NxTypeMask units = NxItemAccess::AllUnits();
    if (!a || !b || !NamesMatch(*a, *b) ||
        GetNewIdOfImportedItem(0, units, a->GetUnitId()) != b->GetUnitId() ||
        a->GetEventDefinitionId() != b->GetEventDefinitionId() ||
        a->GetReactionDefinitionId() != b->GetReactionDefinitionId())
        return false;
    const NxEventReactionOperandKinds kinds = OperandKindsOf(*a);
    if (kinds.hasEvent && kinds.event.IsNonEmpty() &&
        GetNewIdOfImportedItem(0, kinds.event, a->GetEventOperandId()) != b->GetEventOperandId())
        return false;
    if (!kinds.hasReaction || !kinds.reaction.IsNonEmpty())
        return true;
    if (!kinds.reaction.Intersects(EventReactionKinds()))
        return GetNewIdOfImportedItem(0, kinds.reaction, a->GetReactionOperandId()) ==
               b->GetReactionOperandId();
    // Both react on an event/reaction: the imported one's in the file, the candidate's in the
    // strategy; they must be the same event/reaction on the unit the import mapped.
    NxItemListsManager::ItemList* imports = m_transfer.FindListForType(EventReactionKinds());
    const auto* named =
        imports ? dynamic_cast<const NxEventReaction*>(imports->FindById(a->GetReactionOperandId()))
                : nullptr;
    const std::unique_ptr<NxLumenItem> stored =
        NxItemAccess::FindStrategyItem(b->GetReactionOperandId(), EventReactionKinds());
    const auto* other = dynamic_cast<const NxEventReaction*>(stored.get());
    return named && other && NamesMatch(*named, *other) &&
           GetNewIdOfImportedItem(0, units, named->GetUnitId()) == other->GetUnitId() &&
           named->GetEventDefinitionId() == other->GetEventDefinitionId() &&
           named->GetReactionDefinitionId() == other->GetReactionDefinitionId();
}
