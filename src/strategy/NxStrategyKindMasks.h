#pragma once
// The item kinds the strategy document's walks ask the database for, as type masks. One place
// for them, so the open, the build and the commit of deleted items ask for the same kinds.

#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

namespace NxStrategyKinds {

namespace words = NxTypeMaskWords;

inline const NxTypeMask kCharts(0, words::kChart, 0, 0, 0);
inline const NxTypeMask kIoUnits(0, 0, words::kAllUnitsLow, 0, words::kAllUnitsHigh);
inline const NxTypeMask kPidLoops(0, words::kPidLoops, 0, 0, 0);
inline const NxTypeMask kEventReactions(0, words::kEventReactions, 0, 0, 0);
inline const NxTypeMask kEventReactionGroups(0, words::kEventReactionGroup, 0, 0, 0);
inline const NxTypeMask kNumericVariables(0, 0, 0, words::kNumericVariables, 0);
inline const NxTypeMask kNumericTables(0, 0, 0, words::kNumericTables, 0);

} // namespace NxStrategyKinds
