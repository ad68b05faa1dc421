#pragma once
// The strategy tree's Delete of a stored item: a variable of the strategy or of a subroutine, or
// an I/O unit's point, serial channel, event/reaction or PID loop. The tree decides what may be
// deleted (its kind's refusals, the references) and hands the item over; this takes it out of
// the database, lets its unit go of it, and then either marks the subroutine that held it or,
// in the strategy, drops the item's public-access representations, keeps it among the deleted
// items and marks the strategy modified and in need of a compile.

#include "core/NxTypeMask.h"

class CStrategyDoc;

namespace NxStrategyItemDeletion {

// The item with the id in the list the mask selects of the scope (NxScopeStrategy, or
// NxScopeSubroutine and the subroutine's id); unitId is the unit it belongs to, -1 for a
// variable. False when the database has no such item (nothing changed).
bool Delete(CStrategyDoc& document, int id, const NxTypeMask& mask, int scopeKind, int scopeId, int unitId);

} // namespace NxStrategyItemDeletion
