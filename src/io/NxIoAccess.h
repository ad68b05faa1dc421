#pragma once
// What the I/O model reaches of the application: the strategy database, the open strategy
// document and the definition lists. Each answers null while there is no application object
// (or no open strategy document), so the model's lookups then find nothing.

#include <memory>

class NxDataDude;
class NxDefinitionLists;
class NxIoPoint;
class NxIoUnit;
class NxLumenItem;
class NxStrategyDocumentSeam;
class NxTypeMask;

namespace NxIoAccess {

NxDataDude* Database();
NxStrategyDocumentSeam* StrategyDocument();
NxDefinitionLists* Definitions();

// A copy of the strategy-scope item with the id in the list the mask selects; null when the
// application, the list or the item is missing.
std::unique_ptr<NxLumenItem> FindStrategyItem(int id, const NxTypeMask& mask);
// A copy of the I/O unit with the id (all unit kinds, strategy scope), or null.
std::unique_ptr<NxIoUnit> FindUnit(int unitId);
// A copy of the I/O point with the id in the list the kind selects, or null.
std::unique_ptr<NxIoPoint> FindPoint(int id, const NxTypeMask& kind);
// Writes an edited copy back (no tree entry, no script search); 0 without a database.
int UpdateStrategyItem(NxLumenItem& item);

} // namespace NxIoAccess
