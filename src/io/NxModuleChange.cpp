/*
 * Writes a module change to the strategy database, the points before the unit that carries them,
 * and then marks the strategy changed.
 */
#include "io/NxModuleChange.h"

#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/NxUnitItemCommit.h"

bool StoreModuleChange(NxIoUnit& unit, std::span<const std::unique_ptr<NxIoPoint>> points) {
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return false;
    // The document is handed on to each update without being tested here; only a missing database
    // stops the store.
    NxStrategyDocumentSeam* document = NxIoAccess::StrategyDocument();
    for (const std::unique_ptr<NxIoPoint>& point : points)
        database->UpdateItem(*point, document, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                             /*forceFlag=*/0);
    database->UpdateItem(unit, document, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                         /*forceFlag=*/0);
    NxUnitItemCommit::MarkStrategyChanged(NxItemChange::changed);
    return true;
}
