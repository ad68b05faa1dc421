#include "io/NxIoAccess.h"

#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoDocumentSeam.h"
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
    std::unique_ptr<NxLumenItem> item = FindStrategyItem(unitId, NxIoUnitKinds::AllUnits());
    if (!dynamic_cast<NxIoUnit*>(item.get()))
        return nullptr;
    return std::unique_ptr<NxIoUnit>(static_cast<NxIoUnit*>(item.release()));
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
    return dynamic_cast<NxIoDocumentSeam*>(NxIoAccess::StrategyDocument());
}
