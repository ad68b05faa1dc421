// Pasting the carried I/O units: trying the target strategy's units as counterparts with their
// points, or adding a copy of the unit and creating its carried points on it; withdrawing a
// trial that failed.

#include "strategy/NxPasteMapping.h"

#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxControllerPorts.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitRating.h"
#include "io/NxLumenPort.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReactionGroup.h"
#include "strategy/NxPasteSupport.h"

namespace words = NxTypeMaskWords;

using namespace NxPasteSupport;

namespace {

// A quadrature point takes an even channel and the channel after it.
bool IsPaired(const NxTypeMask& mask) {
    // Having one of these bits in word 0 is enough; the other words play no part.
    return (mask.GetWord(0) & words::kQuadratureCounter) != 0;
}

// The target's point on the channel (a copy), or null.
std::unique_ptr<NxLumenItem> PointOnChannel(const NxIoUnit& unit, int channel) {
    // An unknown channel and an empty one both end as null, so callers need only one test.
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    if (!slot || slot->IsEmpty())
        return nullptr;
    return NxItemAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
}

// The first channel of the target holding a point of the carried point's kind and name; -1.
int FindCounterpart(const NxIoPoint& point, const NxIoUnit& target, bool exactKindOfSlot) {
    // The lowest matching channel wins. With exactKindOfSlot a slot of another kind is passed over
    // before its item is looked up; without it the slot's mask is ignored. In both modes the item
    // found must have the point's full mask and its name.
    for (int channel = 0; channel < target.GetNumPts(); ++channel) {
        const NxIoSlot* slot = target.GetChannelSlot(channel);
        if (!slot || slot->IsEmpty() || (exactKindOfSlot && slot->m_Mask != point.GetTypeMask()))
            continue;
        std::unique_ptr<NxLumenItem> found = PointOnChannel(target, channel);
        if (found && found->GetTypeMask() == point.GetTypeMask() && HaveSameName(*found, point))
            return channel;
    }
    return -1;
}

// Where a point without counterpart can be created on the target; -1 when nowhere.
int FindPlace(const NxIoPoint& point, const NxIoUnit& carried, const NxIoUnit& target) {
    // With one channel per module the point may move to the first free channel. With channels 0
    // and 3 of 6 taken, a plain point gets 1, while a quadrature point passes over 1 (odd) and 2
    // (3 is taken) and gets 4.
    if (target.GetChannelsPerModule() == 1) {
        for (int channel = 0; channel < target.GetNumPts(); ++channel) {
            if (!IsIoChannelFree(target, channel))
                continue;
            if (!IsPaired(point.GetTypeMask()) || (channel % 2 == 0 && IsIoChannelFree(target, channel + 1)))
                return channel;
        }
        return -1;
    }
    // Where a module has several channels the point cannot move: it keeps its own channel or gets
    // none, and the module slot there must agree between the two units.
    const int own = point.GetChannel();
    return IsIoChannelFree(target, own) && SameModuleSlotOfChannel(carried, target, own) ? own : -1;
}

// Creates the carried point on the target unit at the channel; the unit is written back.
void CreatePoint(const NxIoPoint& point, NxIoUnit& target, int channel) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return;
    // The package's point stays as it is, since its id and channel are still needed for the
    // record; only the clone is changed.
    std::unique_ptr<NxLumenItem> copy = point.Clone();
    auto& created = static_cast<NxIoPoint&>(*copy);
    NxLumenString name = created.GetName();
    // Points are named and numbered in the strategy scope even when the paste goes into a
    // subroutine.
    MakeUniquePastedName(created.GetTypeMask(), name, NxScopeStrategy, -1);
    created.SetName(name);
    created.RemoveDocumentReferences(-1);
    created.SetRefCount(0);
    int newId = -1;
    // The id must exist before the point is attached, because the unit's slot refers to the point
    // by it.
    database->AllocateItemId(newId, created.GetTypeMask(), NxScopeStrategy, -1);
    created.SetId(newId);
    created.SetOwningUnitId(target.GetId());
    created.SetChannel(channel);
    // The caller's unit object is changed first and then stored, so the next point pasted on it
    // finds this channel taken.
    target.AttachPoint(created.GetTypeMask(), newId, channel, created.GetDefinitionId());
    NxItemAccess::UpdateStrategyItem(target);
    database->AddItem(created, NxItemAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                      /*scriptFlag=*/1);
}

// Adds the record of one carried point. A targetId of -1 means that it found no place. The unit id
// goes into m_KeyId in every case, so that UndoUnitCandidate also finds the records of unplaced
// points; a nonzero added tells it that the point itself has to be removed.
void AppendPointRecord(NxPasteTable& table, const NxIoPoint& point, int targetId, int unitId, int added) {
    auto record = std::make_unique<NxLumenImportItem>();
    record->m_TypeMask = point.GetTypeMask();
    record->m_SourceId = point.GetId();
    record->m_strName = point.GetName();
    record->m_TargetId = targetId;
    record->m_KeyId = unitId;
    record->m_nMatchState = added;
    table.AddTail(std::move(record));
}

// The target address of an added port-addressed unit: its own when the port allows it, else the
// port's lowest free address above 0.
void PlaceOnPort(const NxIoUnit& carried, NxIoUnit& added) {
    // Units of other kinds keep the carried address unchanged.
    if (!(carried.GetTypeMask().GetWord(2) & words::kSerialPortUnits))
        return;
    NxIoDocumentSeam* document = NxGetIoDocument();
    const NxLumenPort* port =
        document ? document->GetControllerPorts().GetPort(carried.GetControllerPort()) : nullptr;
    if (!port)
        return;
    // The port wants the definition as a mask: the low 32 bits of the id become word 2 and the
    // high 32 bits word 4. An id of 0x0000000100000020 gives 0x20 in word 2 and 1 in word 4.
    const uint64_t definition = carried.GetDefinitionId();
    const NxTypeMask kind(0, 0, static_cast<uint32_t>(definition), 0,
                          static_cast<uint32_t>(definition >> 32));
    // Only the low byte is the address on the port.
    const auto address = static_cast<uint8_t>(carried.GetAddress() & 0xFF);
    if (port->IsAddressAvailable(address, kind))
        return;
    uint8_t lowest = 0;
    // The high byte is kept: with 0x0305 carried, 5 taken and 2 the lowest free address, the copy
    // gets 0x0302. When the port has no free address the copy keeps the carried one.
    if (port->FindFreeAddress(lowest, kind))
        added.SetAddress(static_cast<uint16_t>((added.GetAddress() & 0xFF00) | lowest));
}

} // namespace

// Tries the target's units in turn and stops at the first on which the PID loops, groups and
// event/reactions all fit. Each failed trial is undone before the next begins, so a new unit is
// added only after every candidate has been withdrawn.
int PasteIoUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried, int scopeKind,
                int scopeId) {
    int outcome = NxPasteOutcome::Added;
    for (std::unique_ptr<NxLumenItem>& item : TargetItems(NxItemAccess::AllUnits(), NxScopeStrategy, -1)) {
        auto* target = dynamic_cast<NxIoUnit*>(item.get());
        // Ratings 1 and 2 are worth a trial. With 1 the points keep their channels; with 2 they
        // are looked up by kind and name and may land on other channels.
        const int result = target ? IoUnitMatches(lists, carried, *target) : 0;
        if (result != 1 && result != 2)
            continue;
        // Recorded before the trial, so the entry has to be taken out again if the trial fails.
        RecordPasteMapping(table, carried, *target, /*added=*/0);
        PastePointsOfUnit(table, lists, carried, *target, /*keepChannels=*/result == 1);
        // The points come first and do not decide the outcome; an unplaced one is only recorded
        // with -1. The first of these three calls that fails stops the rest, which leaves a
        // partial trial for UndoUnitCandidate to clear.
        const int fits = PastePidLoopsOfUnit(table, lists, carried, *target, scopeKind, scopeId, 0) &&
                         PasteErGroupsOfUnit(table, lists, carried, *target, scopeKind, scopeId, 0) &&
                         PasteEventReactionsOfUnit(table, lists, carried, *target, scopeKind, scopeId, 0);
        if (fits) {
            outcome = NxPasteOutcome::Matched;
            break;
        }
        UndoUnitCandidate(table, carried, *target);
    }
    if (outcome == NxPasteOutcome::Added)
        AddPastedIoUnit(table, lists, carried, scopeKind, scopeId, /*treeFlag=*/1);
    // Runs for a matched and for an added unit alike, once no more trials can change the table.
    ResolvePastedReactionOperands(table, lists);
    return outcome;
}

// Returns 0 when the units cannot correspond: another definition, or another number of
// event/reactions where the carried unit allows them. Otherwise the rating decides, using two
// lookups: from a slot to the package's point, and from that point to its channel on the target.
int IoUnitMatches(NxItemListsManager& lists, const NxIoUnit& carried, const NxIoUnit& target) {
    if (carried.GetDefinitionId() != target.GetDefinitionId() ||
        (carried.IsErAllowed() && carried.GetNumERs() != target.GetNumERs()))
        return 0;
    return RateIoUnitMatch(
        carried, target, HaveSameName(carried, target),
        [&lists](const NxIoSlot& slot) { return FindPackagePoint(slot.m_Mask, slot.m_nId, lists); },
        [&target](const NxIoPoint& point) { return FindCounterpart(point, target, /*exactKindOfSlot=*/false); });
}

void AddPastedIoUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried, int scopeKind,
                     int scopeId, int treeFlag) {
    // Works on a clone, as the carried unit's own slots are still needed to find its points in the
    // package.
    std::unique_ptr<NxLumenItem> copy = carried.Clone();
    auto& newUnit = static_cast<NxIoUnit&>(*copy);
    // The address must be settled before AddPastedItem stores the unit.
    PlaceOnPort(carried, newUnit);
    // The carried slots name points by their ids in the source strategy. The new unit therefore
    // gets tables of its own, which the calls below fill with the ids given here.
    newUnit.AllocateErGroups(newUnit.GetNumERs());
    newUnit.AllocateChannels(newUnit.GetNumPts(), /*withModules=*/0);
    AddPastedItem(table, carried, newUnit, scopeKind, scopeId, treeFlag);
    // The unit is read back by its new id, and the points are created on this object. It is null
    // when nothing was stored, for instance without a database.
    std::unique_ptr<NxIoUnit> added = FindUnit(newUnit.GetId());
    copy.reset();
    if (!added)
        return;
    // The new unit has the carried unit's layout, so every point can keep its channel.
    PastePointsOfUnit(table, lists, carried, *added, /*keepChannels=*/1);
    PastePidLoopsOfUnit(table, lists, carried, *added, scopeKind, scopeId, treeFlag);
    PasteErGroupsOfUnit(table, lists, carried, *added, scopeKind, scopeId, treeFlag);
    PasteEventReactionsOfUnit(table, lists, carried, *added, scopeKind, scopeId, treeFlag);
    // The copy is not written back: the points wrote it as they were created, the groups through
    // copies of their own.
}

void PastePointsOfUnit(NxPasteTable& table, NxItemListsManager& lists, const NxIoUnit& carried,
                       NxIoUnit& target, int keepChannels) {
    // Gives the package's point on a carried channel, or null for an empty slot, a slot that holds
    // no point, or a point that the package lacks.
    auto carriedPoint = [&](int channel) -> const NxIoPoint* {
        const NxIoSlot* slot = carried.GetChannelSlot(channel);
        return slot && !slot->IsEmpty() ? FindPackagePoint(slot->m_Mask, slot->m_nId, lists) : nullptr;
    };
    // Quadrature points go first because they need two adjacent channels. With 0, 1 and 3 free on
    // the target, a plain point placed first would take 0 and leave no pair; in this order the
    // pair takes 0 and 1 and the plain point 3. Steps of 2 suffice, as these points sit on even
    // channels.
    for (int channel = 0; channel < carried.GetNumPts(); channel += 2)
        if (const NxIoPoint* point = carriedPoint(channel); point && IsPaired(point->GetTypeMask()))
            PastePoint(table, *point, carried, target, keepChannels);
    for (int channel = 0; channel < carried.GetNumPts(); ++channel)
        if (const NxIoPoint* point = carriedPoint(channel); point && !IsPaired(point->GetTypeMask()))
            PastePoint(table, *point, carried, target, keepChannels);
}

// Finds or creates the target's point for one carried point and appends exactly one record, also
// when no place was found.
void PastePoint(NxPasteTable& table, const NxIoPoint& point, const NxIoUnit& carried, NxIoUnit& target,
                int keepChannels) {
    int channel = -1;
    bool create = false;
    if (keepChannels) {
        // A channel outside the target's table is no place: the point stays unplaced.
        if (target.GetChannelSlot(point.GetChannel())) {
            // A taken channel is no failure: the point already there becomes the counterpart and
            // nothing is created.
            channel = point.GetChannel();
            create = IsIoChannelFree(target, channel);
        }
    } else {
        // An existing point of the same kind and name is preferred; only without one is a free
        // place sought.
        channel = FindCounterpart(point, target, /*exactKindOfSlot=*/true);
        if (channel == -1) {
            channel = FindPlace(point, carried, target);
            create = channel != -1;
        }
    }
    if (create)
        CreatePoint(point, target, channel);
    // Must follow CreatePoint, which attaches the new point to this channel; the id recorded is
    // the one the slot holds now.
    const NxIoSlot* slot = channel == -1 ? nullptr : target.GetChannelSlot(channel);
    AppendPointRecord(table, point, slot ? slot->m_nId : -1, target.GetId(), create ? 1 : 0);
}

// The package keeps its points in two lists, one for all digital and one for all analog kinds, so
// the slot's single kind is first widened to the mask of its list.
NxIoPoint* FindPackagePoint(const NxTypeMask& mask, int id, NxItemListsManager& lists) {
    NxTypeMask listKind;
    if (mask.GetWord(1) & words::kAnalogInputOrOutput)
        listKind = NxTypeMask(0, words::kAnalogPoints, 0, 0, 0);
    else if (mask.GetWord(0) & words::kDigitalPoints)
        listKind = NxTypeMask(words::kDigitalPoints, 0, 0, 0, 0);
    else
        return nullptr; // serial channels and other slot kinds are no points
    NxItemListsManager::ItemList* list = lists.FindListForType(listKind);
    return list ? dynamic_cast<NxIoPoint*>(list->FindById(id)) : nullptr;
}

// Withdraws a trial of the carried unit on the target: items created for it leave the database,
// their records leave the table, and the target's object is corrected along the way and stored
// once at the end.
void UndoUnitCandidate(NxPasteTable& table, const NxIoUnit& carried, NxIoUnit& target) {
    NxDataDude* database = NxItemAccess::Database();
    bool changed = false;
    // The latest first: an event/reaction or PID loop gives back its references on the points
    // while the points created for the trial are still there.
    for (size_t r = table.GetCount(); r-- > 0;) {
        const NxLumenImportItem* record = table.GetAt(r);
        // Points are recorded with the id of the unit they were tried on, which is what selects
        // them here.
        if (record->m_KeyId != target.GetId())
            continue;
        const NxTypeMask mask = record->m_TypeMask;
        // A zero match state means that the item was in the target before, or that there is none;
        // then only the record goes.
        if (record->m_nMatchState && database) {
            if (mask.Intersects(PointKinds())) {
                std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(record->m_TargetId, mask);
                if (const auto* point = dynamic_cast<const NxIoPoint*>(item.get())) {
                    // The channel is read from the stored point, as the record does not keep it.
                    target.DetachPoint(point->GetTypeMask(), point->GetChannel(), point->GetDefinitionId());
                    changed = true;
                }
            } else if (mask == GroupKind()) {
                std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(record->m_TargetId, mask);
                if (const auto* group = dynamic_cast<const NxEventReactionGroup*>(item.get())) {
                    // Clears the group's slot in the unit's table, the reverse of what
                    // CountOnOwningUnit enters there.
                    target.SetErGroupWord(group->GetFirstEventReaction() >> 4, -1);
                    target.RemoveReference(-1);
                    changed = true;
                }
            } else if (mask.Intersects(EventReactionKinds()) || mask.Intersects(PidLoopKinds())) {
                // The item must still be readable here, as it tells which references to give back;
                // hence this comes before RemoveItem.
                if (std::unique_ptr<NxLumenItem> item =
                        NxItemAccess::FindStrategyItem(record->m_TargetId, mask))
                    AdjustHeldReferences(*item, /*add=*/0);
                target.RemoveReference(-1);
                changed = true;
            }
            std::unique_ptr<NxLumenItem> removed;
            database->RemoveItem(removed, record->m_TargetId, mask, NxItemAccess::StrategyDocument(),
                                 /*treeFlag=*/mask != GroupKind(), NxScopeStrategy, -1);
        }
        // Walking backwards makes this removal harmless to the loop: only records already visited
        // change their index.
        table.Remove(record);
    }
    // The unit's own record is found by its source id, because its key id comes from OwningUnitOf
    // and not from the trial.
    if (const NxLumenImportItem* unitRecord = table.FindBySourceId(NxItemAccess::AllUnits(), carried.GetId()))
        table.Remove(unitRecord);
    // All detached points, cleared slots and dropped references reach the strategy in this one
    // write.
    if (changed)
        NxItemAccess::UpdateStrategyItem(target);
}
