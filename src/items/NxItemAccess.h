#pragma once
// What the strategy items reach of the application: the strategy database, the open strategy
// document and the definition lists, the I/O unit an item belongs to, and the steps that
// reference counting and the restore from the deleted items share. Each answers null (or does
// nothing) while there is no application object or no open strategy, so lookups then find
// nothing.

#include "core/NxTypeMask.h"

#include <memory>

class NxDataDude;
class NxDefinitionLists;
class NxIoUnitView;
class NxLumenItem;
class NxStrategyDocumentSeam;

namespace NxItemAccess {

NxDataDude* Database();
NxStrategyDocumentSeam* StrategyDocument();
NxDefinitionLists* Definitions();

// Every I/O unit kind: the mask of the database's unit list.
NxTypeMask AllUnits();

// A copy of the strategy-scope item with the id in the list the mask selects, or null.
std::unique_ptr<NxLumenItem> FindStrategyItem(int id, const NxTypeMask& mask);

// A copy of an I/O unit (all unit kinds, strategy scope) seen through NxIoUnitView.
class UnitCopy {
public:
    explicit UnitCopy(int unitId);
    explicit operator bool() const { return m_view != nullptr; }
    NxLumenItem& Item() const { return *m_item; }
    NxIoUnitView& View() const { return *m_view; }

private:
    std::unique_ptr<NxLumenItem> m_item;
    NxIoUnitView* m_view = nullptr;
};

// The answer of the unit with the id to NxLumenItem::QueryOwningUnit (kind, scopeId), the unit
// looked up in the subroutine scope for kind 2 and in the strategy scope otherwise; 0 without
// the unit. The owning-unit question of the items that belong to a unit.
int QueryUnitOwner(int unitId, int kind, int scopeId);

// Writes an edited copy back into the strategy scope for the open strategy document; the
// tree flag as NxDataDude::UpdateItem takes it. 0 without a database or stored item.
int UpdateStrategyItem(NxLumenItem& item, int treeFlag = 0);

// Takes (add nonzero) or gives back one reference of the item's own count (document -1).
void ChangeReference(NxLumenItem& item, int add);
// Takes or gives back one reference on the strategy item with the id in the list the mask
// selects and writes it back. False when it is not found or not written back.
bool AdjustReference(int id, const NxTypeMask& mask, int add);

// ---- Restoring from the deleted items ----
// Items deleted since the last save live in the open strategy document's deleted-item list.
// When an item comes back, what it depends on comes back first. The restore flag is the tree
// flag of what is added again; while it is 0 the restored objects also stay on the list. An
// item that is in the database already is never added a second time.

// The owning unit of a restored item takes one reference: in the database, or taken back from
// the deleted items (found by any unit kind and the id) and added to the strategy scope.
void RestoreUnitReference(int unitId, int restore);
// Brings back the deleted item of the kinds with the id, unless the database has it: the
// item's own CheckOwningUnit (restore) runs first, then it is added to the strategy scope.
void RestoreDeletedItem(const NxTypeMask& kinds, int id, int restore);

} // namespace NxItemAccess
