// The chart import's I/O units: each imported unit is tried on the strategy's units in turn;
// an attempt matches or adds every part of the unit on the candidate and is withdrawn when a
// part finds no place, and a unit no candidate takes is added as a new unit
// (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitRating.h"
#include "items/NxItemAccess.h"
#include "items/NxSerialChannel.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "strategy/NxPasteSupport.h"
#include "items/events/NxEventReactionOperandKinds.h"

#include <thread>

using namespace NxPasteSupport;

void NxChartImportEngine::MatchImportedUnits() {
    NxItemListsManager::ItemList* units = m_transfer.FindListForType(NxItemAccess::AllUnits());
    for (size_t i = 0; units && i < units->GetCount(); ++i) {
        const auto* imported = dynamic_cast<const NxIoUnit*>(units->GetAt(i));
        if (!imported || IsRefused(*imported))
            continue;
        if (m_progress)
            m_progress("Processing I/O Units, Channels, PID Loops, and Event/Reactions...\n    I/O Unit: " +
                       imported->GetName() + "\n");
        bool accepted = false;
        // The first candidate that takes the unit wins, so the order of the strategy's units
        // decides between equals. Only the ratings 1 and 2 are tried: 1 keeps each point on its
        // channel number, 2 lets points be found or placed on other channels.
        for (std::unique_ptr<NxLumenItem>& item :
             TargetItems(NxItemAccess::AllUnits(), NxScopeStrategy, -1)) {
            auto* candidate = dynamic_cast<NxIoUnit*>(item.get());
            const int comparison = candidate ? CompareIoUnits(*imported, *candidate) : 0;
            if ((comparison == 1 || comparison == 2) && TryUnitCandidate(*imported, *candidate, comparison)) {
                accepted = true;
                break;
            }
        }
        m_bUnitMatchPending = 0;
        m_arrPendingReportLines.clear();
        if (!accepted)
            CheckAddressInUse(*imported);
        // Done after each unit, because an event/reaction may react on another one that was added
        // after it.
        ResolveEventReactionTargets();
        std::this_thread::yield();
    }
    m_bUnitMatchPending = 0;
}

bool NxChartImportEngine::TryUnitCandidate(const NxIoUnit& imported, NxIoUnit& candidate, int comparison) {
    m_bUnitMatchPending = 1;
    m_arrPendingReportLines.clear();
    // Taken before the unit's own record is made, so that withdrawing the attempt removes that
    // record too.
    const size_t firstRecord = m_ImportList.GetCount();
    // The unit is recorded first because its parts are compared through it: MatchEventReaction,
    // for one, asks which unit the imported one became.
    RecordImportedItem(imported, candidate, /*added=*/0);
    // The order matters. Loops and event/reactions are compared by the points they use, so the
    // points must already have their records. The first part that fails ends the attempt, and the
    // later ones are not tried.
    const bool fits = ImportUnitPoints(imported, candidate, /*sameChannel=*/comparison == 1) &&
                      ImportUnitPidLoops(imported, candidate) &&
                      ImportUnitEventReactionGroups(imported, candidate) &&
                      ImportUnitEventReactions(imported, candidate);
    m_bUnitMatchPending = 0;
    if (fits)
        for (const NxLumenString& line : m_arrPendingReportLines)
            AddReportLine(line);
    else
        UndoUnitMatch(candidate, firstRecord);
    m_arrPendingReportLines.clear();
    return fits;
}

int NxChartImportEngine::CompareIoUnits(const NxIoUnit& imported, const NxIoUnit& candidate) {
    // Units of different definitions never match; 0 makes the caller pass over the candidate.
    if (imported.GetDefinitionId() != candidate.GetDefinitionId())
        return 0;
    // Every imported point that the candidate holds by kind and name somewhere.
    std::vector<std::unique_ptr<NxLumenItem>> candidatePoints(candidate.GetNumPts());
    // The candidate's points are fetched once and kept by channel, so that comparing many imported
    // points does not search the strategy each time. Empty channels stay null.
    for (int channel = 0; channel < candidate.GetNumPts(); ++channel)
        if (const NxIoSlot* slot = candidate.GetChannelSlot(channel); slot && !slot->IsEmpty())
            candidatePoints[channel] = NxItemAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
    auto findOnCandidate = [&candidatePoints](const NxIoPoint& point) {
        for (size_t channel = 0; channel < candidatePoints.size(); ++channel)
            if (const NxLumenItem* other = candidatePoints[channel].get();
                other && other->GetTypeMask() == point.GetTypeMask() && NamesMatch(*other, point))
                return static_cast<int>(channel);
        return -1;
    };
    // The rating gets the name comparison and two lookups: one from an imported slot to its point
    // in the file, one from that point to its channel on the candidate, or -1.
    return RateIoUnitMatch(
        imported, candidate, NamesMatch(imported, candidate),
        [this](const NxIoSlot& slot) { return FindImportedPoint(slot.m_Mask, slot.m_nId); }, findOnCandidate);
}

// Takes an attempt back by means of its records: a record of an added item has the item removed
// from the candidate and the strategy, a record of a matched item is merely dropped, since the
// match changed nothing on that item.
void NxChartImportEngine::UndoUnitMatch(NxIoUnit& candidate, size_t firstRecord) {
    NxDataDude* database = m_pDatabase;
    bool changed = false;
    // Only what this attempt recorded, the latest first; records of earlier units that name the
    // same unit stay.
    while (m_ImportList.GetCount() > firstRecord) {
        const NxLumenImportItem* record = m_ImportList.GetAt(m_ImportList.GetCount() - 1);
        const NxTypeMask mask = record->m_TypeMask;
        if (record->m_nMatchState == 1 && database) {
            // Fetched before the removal below, because the point's channel and the group's first
            // event/reaction are known only from the stored item.
            std::unique_ptr<NxLumenItem> added = NxItemAccess::FindStrategyItem(record->m_TargetId, mask);
            if (mask.Intersects(PointKinds())) {
                if (const auto* point = dynamic_cast<const NxIoPoint*>(added.get())) {
                    candidate.DetachPoint(mask, point->GetChannel(), point->GetDefinitionId());
                    changed = true;
                }
            } else if (mask == GroupKind()) {
                // A group word stands for 16 event/reactions: a group whose first one is 32 has
                // word 2, which is set back to -1.
                if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(added.get()))
                    candidate.SetErGroupWord(group->GetFirstEventReaction() / 16, -1);
                // Balances the AddReference that ImportUnitEventReactionGroups made when it added
                // the group.
                candidate.RemoveReference(-1);
                changed = true;
            } else if (mask.Intersects(EventReactionKinds()) || mask.Intersects(PidLoopKinds())) {
                // Balances the AddReference made for an added loop or event/reaction.
                candidate.RemoveReference(-1);
                changed = true;
            }
            std::unique_ptr<NxLumenItem> removed;
            database->RemoveItem(removed, record->m_TargetId, mask, NxItemAccess::StrategyDocument(),
                                 /*treeFlag=*/mask != GroupKind(), NxScopeStrategy, -1);
        }
        // Must come last in the loop, as the record is read up to here; it also shortens the list
        // and so brings the loop to its end.
        m_ImportList.Remove(record);
    }
    // The candidate is stored once for all changes, and not at all if only matches were withdrawn.
    if (changed)
        NxItemAccess::UpdateStrategyItem(candidate);
}

// Points added event/reactions that react on another event/reaction to the item their target
// became. It runs over the whole import list each time, so earlier units are covered again.
void NxChartImportEngine::ResolveEventReactionTargets() {
    NxItemListsManager::ItemList* imported = m_transfer.FindListForType(EventReactionKinds());
    for (size_t i = 0; imported && i < m_ImportList.GetCount(); ++i) {
        const NxLumenImportItem& record = *m_ImportList.GetAt(i);
        if (record.m_nMatchState != 1 || !record.m_TypeMask.Intersects(EventReactionKinds()))
            continue;
        std::unique_ptr<NxLumenItem> item =
            NxItemAccess::FindStrategyItem(record.m_TargetId, EventReactionKinds());
        auto* added = dynamic_cast<NxEventReaction*>(item.get());
        // Only an operand still at -1 is open; one that is already set is left alone, which makes
        // repeated calls harmless.
        if (!added || added->GetReactionOperandId() != -1)
            continue;
        const NxEventReactionOperandKinds kinds = OperandKindsOf(*added);
        if (!kinds.hasReaction || !kinds.reaction.Intersects(EventReactionKinds()))
            continue;
        const auto* source = dynamic_cast<const NxEventReaction*>(imported->FindById(record.m_SourceId));
        if (!source)
            continue;
        // The id in the file comes from the imported original. If its target has no place in the
        // strategy yet, the result is -1 and the operand stays open for the call after the next
        // unit.
        added->SetReactionOperandId(
            GetNewIdOfImportedItem(0, EventReactionKinds(), source->GetReactionOperandId()));
        NxItemAccess::UpdateStrategyItem(*added);
    }
}

// The slot's mask only selects the list to search, analog or digital; the id then finds the point.
// A slot of neither kind, such as a serial channel's, gives null, so ImportUnitPoints passes over
// it.
NxIoPoint* NxChartImportEngine::FindImportedPoint(const NxTypeMask& slotMask, int id) {
    NxTypeMask kind;
    if (slotMask.GetWord(1) & NxTypeMaskWords::kAnalogInputOrOutput)
        kind = AnalogPointKinds();
    else if (slotMask.GetWord(0) & NxTypeMaskWords::kDigitalInputsOrOutputs)
        kind = NxTypeMask(NxTypeMaskWords::kDigitalInputsOrOutputs, 0, 0, 0, 0);
    else
        return nullptr;
    NxItemListsManager::ItemList* list = m_transfer.FindListForType(kind);
    return list ? dynamic_cast<NxIoPoint*>(list->FindById(id)) : nullptr;
}

// The counterpart of FindImportedPoint for serial channels: any other slot gives null, so both can
// be asked about every channel of a unit. The result points into the transfer lists, which keep
// the item.
NxSerialChannel* NxChartImportEngine::FindImportedSerialChannel(const NxTypeMask& slotMask, int id) {
    if (!(slotMask.GetWord(1) & NxTypeMaskWords::kSerialChannel))
        return nullptr;
    NxItemListsManager::ItemList* list =
        m_transfer.FindListForType(NxTypeMask(0, NxTypeMaskWords::kSerialChannel, 0, 0, 0));
    return list ? dynamic_cast<NxSerialChannel*>(list->FindById(id)) : nullptr;
}
