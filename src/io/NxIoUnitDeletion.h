#pragma once
// Deleting an I/O unit from the strategy, for every command that deletes one (the I/O unit
// list's Delete and the strategy tree's Delete). Whether the unit may go is decided before
// anything is removed: its reference count less the references that go with it (one per
// event/reaction group when none of the groups is referenced; on a remote power-monitoring unit
// one per channel point when none of them is referenced) must be 0. So a refused delete loses
// no group and no point.

#include "core/NxTypeMaskWords.h"

#include <cstdint>

namespace NxIoUnitDeletion {

enum class Result {
    deleted,
    notFound,   // no unit with the id (nothing changed)
    referenced, // still referenced: the caller shows its refusal (nothing changed)
    declined,   // the power-monitoring unit's question was answered No (nothing changed)
    failed,     // the database did not remove the unit
};

// The unit type of the remote power-monitoring unit, whose channels come with the unit.
inline constexpr unsigned long long kPowerMonitoringUnitType =
    uint64_t{NxTypeMaskWords::kRemoteAnalogInputUnit} << 32;
// The channel slots of a power-monitoring unit that hold its channels.
inline constexpr int kPowerMonitoringChannels = 64;

// Deletes the unit with the id: the remote power-monitoring unit first asks "This will delete
// the I/O Unit and all of its configured channels..." (Yes/No); then its event/reaction groups,
// its channel points (power-monitoring unit) and the unit go to the strategy document's deleted
// items, the document's views are updated, and the strategy is marked modified and in need of a
// compile.
Result DeleteUnit(int unitId);

} // namespace NxIoUnitDeletion
