#pragma once
// The I/O rearrangements of the batch mode: which unit kinds can hold a point, and the checks
// and moves of a module (with its points) or of one point to another unit position.
//
// Every check runs before anything changes. A move takes its points out of the data manager
// and adds them back at their new place; when any step of it fails, what was moved is put
// back as it was and the units are not written, so no point is left outside the database.

#include "core/NxTypeMask.h"

#include <string>

class NxIoUnit;

// The unit kinds (third and fifth words) that can hold the point with the id and mask that
// sits on the source unit; empty for a point that does not exist or has no known definition.
NxTypeMask GetUnitKindsForPoint(const NxIoUnit& source, int pointId, const NxTypeMask& mask);

namespace NxBatchIoMoves {

bool FindIoUnitIdByName(const std::string& name, int& id);
bool FindIoPointIdByName(const std::string& name, int& id);
// True when the point of that name sits on the unit with the id.
bool IsPointOnUnit(const std::string& pointName, int unitId);
bool IsModuleIndexValid(const std::string& unitName, int module);
bool IsModulePositionOccupied(int unitId, int module);
bool IsChannelValidForModule(const std::string& pointName, int unitId, int module, int channel);
bool IsChannelFree(int unitId, int module, int channel);
bool ModulePointsFreeOfPidLoops(int sourceId, int module, int destinationId);
bool PointFreeOfPidLoops(int sourceId, const std::string& pointName, int destinationId);
// 0, or the failure code 1 to 5 (module) and 1 to 8 (point).
int CheckModuleMove(int sourceId, int sourceModule, int destinationId, int destinationModule);
int CheckPointMove(int sourceId, const std::string& pointName, int destinationId, int module, int channel);
// 1 done; 0 not done (nothing changed).
int MoveModule(int sourceId, int sourceModule, int destinationId, int destinationModule);
int MovePoint(int sourceId, const std::string& pointName, int destinationId, int module, int channel,
              std::string& warning);

} // namespace NxBatchIoMoves
