#pragma once
// The texts the breakpoint dialogs show for a breakpoint and its block, looked up in the
// strategy database: the chart's or subroutine's name, the block's id, name and kind, with the
// dialogs' own texts for a chart or block that is not found.

#include "core/NxLumenString.h"
#include "strategy/NxBreakpointRecord.h"

#include <array>
#include <memory>

class NxLumenGraphic;

namespace NxBreakpointRows {

// "Action", "Condition", "Continue", "VelkScript", "Sync" or "??? Unknown Block Type ???".
NxLumenString BlockKindText(const NxLumenGraphic& block);
// The block of the breakpoint, from its chart's or subroutine's scope; null when not found.
std::unique_ptr<NxLumenGraphic> FindBlock(const NxBreakpointRecord& record);
// The chart's name, or the included subroutine's; empty when not found.
NxLumenString OwnerName(int ownerId);
// The four cells of a breakpoint's row: owner name, block id, block name (with " (Line %d)"
// for a script line), block kind.
std::array<NxLumenString, 4> RowTexts(const NxBreakpointRecord& record);

} // namespace NxBreakpointRows
