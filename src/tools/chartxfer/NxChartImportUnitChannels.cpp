// The chart import's points and serial channels of an imported I/O unit: each is matched to
// the point on its place of the target unit or added on a free channel (NxChartImportEngine).

#include "tools/chartxfer/NxChartImportEngine.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/NxSerialChannel.h"

namespace {

namespace words = NxTypeMaskWords;

// A quadrature counter takes up its own channel and the next one, which matters when a free place
// is sought.
bool IsTwoChannel(const NxTypeMask& mask) {
    return (mask.GetWord(0) & words::kQuadratureCounter) != 0;
}

// A channel for which the unit gives no slot counts as not free, so callers need no separate test
// for it.
bool IsFree(const NxIoUnit& unit, int channel) {
    const NxIoSlot* slot = unit.GetChannelSlot(channel);
    return slot && slot->IsEmpty();
}

// Both units must have the module slot, with the same mask and the same id; a slot missing on
// either side is a difference.
bool SameModuleSlot(const NxIoUnit& imported, const NxIoUnit& target, int module) {
    const NxIoSlot* first = imported.GetModuleSlot(module);
    const NxIoSlot* second = target.GetModuleSlot(module);
    return first && second && first->m_Mask == second->m_Mask && first->m_nId == second->m_nId;
}

// The target's channel holding a point of the imported point's kind (slot and point) and name.
int FindCounterpart(const NxIoPoint& point, const NxIoUnit& target) {
    for (int channel = 0; channel < target.GetNumPts(); ++channel) {
        const NxIoSlot* slot = target.GetChannelSlot(channel);
        // The slot's mask is compared first, so that the strategy is searched only for points that
        // can match at all.
        if (!slot || slot->IsEmpty() || slot->m_Mask != point.GetTypeMask())
            continue;
        std::unique_ptr<NxLumenItem> other = NxItemAccess::FindStrategyItem(slot->m_nId, slot->m_Mask);
        // The slot only gives mask and id; the stored item itself must confirm the kind and supply
        // the name.
        if (other && other->GetTypeMask() == point.GetTypeMask() &&
            NxChartImportEngine::NamesMatch(*other, point))
            return channel;
    }
    return -1;
}

// Where a point without counterpart goes on the target; -1 nowhere.
int FindFreeChannel(const NxIoPoint& point, const NxIoUnit& imported, const NxIoUnit& target) {
    // With one channel per module any free channel will do. A two-channel point must start on an
    // even channel with the next one free as well: 4 with 5 is accepted, 5 with 6 is not.
    if (target.GetChannelsPerModule() == 1) {
        for (int channel = 0; channel < target.GetNumPts(); ++channel)
            if (IsFree(target, channel) &&
                (!IsTwoChannel(point.GetTypeMask()) || (channel % 2 == 0 && IsFree(target, channel + 1))))
                return channel;
        return -1;
    }
    // A unit with modules: the point's own channel, else a free one of the same module, and only
    // when the module is the same on both units.
    const int own = point.GetChannel();
    const int module = imported.GetModuleOfChannel(own);
    if (!SameModuleSlot(imported, target, module))
        return -1;
    // The point's own channel is preferred, so that it keeps its place whenever that is possible.
    if (IsFree(target, own))
        return own;
    const int count = target.GetModuleChannelCount(module);
    // Modules are taken to lie one after the other: with 4 channels each, module 2 covers channels
    // 8 to 11.
    for (int channel = module * count; channel < module * count + count; ++channel)
        if (IsFree(target, channel))
            return channel;
    return -1;
}

// An item that is neither a point nor a serial channel is left unchanged.
void SetOwningUnit(NxLumenItem& item, int unitId, int channel) {
    if (auto* point = dynamic_cast<NxIoPoint*>(&item)) {
        point->SetOwningUnitId(unitId);
        point->SetChannel(channel);
    } else if (auto* serial = dynamic_cast<NxSerialChannel*>(&item)) {
        serial->SetOwningUnitId(unitId);
        serial->SetChannel(channel);
    }
}

} // namespace

// Places the unit's points and returns 0 at the first one that finds no place. What was placed
// before that stays; TryUnitCandidate withdraws it through UndoUnitMatch.
int NxChartImportEngine::ImportUnitPoints(const NxIoUnit& imported, NxIoUnit& target, int sameChannel) {
    auto pointOn = [&](int channel) -> const NxIoPoint* {
        const NxIoSlot* slot = imported.GetChannelSlot(channel);
        const NxIoPoint* point =
            slot && !slot->IsEmpty() ? FindImportedPoint(slot->m_Mask, slot->m_nId) : nullptr;
        // Refused points are passed over and do not make the unit fail.
        return point && !IsRefused(*point) ? point : nullptr;
    };
    // Two-channel points go first, while pairs are still free; a single-channel point placed
    // earlier could take one half of the last free pair. They start on even channels, hence the
    // step of 2.
    for (int channel = 0; channel < imported.GetNumPts(); channel += 2)
        if (const NxIoPoint* point = pointOn(channel); point && IsTwoChannel(point->GetTypeMask()))
            if (!ImportUnitPoint(*point, imported, target, sameChannel))
                return 0;
    for (int channel = 0; channel < imported.GetNumPts(); ++channel)
        if (const NxIoPoint* point = pointOn(channel); point && !IsTwoChannel(point->GetTypeMask()))
            if (!ImportUnitPoint(*point, imported, target, sameChannel))
                return 0;
    return 1;
}

int NxChartImportEngine::ImportUnitPoint(const NxIoPoint& point, const NxIoUnit& imported, NxIoUnit& target,
                                         int sameChannel) {
    if (m_progress)
        m_progress("Processing I/O Units, Channels, PID Loops, and Event/Reactions...\n    I/O Unit: " +
                   imported.GetName() + "\n    I/O Point: " + point.GetName() + "\n");
    int channel = -1;
    bool add = false;
    // With sameChannel the point may only go on its own channel number: a free channel gets the
    // point added, an occupied one counts as the match. Otherwise a counterpart of the same kind
    // and name is sought on all channels, and a free channel only if there is none.
    if (sameChannel) {
        if (target.GetChannelSlot(point.GetChannel())) {
            channel = point.GetChannel();
            add = IsFree(target, channel);
        }
    } else {
        channel = FindCounterpart(point, target);
        if (channel == -1) {
            channel = FindFreeChannel(point, imported, target);
            add = channel != -1;
        }
    }
    if (channel == -1) {
        // No channel takes the point: a candidate cannot take the unit; a new unit goes without it.
        if (!m_bPlacingOnNewUnit)
            return 0;
        ReportItemNotImported(point, "no channel of I/O unit [" + target.GetName() + "] takes it");
        // The record with target id -1 keeps the point known to the import, though nothing in the
        // strategy stands for it.
        AppendRecord(point, -1, /*added=*/0, target.GetId());
        return 1;
    }
    int moduleValue = point.GetDefinitionId();
    // The module slots of these units carry the module value that the points of the module take.
    if (imported.GetTypeMask().GetWord(2) & words::kModularUnits)
        if (const NxIoSlot* module = imported.GetModuleSlot(imported.GetModuleOfChannel(point.GetChannel())))
            moduleValue = module->m_nId;
    PlaceChannelItem(point, target, channel, add, moduleValue);
    return 1;
}

// Unlike ImportUnitPoints this returns no result: a serial channel that finds no place is reported
// and the unit goes on without it.
void NxChartImportEngine::ImportUnitSerialChannels(const NxIoUnit& imported, NxIoUnit& target) {
    for (int channel = 0; channel < imported.GetNumPts(); ++channel) {
        const NxIoSlot* slot = imported.GetChannelSlot(channel);
        if (NxSerialChannel* serial =
                slot && !slot->IsEmpty() ? FindImportedSerialChannel(slot->m_Mask, slot->m_nId) : nullptr;
            serial && !IsRefused(*serial))
            ImportUnitSerialChannel(*serial, imported, target);
    }
}

void NxChartImportEngine::ImportUnitSerialChannel(const NxSerialChannel& serial, const NxIoUnit& imported,
                                                  NxIoUnit& target) {
    if (m_progress)
        m_progress("Processing I/O Units, Channels, PID Loops, and Event/Reactions...\n    I/O Unit: " +
                   imported.GetName() + "\n    Serial Channel: " + serial.GetName() + "\n");
    // A serial channel keeps its channel number; no other channel is tried.
    const int channel = serial.GetChannel();
    if (!target.GetChannelSlot(channel)) {
        ReportItemNotImported(serial, "no channel of I/O unit [" + target.GetName() + "] takes it");
        AppendRecord(serial, -1, /*added=*/0, target.GetId());
        return;
    }
    PlaceChannelItem(serial, target, channel, IsFree(target, channel), serial.GetDefinitionId());
}

// Adds a copy of the item on the channel if asked, then reports and records whatever the channel
// holds. Matched and added items thus share the same ending.
void NxChartImportEngine::PlaceChannelItem(const NxLumenItem& item, NxIoUnit& target, int channel, bool add,
                                           int moduleValue) {
    if (add && m_pDatabase) {
        std::unique_ptr<NxLumenItem> copy = item.Clone();
        NxLumenString name = copy->GetName();
        // The name is made unique before the copy enters the strategy, where another item may
        // already have it.
        MakeUniqueImportName(item.GetTypeMask(), name);
        copy->SetName(name);
        // References and count belong to the strategy the item was exported from and must not come
        // along; the import counts references again at its end.
        copy->RemoveDocumentReferences(-1);
        copy->SetRefCount(0);
        int newId = -1;
        m_pDatabase->AllocateItemId(newId, item.GetTypeMask(), NxScopeStrategy, -1);
        // The new id must be set before the steps below, because the target's slot and the stored
        // item have to carry the same one.
        copy->SetId(newId);
        SetOwningUnit(*copy, target.GetId(), channel);
        target.AttachPoint(copy->GetTypeMask(), newId, channel, moduleValue);
        // The unit is stored with its filled slot, since AttachPoint has changed only the object
        // at hand.
        NxItemAccess::UpdateStrategyItem(target);
        m_pDatabase->AddItem(*copy, NxItemAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                             /*scriptFlag=*/0);
    }
    // The id is read back from the slot, which holds the new item after an addition and the
    // existing one after a match.
    const NxIoSlot* slot = target.GetChannelSlot(channel);
    const int newId = slot ? slot->m_nId : -1;
    std::unique_ptr<NxLumenItem> placed =
        slot ? NxItemAccess::FindStrategyItem(newId, slot->m_Mask) : nullptr;
    // If the stored item cannot be found, the imported one stands in for it, and the line then
    // shows no second name.
    ReportItemResult(item, placed ? *placed : item, add ? 1 : 0);
    AppendRecord(item, newId, add ? 1 : 0, target.GetId());
}
