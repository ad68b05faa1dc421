/*
 * Gives the strategy items one route to the database, the open document and the definition lists,
 * and turns an absent application into null or 0. Lookups hand out owned copies, so a changed
 * reference count lasts only once the copy is written back through UpdateStrategyItem. The restore
 * functions look in the strategy scope first and turn to the deleted-item list only when nothing
 * is found there. A restore can recurse through CheckOwningUnit, so it guards against cycles and
 * finds its list item again afterwards.
 */
#include "items/NxItemAccess.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxDeletedItemList.h"
#include "items/NxDeletedItemsDocumentSeam.h"
#include "items/NxIoUnitView.h"

#include <set>

namespace NxItemAccess {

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

NxTypeMask AllUnits() {
    return NxTypeMask(0, 0, NxTypeMaskWords::kAllUnitsLow, 0, NxTypeMaskWords::kAllUnitsHigh);
}

std::unique_ptr<NxLumenItem> FindStrategyItem(int id, const NxTypeMask& mask) {
    std::unique_ptr<NxLumenItem> item;
    if (NxDataDude* database = Database())
        database->FindItemById(item, id, mask, NxScopeStrategy, -1);
    return item;
}

// The view points into the copy that m_item owns, so it is valid only as long as this object
// lives. When the lookup finds nothing, the cast of null gives null and operator bool answers
// false; test that before calling Item or View.
UnitCopy::UnitCopy(int unitId) : m_item(FindStrategyItem(unitId, AllUnits())) {
    m_view = dynamic_cast<NxIoUnitView*>(m_item.get());
}

int QueryUnitOwner(int unitId, int kind, int scopeId) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    std::unique_ptr<NxLumenItem> unit;
    if (kind == NxScopeSubroutine)
        database->FindItemById(unit, unitId, AllUnits(), kind, scopeId);
    else
        database->FindItemById(unit, unitId, AllUnits(), NxScopeStrategy, -1);
    return unit ? unit->QueryOwningUnit(kind, scopeId) : 0;
}

int UpdateStrategyItem(NxLumenItem& item, int treeFlag) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    return database->UpdateItem(item, StrategyDocument(), treeFlag, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                /*forceFlag=*/0);
}

void ChangeReference(NxLumenItem& item, int add) {
    if (add)
        item.AddReference(-1);
    else
        item.RemoveReference(-1);
}

bool AdjustReference(int id, const NxTypeMask& mask, int add) {
    std::unique_ptr<NxLumenItem> item = FindStrategyItem(id, mask);
    if (!item)
        return false;
    // The count changes on a private copy, so without the write-back below the database would keep
    // the old one.
    ChangeReference(*item, add);
    return UpdateStrategyItem(*item) != 0;
}

namespace {

// Adds the object to the strategy scope, unless an item of its kind with its id is there.
void AddUnlessStored(NxLumenItem& item, int restore) {
    NxDataDude* database = Database();
    if (!database || FindStrategyItem(item.GetId(), item.GetTypeMask()))
        return;
    database->AddItem(item, StrategyDocument(), /*treeFlag=*/restore, NxScopeStrategy, -1, /*scriptFlag=*/0);
}

} // namespace

void RestoreUnitReference(int unitId, int restore) {
    const NxTypeMask units = AllUnits();
    if (std::unique_ptr<NxLumenItem> unit = FindStrategyItem(unitId, units)) {
        unit->AddReference(-1);
        UpdateStrategyItem(*unit, restore);
        return;
    }
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    if (!document)
        return;
    NxDeletedItemList& deleted = document->GetDeletedItems();
    NxLumenItem* unit = deleted.FindDeletedItem(units, unitId);
    if (!unit)
        return;
    // With restore set, ownership moves from the list to takenOff, which keeps the object alive
    // until the function ends, as the lines below still use it. With restore 0 the list stays the
    // owner.
    std::unique_ptr<NxLumenItem> takenOff;
    if (restore)
        takenOff = deleted.TakeItem(unit);
    unit->AddReference(-1);
    AddUnlessStored(*unit, restore);
}

void RestoreDeletedItem(const NxTypeMask& kinds, int id, int restore) {
    if (FindStrategyItem(id, kinds))
        return;
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    if (!document)
        return;
    NxDeletedItemList& deleted = document->GetDeletedItems();
    NxLumenItem* item = deleted.FindDeletedItem(kinds, id);
    if (!item)
        return;
    // Items that name each other (an event/reaction enabling another that enables it) would
    // restore each other without end: an item whose restore is under way is left to it.
    static std::set<const NxLumenItem*> underWay;
    // If A and B name each other, restoring A restores B, which asks for A again. That inner call
    // finds A in the set and returns, and the outer call adds A once B is done.
    if (!underWay.insert(item).second)
        return;
    // What the item depends on comes back first; its restore may walk the list too, so the
    // item is found again afterwards.
    item->CheckOwningUnit(restore);
    // The pointer serves only as a key here and is not followed, because the nested restore may
    // already have taken the item off the list.
    underWay.erase(item);
    item = deleted.FindDeletedItem(kinds, id);
    if (!item)
        return;
    std::unique_ptr<NxLumenItem> takenOff;
    if (restore)
        takenOff = deleted.TakeItem(item);
    AddUnlessStored(*item, restore);
}

} // namespace NxItemAccess
