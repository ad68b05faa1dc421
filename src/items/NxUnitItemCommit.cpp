/*
 * These steps carry an edited item into the strategy in the order ApplyEdit calls them: the name
 * is checked, a new item gets an id and joins the strategy scope, the id is handed on, and the
 * strategy is flagged last. The state lives in the database and the strategy document, which are
 * fetched anew in each call. CheckNewName answers unchanged to mean "go on", and its other answers
 * end the apply. MoveToPosition stands apart from that path and sets no document flags itself.
 */
#include "items/NxUnitItemCommit.h"

#include "core/NxAppCore.h"
#include "core/NxLumenItem.h"
#include "core/uihooks/IoUiHooks.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxItemAccess.h"
#include "language/NxReservedWords.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"

namespace NxUnitItemCommit {

NxItemApplyResult CheckNewName(const NxLumenString& name, const NxTypeMask& kinds, bool reserved) {
    NxDataDude* database = NxItemAccess::Database();
    if (!IsValidItemName(name))
        return NxItemApplyResult::invalidName;
    // Without a database no name can be checked, so the result is the same refusal as for a name
    // in use.
    if (!database || database->FindNameInScope(name, NxScopeStrategy, -1))
        return NxItemApplyResult::nameExists;
    if (reserved && IsReservedScriptName(name, /*includeSubroutines=*/1))
        return NxItemApplyResult::reservedName;
    // The question comes after the other checks, so the user is asked only about a name that could
    // otherwise be taken.
    NxDeletedItemsDocumentSeam* deleted = NxGetDeletedItemsDocument();
    if (deleted && deleted->ConfirmReuseOfDeletedName(name, kinds))
        return NxItemApplyResult::declined;
    return NxItemApplyResult::unchanged;
}

NxItemApplyResult AddToUnit(NxLumenItem& item, int unitId, NxIoUnitChangeNotify* notify) {
    NxDataDude* database = NxItemAccess::Database();
    int id = -1;
    if (!database || !database->AllocateItemId(id, item.GetTypeMask(), NxScopeStrategy, -1) || id == -1)
        return NxItemApplyResult::failed;
    // The id has to be on the item before AddItem, which receives the item but no separate id.
    item.SetId(id);
    if (!database->AddItem(item, NxItemAccess::StrategyDocument(), /*treeFlag=*/1, NxScopeStrategy, -1,
                           /*scriptFlag=*/0))
        return NxItemApplyResult::failed;
    // The reference is counted only once the item is in, so a refused item leaves the unit's count
    // as it was.
    NxItemAccess::AdjustReference(unitId, NxItemAccess::AllUnits(), /*add=*/1);
    if (notify)
        notify->OnIoUnitChanged(unitId);
    return NxItemApplyResult::stored;
}

void HandToPendingItem(const NxTypeMask& kinds, int id, const NxLumenString* name) {
    NxAppCore* app = NxGetAppCore();
    NxLumenItem* pending = app ? app->GetItemOnTheFly() : nullptr;
    if (!pending || !pending->GetTypeMask().Intersects(kinds))
        return;
    pending->SetId(id);
    if (name)
        pending->SetName(*name);
}

void MarkStrategyChanged(NxItemChange change) {
    NxStrategyDocumentSeam* document = NxItemAccess::StrategyDocument();
    if (!document || change == NxItemChange::unchanged)
        return;
    document->SetModifiedFlag(1);
    if (change != NxItemChange::descriptionOnly)
        document->SetNeedsCompile(1);
}

bool MoveToPosition(int id, const NxTypeMask& kinds, int target,
                    const std::function<int(NxLumenItem&, int)>& swapPosition) {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return false;
    NxStrategyDocumentSeam* document = NxItemAccess::StrategyDocument();
    std::unique_ptr<NxLumenItem> removed;
    database->RemoveItem(removed, id, kinds, document, /*treeFlag=*/1, NxScopeStrategy, -1);
    if (!removed)
        return false;
    // Between the removal and the add, the local pointer is the sole holder of the item taken out.
    const int position = swapPosition(*removed, target);
    if (position < 0)
        return false;
    if (!NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(removed->GetName())) &&
        database->AddItem(*removed, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0))
        return true;
    // The same callback undoes the move. With an item at 3 and target 7, the first call returned
    // 3, and this one sets 3 again before the item is added back.
    swapPosition(*removed, position);
    database->AddItem(*removed, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    return false;
}

bool ClosesEditor(NxItemApplyResult result) {
    return result == NxItemApplyResult::unchanged || result == NxItemApplyResult::stored;
}

int NameRefusalMessage(NxItemApplyResult result, const NxNameRefusalMessages& messages) {
    switch (result) {
    case NxItemApplyResult::invalidName:
        return messages.invalidName;
    case NxItemApplyResult::nameExists:
        return messages.nameExists;
    case NxItemApplyResult::reservedName:
        return messages.reservedName;
    default:
        // Results that refuse no name end here, so 0 has to stay free as a message number.
        return 0;
    }
}

} // namespace NxUnitItemCommit
