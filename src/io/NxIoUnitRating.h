#pragma once
// How well a unit of the strategy takes a unit carried in from elsewhere (pasted or imported)
// with its points, and the channel tests that the placing of the carried points shares.

#include <functional>

class NxIoPoint;
struct NxIoSlot;
class NxIoUnit;

// A channel of the unit's table that holds no point.
bool IsIoChannelFree(const NxIoUnit& unit, int channel);
// The module of the carried unit's channel holds the same kind and definition on both units.
bool SameModuleSlotOfChannel(const NxIoUnit& carried, const NxIoUnit& target, int channel);

// 0 the target cannot take the carried unit (another unit type, or no room for the points it
// lacks); 1 same name and every carried point on its own channel; 2 same name, points on other
// channels or room for the missing ones; 3 as 1 or 2 but the names differ. carriedPoint gives the
// carried point a slot of the carried unit names (null: none is carried); findOnTarget gives the
// target's channel holding the point's counterpart, -1 when none does.
int RateIoUnitMatch(const NxIoUnit& carried, const NxIoUnit& target, bool sameName,
                    const std::function<const NxIoPoint*(const NxIoSlot&)>& carriedPoint,
                    const std::function<int(const NxIoPoint&)>& findOnTarget);
