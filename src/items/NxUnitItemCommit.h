#pragma once
// The steps the editors of an I/O unit's own items (PID loops, event/reactions and their
// groups) share when the strategy takes an edited item: the checks of a new name, the adding of
// a new item with the unit's reference of its own and the unit's notify target told, the
// pending new item's id, and the strategy's flags.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

class NxIoUnitChangeNotify;
class NxLumenItem;

// What an editor's apply step gives back. The name outcomes are refusals the editor shows at
// its name field; declined and failed leave the editor open without a message.
enum class NxItemApplyResult { unchanged, stored, invalidName, nameExists, reservedName, declined, failed };

// What an edited item changes against the stored one.
enum class NxItemChange { unchanged, descriptionOnly, changed };

namespace NxUnitItemCommit {

// The checks of a name an item is to take, in order: the name rule, any item of the strategy
// scope with the name (without regard to case), the script's reserved names, unless reserved is
// false, and the question about a deleted item of the kinds with the name. unchanged when the
// name may be taken.
NxItemApplyResult CheckNewName(const NxLumenString& name, const NxTypeMask& kinds, bool reserved = true);
// A new id for the item, the item added to the strategy scope (with its tree node), one
// reference of the unit's own and the notify target told about the unit. failed (nothing
// added) when the database refuses the id or the item.
NxItemApplyResult AddToUnit(NxLumenItem& item, int unitId, NxIoUnitChangeNotify* notify);
// The application's pending new item takes the id (and the name, when given) when its kinds
// meet the kinds.
void HandToPendingItem(const NxTypeMask& kinds, int id, const NxLumenString* name = nullptr);
// The strategy is modified and, unless only a description changed, needs a compile.
void MarkStrategyChanged(NxItemChange change);

} // namespace NxUnitItemCommit
