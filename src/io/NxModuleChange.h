#pragma once
// The module editor's OK: the module the user chose at a unit's position is stored. The editor
// checks the unit's points and asks its questions first, changes the definitions of the points
// that follow the new module and sets the slot on its copy of the unit; this writes them.

#include <memory>
#include <span>

class NxIoPoint;
class NxIoUnit;

// Writes the changed points (with their tree entries), then the unit, and marks the strategy
// modified and in need of a compile. False without a strategy database (nothing written).
bool StoreModuleChange(NxIoUnit& unit, std::span<const std::unique_ptr<NxIoPoint>> points);
