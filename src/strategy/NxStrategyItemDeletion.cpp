/*
 * Deletes one item from the strategy or a subroutine and marks the owning document modified and in
 * need of a compile. The database hands over the removed item, and the later steps still read it.
 * A subroutine's item is freed on return, while a strategy item loses its public-access entries
 * and passes to the document.
 */
#include "strategy/NxStrategyItemDeletion.h"

#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "io/NxUnitItemRemoval.h"
#include "items/NxPublicAccessRepresentation.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxVariableEdit.h"
#include "strategy/CStrategyDoc.h"

#include <memory>

namespace NxStrategyItemDeletion {

namespace {

void RemoveRepresentationsOf(CStrategyDoc& document, const NxLumenItem& removed) {
    const uint32_t word3 = removed.GetTypeMask().GetWord(3);
    NxPublicAccessRepresentationList* list = document.GetPublicAccessList();
    if (!list || !NxPublicAccessKinds::HasRepresentations(word3))
        return;
    // Runs from the end, so removing entry 3 leaves entries 2, 1 and 0 in place.
    for (size_t index = list->GetCount(); index-- > 0;) {
        const NxPublicAccessRepresentation& entry = *list->GetAt(index);
        // Items of different kinds can share an id, so the type word must match too.
        if (entry.m_IdOfOwner == removed.GetId() && entry.m_OwnerTypeMask.GetWord(3) == word3)
            list->RemoveAt(index);
    }
}

} // namespace

bool Delete(CStrategyDoc& document, int id, const NxTypeMask& mask, int scopeKind, int scopeId, int unitId) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return false;
    std::unique_ptr<NxLumenItem> removed;
    app->GetDataDude().RemoveItem(removed, id, mask, &document, /*treeFlag=*/1, scopeKind, scopeId);
    if (!removed)
        return false;
    if (unitId != -1)
        NxUnitItemRemoval::ReleaseFromUnit(unitId, *removed);

    if (scopeKind == NxScopeSubroutine) {
        if (NxFlowchartDocumentSeam* subroutine = app->FindSubroutineDoc(scopeId)) {
            subroutine->SetModifiedFlag(1);
            subroutine->SetNeedsCompile(1);
        }
        return true;
    }
    // Has to precede the move below, which leaves the pointer null.
    RemoveRepresentationsOf(document, *removed);
    document.AddDeletedItem(std::move(removed));
    document.SetModifiedFlag(1);
    document.SetNeedsCompile(1);
    return true;
}

} // namespace NxStrategyItemDeletion
