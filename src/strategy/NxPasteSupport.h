#pragma once
// What the paste operations share: kind masks, target items walked as copies, units and the
// owning unit of an item.

#include "core/NxLumenItem.h"
#include "core/NxTypeMask.h"

#include <memory>
#include <vector>

class NxIoUnit;

namespace NxPasteSupport {

// Points (kDigitalPoints or kAnalogPoints as the package lists hold them).
NxTypeMask PointKinds();
NxTypeMask AnalogPointKinds();   // kAnalogInputOrOutput
NxTypeMask PidLoopKinds();       // kPidLoops
NxTypeMask EventReactionKinds(); // kEventReactions
NxTypeMask GroupKind();          // kEventReactionGroup
NxTypeMask WithoutPointerBit(NxTypeMask mask);

// Copies of every item of the list the mask selects in the scope, in list order (a walk that
// holds no cursor of the database's lists, so walks may nest).
std::vector<std::unique_ptr<NxLumenItem>> TargetItems(const NxTypeMask& mask, int kind, int scopeId);
// A copy of the strategy's I/O unit with the id, or null.
std::unique_ptr<NxIoUnit> FindUnit(int unitId);
// The I/O unit a point, PID loop, group or event/reaction belongs to; -1 for other kinds.
int OwningUnitOf(const NxLumenItem& item);
// A stored PID loop or event/reaction adds (add 1) or gives back (add 0) the references it holds
// on the items it names; other kinds hold none.
void AdjustHeldReferences(NxLumenItem& item, int add);

} // namespace NxPasteSupport
