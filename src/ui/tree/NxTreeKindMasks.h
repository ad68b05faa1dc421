#pragma once
// What the workspace tree's commands read from an item kind (NxTreeItemKind): the type mask of
// the item behind a node, the variable filter of a folder, the scope of a kind, and the mask of
// the point on a unit's channel.

#include "core/NxTypeMask.h"

#include <cstdint>

class NxIoUnit;

namespace NxTreeKindMasks {

// The word 3 filter of a variable or table kind, of the strategy or of an included subroutine,
// folder or item; 0 for every other kind. The Variables folders (7, 28) take the numeric one.
uint32_t VariableFilter(int kind);
// Kinds inside an included subroutine (folders 7, 8, 10, 12, 14, 49, 55 and their items).
bool IsSubroutineKind(int kind);
// A strategy variable or table item (30, 32, 34, 36, 46, 48, 54).
bool IsStrategyVariableItem(int kind);
// An item of an included subroutine (9, 11, 13, 15, 50, 56).
bool IsSubroutineVariableItem(int kind);
// The mask that finds the item of an item node: variables and tables, charts (23), I/O units
// (38), event/reactions (42), PID loops (44); empty for every other kind.
NxTypeMask ItemMask(int kind);
// The mask of the point on the unit's channel: digital points on a digital unit, analog points
// on an analog unit, on a mixed unit by the channel slot (digital, analog or serial channel);
// empty when none applies.
NxTypeMask PointMask(const NxIoUnit& unit, int channel);
// The point id in the unit's channel slot; -1 when there is none.
int PointIdAt(const NxIoUnit& unit, int channel);
// The module definition code in the module slot of the channel's module; 0 when none.
uint32_t ModuleCodeAt(const NxIoUnit& unit, int channel);

// The module codes whose channels are edited in their module's dialog.
inline constexpr uint32_t kPowerModule = 0x6000002Au;
inline constexpr uint32_t kRemotePowerModule = 0x6000002Du;
inline constexpr uint32_t kMixedModule = 0xF000002Bu;

} // namespace NxTreeKindMasks
