/*
 * Takes a point or serial channel that an editor has filled in and puts it into the strategy scope
 * of the database. The three apply functions differ only in the comparison, the name check and the
 * write step, which they pass as callables to one shared template, Apply. That template loads the
 * stored item, compares it, checks the name, adds or writes the item, and then records the id and
 * marks the strategy. A step that does not succeed ends the run with its own result, so the id and
 * the marks are reached only after a store. The working item belongs to the caller throughout.
 */
#include "io/NxIoPointEdit.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxPointConfigurations.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxSerialChannel.h"
#include "language/NxReservedWords.h"
#include "platform/text/NxNoCase.h"

#include <QString>

#include <initializer_list>

namespace {

using namespace NxTypeMaskWords;

// Input and output are joined in one mask so that an edit can turn an input into an output: the
// stored point is still found although its kind differs from the working one.
const NxTypeMask kAnalogKinds(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
const NxTypeMask kDigitalKinds(kDigitalInputs | kDigitalOutputs, 0, 0, 0, 0);

// Decides whether an edit counts as a rename. From "Pump1" to "PUMP1" is no rename, while "Pump1"
// to "Pump2" is.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return NxEqualsNoCase(a, b);
}

// The first of the name refusals, in the order given, that the name meets; unchanged when none.
NxItemApplyResult CheckName(const std::string& name, std::initializer_list<NxItemApplyResult> order) {
    NxDataDude* database = NxIoAccess::Database();
    for (NxItemApplyResult refusal : order) {
        // Without a database the nameExists test never refuses. Any value in the list other than
        // nameExists and reservedName is handled as the validity test, so a new kind of refusal
        // needs its own branch here.
        const bool refused = refusal == NxItemApplyResult::nameExists
                                 ? database && database->FindNameInScope(name, NxScopeStrategy, -1)
                             : refusal == NxItemApplyResult::reservedName
                                 ? IsReservedScriptName(name, /*includeSubroutines=*/1)
                                 : !IsValidItemName(name);
        if (refused)
            return refusal;
    }
    return NxItemApplyResult::unchanged;
}

// The user declined to reuse a name deleted since the last save, for either family.
bool DeclinesDeletedName(const std::string& name, const NxTypeMask& first, const NxTypeMask& second) {
    NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument();
    // A true answer from either call counts as declined. The second family is asked about only
    // when the first call returns false, and without a deleted items document nothing is asked.
    return deleted && (deleted->ConfirmReuseOfDeletedName(name, first) ||
                       deleted->ConfirmReuseOfDeletedName(name, second));
}

// Gives the caller its own object of the concrete class, or null when the id is not found or the
// item is of another class.
template <class Item> std::unique_ptr<Item> FindStored(int id, const NxTypeMask& kinds) {
    std::unique_ptr<NxLumenItem> item = NxIoAccess::FindStrategyItem(id, kinds);
    auto* found = dynamic_cast<Item*>(item.get());
    // Ownership moves only after the cast succeeds. Otherwise item keeps the object and frees it
    // on return; without the release both pointers would delete it.
    if (found)
        item.release();
    return std::unique_ptr<Item>(found);
}

// Changed settings win over the description: when both differ the result is changed, and
// descriptionOnly means that the settings are the same.
NxItemChange ChangeOf(bool sameSettings, const NxLumenItem& stored, const NxLumenItem& working) {
    if (!sameSettings)
        return NxItemChange::changed;
    return stored.GetDescription() == working.GetDescription() ? NxItemChange::unchanged
                                                               : NxItemChange::descriptionOnly;
}

// A new id for the item and the item added to the strategy scope with its tree node.
NxItemApplyResult AddNew(NxLumenItem& working, const NxTypeMask& kinds) {
    // The database pointer is not tested here because Apply has already returned failed for a null
    // one.
    NxDataDude* database = NxIoAccess::Database();
    int id = 0;
    if (!database->AllocateItemId(id, kinds, NxScopeStrategy, -1))
        return NxItemApplyResult::failed;
    // The id has to be set before AddItem, which takes the item as it stands.
    working.SetId(id);
    if (!database->AddItem(working, NxIoAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                           /*scriptFlag=*/0))
        return NxItemApplyResult::failed;
    return NxItemApplyResult::stored;
}

// The steps every apply shares around the writing of its kind: the stored item of an edit and
// the change, the name checks, and after the write the id, the pending new item and the marks.
template <class Item, class Compare, class Check, class Write>
NxItemApplyResult Apply(NxIoPointEdit& edit, Item& working, const NxTypeMask& kinds, bool handsToPending,
                        Compare compare, Check checkName, Write write) {
    if (!NxIoAccess::Database())
        return NxItemApplyResult::failed;
    std::unique_ptr<Item> stored;
    // A new item has nothing to compare with, so it keeps this value and is marked as a full
    // change.
    NxItemChange change = NxItemChange::changed;
    if (!edit.m_bNew) {
        stored = FindStored<Item>(edit.m_nItemId, kinds);
        if (!stored)
            return NxItemApplyResult::failed;
        change = compare(*stored, working);
        // Leaving here means that an unchanged item causes no name check, no question to the user
        // and no mark.
        if (change == NxItemChange::unchanged)
            return NxItemApplyResult::unchanged;
    }
    // An unrenamed item must skip the checks, since its own name is already in the database and
    // would be refused as nameExists. A new item has no stored one and is always checked.
    if (!stored || !SameNameIgnoringCase(working.GetName(), stored->GetName()))
        if (const NxItemApplyResult refused = checkName(working.GetName());
            refused != NxItemApplyResult::unchanged)
            return refused;
    const NxItemApplyResult result = stored ? write(*stored, working) : AddNew(working, kinds);
    if (result != NxItemApplyResult::stored)
        return result;
    // For a new item this is the id AddNew has just set. For an edit it is the id the working item
    // brought along, so the working item must carry the stored item's id.
    edit.m_nItemId = working.GetId();
    if (edit.m_bNew && handsToPending) {
        const NxLumenString name = working.GetName();
        NxUnitItemCommit::HandToPendingItem(working.GetTypeMask(), working.GetId(), &name);
    }
    NxUnitItemCommit::MarkStrategyChanged(change);
    return NxItemApplyResult::stored;
}

} // namespace

NxItemChange CompareAnalogPoints(const NxAnalogPoint& stored, const NxAnalogPoint& working) {
    return ChangeOf(ArePointConfigurationsEqual(stored, working), stored, working);
}

NxItemChange CompareDigitalPoints(const NxDigitalPoint& stored, const NxDigitalPoint& working) {
    return ChangeOf(AreDigitalPointConfigurationsEqual(stored, working), stored, working);
}

// A difference in name, type mask or definition id makes a full change; with all three equal, only
// the description is left to decide.
NxItemChange CompareSerialChannels(const NxSerialChannel& stored, const NxSerialChannel& working) {
    return ChangeOf(stored.GetName() == working.GetName() && stored.GetTypeMask() == working.GetTypeMask() &&
                        stored.GetDefinitionId() == working.GetDefinitionId(),
                    stored, working);
}

NxItemApplyResult ApplyAnalogPointEdit(NxIoPointEdit& edit, NxAnalogPoint& working) {
    auto checkName = [](const std::string& name) {
        const NxItemApplyResult refused =
            CheckName(name, {NxItemApplyResult::invalidName, NxItemApplyResult::nameExists,
                             NxItemApplyResult::reservedName});
        // The question comes last, so the user is not asked about a name that is refused anyway.
        // Both families are covered, the point's own first.
        if (refused == NxItemApplyResult::unchanged && DeclinesDeletedName(name, kAnalogKinds, kDigitalKinds))
            return NxItemApplyResult::declined;
        return refused;
    };
    auto write = [](NxAnalogPoint&, NxAnalogPoint& point) {
        NxDataDude* database = NxIoAccess::Database();
        // A missing unit does not stop the edit: the slot is skipped and the point is still
        // written below.
        if (std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(point.GetOwningUnitId())) {
            const NxTypeMask kind = unit->GetTypeMask();
            // Units whose channels are their own module positions keep the point's kind in the slot.
            if (!(kind.GetWord(2) & (kModularUnits | kUnitsWithChannelDefinitions)) &&
                !(kind.GetWord(4) & kAllUnitsHigh)) {
                // The slot is set on the unit object held here, so the UpdateItem that follows is
                // needed to bring it into the database.
                unit->SetModuleSlot(unit->GetModuleOfChannel(point.GetChannel()), point.GetTypeMask(),
                                    point.GetDefinitionId());
                database->UpdateItem(*unit, NxIoAccess::StrategyDocument(), /*treeFlag=*/0, NxScopeStrategy,
                                     -1, /*scriptFlag=*/0, /*forceFlag=*/0);
            }
        }
        database->UpdateItem(point, NxIoAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                             /*scriptFlag=*/0, /*forceFlag=*/0);
        return NxItemApplyResult::stored;
    };
    return Apply(edit, working, kAnalogKinds, /*handsToPending=*/true, CompareAnalogPoints, checkName, write);
}

NxItemApplyResult ApplyDigitalPointEdit(NxIoPointEdit& edit, NxDigitalPoint& working) {
    auto checkName = [](const std::string& name) {
        const NxItemApplyResult refused =
            CheckName(name, {NxItemApplyResult::nameExists, NxItemApplyResult::reservedName,
                             NxItemApplyResult::invalidName});
        if (refused == NxItemApplyResult::unchanged && DeclinesDeletedName(name, kDigitalKinds, kAnalogKinds))
            return NxItemApplyResult::declined;
        return refused;
    };
    auto write = [](NxDigitalPoint& stored, NxDigitalPoint& point) {
        std::unique_ptr<NxIoUnit> unit = NxIoAccess::FindUnit(point.GetOwningUnitId());
        // The unit is looked up before anything is written, so a missing one leaves the database
        // as it was.
        if (!unit)
            return NxItemApplyResult::failed;
        // Detaching uses the stored kind, channel and definition, because the unit still records
        // the point under those. It must come before attaching: when an input on channel 5 becomes
        // an output on channel 5, the old entry is removed first and the new one then takes the
        // channel.
        unit->DetachPoint(stored.GetTypeMask(), stored.GetChannel(), stored.GetDefinitionId());
        unit->AttachPoint(point.GetTypeMask(), point.GetId(), point.GetChannel(), point.GetDefinitionId());
        NxDataDude* database = NxIoAccess::Database();
        database->UpdateItem(point, NxIoAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                             /*scriptFlag=*/0, /*forceFlag=*/0);
        // Both calls above changed only the unit object held here; this writes the result back.
        database->UpdateItem(*unit, NxIoAccess::StrategyDocument(), /*treeFlag=*/0, NxScopeStrategy, -1,
                             /*scriptFlag=*/0, /*forceFlag=*/0);
        return NxItemApplyResult::stored;
    };
    return Apply(edit, working, kDigitalKinds, /*handsToPending=*/true, CompareDigitalPoints, checkName,
                 write);
}

NxItemApplyResult ApplySerialChannelEdit(NxIoPointEdit& edit, NxSerialChannel& working) {
    auto checkName = [](const std::string& name) {
        return CheckName(name, {NxItemApplyResult::nameExists, NxItemApplyResult::reservedName,
                                NxItemApplyResult::invalidName});
    };
    auto write = [](NxSerialChannel& stored, NxSerialChannel& channel) {
        // What the editor edits goes over the stored channel; the rest of it stays.
        stored.SetOwningUnitId(channel.GetOwningUnitId());
        stored.SetDefinitionId(channel.GetDefinitionId());
        stored.SetChannel(channel.GetChannel());
        stored.SetName(channel.GetName());
        stored.SetDescription(channel.GetDescription());
        stored.SetTypeMask(channel.GetTypeMask());
        // A failed update is returned as failed, so Apply neither sets the id in the edit record
        // nor marks the strategy.
        if (!NxIoAccess::Database()->UpdateItem(stored, NxIoAccess::StrategyDocument(), /*treeFlag=*/1,
                                                NxScopeStrategy, -1, /*scriptFlag=*/0, /*forceFlag=*/0))
            return NxItemApplyResult::failed;
        return NxItemApplyResult::stored;
    };
    return Apply(edit, working, NxSerialChannel::Kind(), /*handsToPending=*/false, CompareSerialChannels,
                 checkName, write);
}
