/*
 * Reaches the application's database, open document and definition lists through global accessors,
 * and builds the item lookups on top of them. FindUnit and FindPoint narrow what FindStrategyItem
 * fetched to the wanted class. Lookups hand out copies, so an edit reaches the database only
 * through UpdateStrategyItem.
 */
#include "io/NxIoAccess.h"

#include "core/NxOwnedAs.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"

namespace NxIoAccess {

NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

NxStrategyDocumentSeam* StrategyDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

// Goes through a different accessor than the database and the document, so one being present does
// not prove the other; test each answer.
NxDefinitionLists* Definitions() {
    NxAppDefinitions* app = NxGetAppDefinitions();
    return app ? &app->GetDefinitionLists() : nullptr;
}

std::unique_ptr<NxLumenItem> FindStrategyItem(int id, const NxTypeMask& mask) {
    std::unique_ptr<NxLumenItem> item;
    if (NxDataDude* database = Database())
        database->FindItemById(item, id, mask, NxScopeStrategy, -1);
    return item;
}

std::unique_ptr<NxIoUnit> FindUnit(int unitId) {
    return NxOwnedAs<NxIoUnit>(FindStrategyItem(unitId, NxIoUnitKinds::AllUnits()));
}

std::unique_ptr<NxIoPoint> FindPoint(int id, const NxTypeMask& kind) {
    return NxOwnedAs<NxIoPoint>(FindStrategyItem(id, kind));
}

int UpdateStrategyItem(NxLumenItem& item) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    return database->UpdateItem(item, StrategyDocument(), /*treeFlag=*/0, NxScopeStrategy, -1,
                                /*scriptFlag=*/0, /*forceFlag=*/0);
}

} // namespace NxIoAccess

NxIoDocumentSeam* NxGetIoDocument() {
    // The cast also gives null when the open document does not implement the I/O interface.
    return dynamic_cast<NxIoDocumentSeam*>(NxIoAccess::StrategyDocument());
}
