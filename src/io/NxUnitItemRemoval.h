#pragma once
// Deleting what an I/O unit holds, for the unit's editors: the point or serial channel of a
// channel, a module position (with the channels of a module that brings its own), an
// event/reaction group, and the unit's own items (event/reactions, PID loops). The window checks
// what the user may delete and shows its refusals; these take the items out of the strategy,
// change and write the unit, hand the removed items to the strategy document's deleted items
// and mark the strategy.

#include "core/NxTypeMask.h"

class NxIoUnit;
class NxLumenItem;

namespace NxUnitItemRemoval {

// Takes the point or serial channel the unit's channel slot names out of the strategy and off
// the channel, and writes the unit (the caller's copy). False when the slot is empty or the
// database has no such item (nothing changed).
bool RemoveChannelItem(NxIoUnit& unit, int channel);

// Empties the unit's module position and writes the unit (the caller's copy). With
// channelsToo the items on the position's first channelCount channels go first; then the
// strategy also needs a compile.
void RemoveModule(NxIoUnit& unit, int position, bool channelsToo, int channelCount);

// The event/reaction groups of a unit are its group words, one per block of event/reactions.
// Takes the group of the block out of the strategy (with its reference on the unit) and writes
// the unit (the caller's copy); first and last get the positions the group covered (left as
// given when the database had no group). False when the block has no group.
bool RemoveGroup(NxIoUnit& unit, int block, int& first, int& last);

// Takes the unit's item of the kinds (an event/reaction or a PID loop) with the id out of the
// strategy: the references it holds are given back, and so is its reference on the unit. False
// when the database has no such item (nothing changed).
bool RemoveOwnItem(int unitId, int id, const NxTypeMask& kinds);

// The unit with the id lets go of an item just taken out of the strategy: a point or serial
// channel leaves its channel slot, an event/reaction or PID loop gives back the references it
// held; either way the unit's reference on it goes, and the unit is written. Nothing without
// the unit.
void ReleaseFromUnit(int unitId, NxLumenItem& removed);

} // namespace NxUnitItemRemoval
