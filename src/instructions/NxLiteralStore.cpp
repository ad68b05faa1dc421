/*
 * Allocates an id in the scope, stamps it and the kind on the caller's literal, then adds the
 * literal to the database.
 */
#include "instructions/NxLiteralStore.h"

#include "core/NxLumenItem.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"

int NxStoreLiteral(NxLumenItem& literal, const NxTypeMask& kind, int scopeKind, int scopeId) {
    NxAppDatabase* app = NxGetAppDatabase();
    int id = -1;
    if (!app || !app->GetDataDude().AllocateItemId(id, kind, scopeKind, scopeId))
        return -1;
    literal.SetId(id);
    literal.SetTypeMask(kind);
    // When the database refuses it, the caller's literal keeps the new id and kind.
    if (!app->GetDataDude().AddItem(literal, app->GetStrategyDoc(), /*treeFlag=*/0, scopeKind, scopeId,
                                    /*scriptFlag=*/0))
        return -1;
    return id;
}
