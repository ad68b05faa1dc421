// The chart import's adding of what the strategy has no counterpart for: literals, PID loops,
// event/reaction groups and event/reactions with their unit and operands re-pointed, the
// references of the added items, and the refusal of names that may not stand in controller
// code (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/events/NxEventReactionOperandKinds.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/NxPasteMapping.h"
#include "strategy/NxPasteSupport.h"

using namespace NxTypeMaskWords;
using namespace NxPasteSupport;

namespace {

NxTypeMask NumericLiterals() {
    return NxTypeMask(0, 0, 0, kNumericLiterals, 0);
}
NxTypeMask StringLiterals() {
    return NxTypeMask(0, 0, 0, kStringLiterals, 0);
}

// The kinds whose imported names become item names: everything but the literals (whose names
// are their values) and the charts (which are only ever matched).
bool HasItemName(const NxTypeMask& mask) {
    return !mask.Intersects(NumericLiterals()) && !mask.Intersects(StringLiterals()) &&
           !(mask.GetWord(1) & kChart);
}

// The parts of an I/O unit in the transfer lists, which name their unit by its id in the file.
int UnitOfPart(const NxLumenItem& item) {
    return OwningUnitOf(item);
}

} // namespace

// ---- Names ----

void NxChartImportEngine::RefuseInvalidNames() {
    std::set<int> refusedUnits;
    auto refuse = [&](const NxLumenItem& item, const char* why) {
        m_refused.insert(&item);
        AppendRecord(item, -1, /*added=*/0, -1);
        ReportItemNotImported(item, why);
    };
    for (int i = 0; i < m_transfer.GetCount(); ++i) {
        NxItemListsManager::ItemList& list = *m_transfer.GetAt(i);
        for (size_t k = 0; k < list.GetCount(); ++k) {
            const NxLumenItem& item = *list.GetAt(k);
            if (!HasItemName(item.GetTypeMask()) || IsValidItemName(item.GetName()))
                continue;
            refuse(item, "the name is not a valid item name");
            if (item.GetTypeMask().Intersects(NxItemAccess::AllUnits()))
                refusedUnits.insert(item.GetId());
        }
    }
    if (refusedUnits.empty())
        return;
    // The parts of a refused unit have no unit to go on.
    for (int i = 0; i < m_transfer.GetCount(); ++i) {
        NxItemListsManager::ItemList& list = *m_transfer.GetAt(i);
        for (size_t k = 0; k < list.GetCount(); ++k) {
            const NxLumenItem& item = *list.GetAt(k);
            if (!IsRefused(item) && refusedUnits.count(UnitOfPart(item)))
                refuse(item, "its I/O unit was not added");
        }
    }
}

bool NxChartImportEngine::IsRefused(const NxLumenItem& imported) const {
    return m_refused.count(&imported) != 0;
}

// ---- Literals ----

void NxChartImportEngine::AddUnmatchedLiteral(const NxLumenItem& imported) {
    std::unique_ptr<NxLumenItem> copy = imported.Clone();
    AddUnmatchedItem(imported, std::move(copy), kChartScope, /*treeEntry=*/0);
}

void NxChartImportEngine::AddImportedLiterals() {
    for (const NxTypeMask& kind : {NumericLiterals(), StringLiterals()})
        if (NxItemListsManager::ItemList* list = m_transfer.FindListForType(kind))
            for (size_t i = 0; i < list->GetCount(); ++i)
                AddUnmatchedLiteral(*list->GetAt(i));
}

// ---- The items of a unit ----

int NxChartImportEngine::FindFreePidIndex(int importedUnitId, int& index) {
    return ::FindFreePidIndex(m_ImportList, importedUnitId, index);
}

int NxChartImportEngine::FindFreeEventReactionIndex(int importedUnitId, int& index) {
    return ::FindFreeEventReactionIndex(m_ImportList, importedUnitId, index);
}

int NxChartImportEngine::AddUnmatchedPidLoop(const NxLumenItem& imported) {
    const auto* loop = dynamic_cast<const NxPidLoop*>(&imported);
    int index = 0;
    if (!loop || !FindFreePidIndex(loop->GetUnitId(), index))
        return 0;
    std::unique_ptr<NxLumenItem> copy = loop->Clone();
    auto& added = static_cast<NxPidLoop&>(*copy);
    added.SetUnitId(GetNewIdOfImportedItem(0, NxItemAccess::AllUnits(), loop->GetUnitId()));
    added.SetPIDIndex(static_cast<uint8_t>(index));
    if (loop->GetInputSource() == PidSourceKind::Point)
        added.SetInputItem(PidSourceKind::Point,
                           GetNewIdOfImportedItem(0, AnalogPointKinds(), loop->GetInputId()));
    if (loop->GetSetpointSource() == PidSourceKind::Point)
        added.SetSetpointItem(PidSourceKind::Point,
                              GetNewIdOfImportedItem(0, AnalogPointKinds(), loop->GetSetpointId()));
    if (loop->GetOutputDestination() == PidOutputKind::Point)
        added.SetOutputPoint(GetNewIdOfImportedItem(0, AnalogPointKinds(), loop->GetOutputPointId()),
                             loop->GetOutputTypeMask());
    AddUnmatchedItem(imported, std::move(copy), kStrategyScope, /*treeEntry=*/1);
    return 1;
}

int NxChartImportEngine::AddUnmatchedEventReaction(const NxLumenItem& imported) {
    const auto* er = dynamic_cast<const NxEventReaction*>(&imported);
    int index = 0;
    if (!er || !FindFreeEventReactionIndex(er->GetUnitId(), index))
        return 0;
    std::unique_ptr<NxLumenItem> copy = er->Clone();
    auto& added = static_cast<NxEventReaction&>(*copy);
    added.SetUnitId(GetNewIdOfImportedItem(0, NxItemAccess::AllUnits(), er->GetUnitId()));
    added.SetNumber(static_cast<uint8_t>(index));
    const NxEventReactionOperandKinds kinds = OperandKindsOf(*er);
    if (kinds.hasEvent && kinds.event.IsNonEmpty())
        added.SetEventOperandId(GetNewIdOfImportedItem(0, kinds.event, er->GetEventOperandId()));
    // A reaction on an event/reaction added later on the unit gets -1 here and its id once the
    // unit is done (ResolveEventReactionTargets).
    if (kinds.hasReaction && kinds.reaction.IsNonEmpty())
        added.SetReactionOperandId(GetNewIdOfImportedItem(0, kinds.reaction, er->GetReactionOperandId()));
    AddUnmatchedItem(imported, std::move(copy), kStrategyScope, /*treeEntry=*/1);
    return 1;
}

void NxChartImportEngine::AddUnmatchedEventReactionGroup(const NxLumenItem& imported) {
    const auto* group = dynamic_cast<const NxEventReactionGroup*>(&imported);
    if (!group)
        return;
    std::unique_ptr<NxLumenItem> copy = group->Clone();
    auto& added = static_cast<NxEventReactionGroup&>(*copy);
    added.SetUnitId(GetNewIdOfImportedItem(0, NxItemAccess::AllUnits(), group->GetUnitId()));
    AddUnmatchedItem(imported, std::move(copy), kStrategyScope, /*treeEntry=*/0);
}

void NxChartImportEngine::AddReferencesOfAddedItems() {
    for (size_t i = 0; i < m_ImportList.GetCount(); ++i) {
        const NxLumenImportItem& record = *m_ImportList.GetAt(i);
        const NxTypeMask& mask = record.m_TypeMask;
        if (record.m_nMatchState != 1 || (mask.GetWord(3) & kPointer) ||
            !(mask.Intersects(EventReactionKinds()) || mask.Intersects(PidLoopKinds())))
            continue;
        std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(record.m_TargetId, mask);
        if (!item)
            continue;
        AdjustHeldReferences(*item, /*add=*/1);
        NxItemAccess::AdjustReference(OwningUnitOf(*item), NxItemAccess::AllUnits(), /*add=*/1);
    }
}
