#pragma once
// The automatic detection of the modules installed in an I/O unit (the I/O unit editor's detect
// command): opens the unit over the network, checks the status area, reads the module id at each
// empty module position and fills the unit's module slots, with the modules' points when asked.

#include <cstdint>
#include <string>

class NxIoUnit;
class NxTypeMask;

namespace NxModuleDetection {

inline constexpr uint32_t kCheckWordAddress = 0xF0300020u;
inline constexpr uint32_t kModuleIdBase = 0xF0100000u;
inline constexpr uint32_t kModuleStride = 0x3000u;
inline constexpr int kModulePositions = 16;
// Modules that get no points: their channel slots are emptied instead.
inline constexpr uint32_t kUnpointedModuleA = 0x6000002Au;
inline constexpr uint32_t kUnpointedModuleB = 0xF000002Bu;
inline constexpr int kUnpointedChannels = 64;

// The module kind of an id (the first matching test wins); false when none matches.
bool ClassifyModuleId(uint32_t moduleId, NxTypeMask& kind);

// The connection and read time-out of a detection: the unit's communication time-out in
// milliseconds, rounded, never 0 (0.5 s gives 500 ms; a time-out that is no positive number 1 ms).
uint32_t DetectionTimeoutMs(float seconds);

// Detects the modules of the unit (a copy the caller keeps) and, with withPoints, creates their
// points named by the format (NxIoUnit::AutoCreatePoints). A unit at the loopback address is
// reached at the strategy's active controller's address. The number of modules found, or -1 when
// the detection stopped (the connection, the check word or the loopback case).
int DetectModules(NxIoUnit& unit, int withPoints, const std::string& nameFormat);

} // namespace NxModuleDetection
