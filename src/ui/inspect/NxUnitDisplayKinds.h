#pragma once
// What the I/O unit inspection window decides from the unit's kind alone: the kind groups its
// pages test, which areas of the unit the engine reads for the channel pages (the 22 request
// flags, in the order of the sectioned record), and the length of the records a page receives.
// All of it is worked out before the window registers, so the engine's thread only copies it.

#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

#include <array>
#include <cstdint>

class NxIoUnit;

namespace NxUnitDisplayKinds {

namespace words = NxTypeMaskWords;

inline bool W2(const NxTypeMask& mask, uint32_t bits) {
    return (mask.GetWord(2) & bits) != 0;
}
inline bool W4(const NxTypeMask& mask) {
    return mask.GetWord(4) != 0;
}
// Rack units with module definitions (the newer module family and the remote units).
inline bool IsRack(const NxTypeMask& mask) {
    return W2(mask, words::kModularUnits) || W4(mask);
}
inline bool IsRemote(const NxTypeMask& mask) {
    return W4(mask);
}
inline bool IsMemoryMapped(const NxTypeMask& mask) {
    return W2(mask, words::kMemoryMappedUnits);
}
inline bool HasPidPage(const NxTypeMask& mask) {
    return W2(mask, words::kPidCapableUnits) || W4(mask);
}
inline bool HasPidMode(const NxTypeMask& mask) {
    return W2(mask, words::kUnitsWithPidMode) || W4(mask);
}
inline bool IsOlderAnalog(const NxTypeMask& mask) {
    return W2(mask, words::kAnalogUnits);
}
inline bool IsOlderDigital(const NxTypeMask& mask) {
    return W2(mask, words::kDigitalUnits);
}
// The older units whose PID loops come in their own 395-byte record.
inline bool IsOlderPid(const NxTypeMask& mask) {
    return W2(mask, words::kOlderAnalogPidUnits);
}
inline bool IsSerialOnly(const NxTypeMask& mask) {
    return W2(mask, words::kHighDensityMixedUnit);
}
inline bool IsModuleBasedForImages(const NxTypeMask& mask) {
    return W2(mask, words::kUnitsWithChannelDefinitions);
}
inline bool IsOlderUnit(const NxTypeMask& mask) {
    return W2(mask, words::kOlderUnits);
}
inline bool IsNewerUnit(const NxTypeMask& mask) {
    return W2(mask, words::kMemoryMappedUnits) || IsRack(mask);
}
// The redundant units whose target states the engine reports.
inline bool HasTargets(const NxTypeMask& mask) {
    return W2(mask, words::kRedundantUnits);
}

// Channel kinds of a channel or module slot.
inline bool IsDigital(const NxTypeMask& slot) {
    return (slot.GetWord(0) & words::kDigitalInputsOrOutputs) != 0;
}
inline bool IsAnalog(const NxTypeMask& slot) {
    return (slot.GetWord(1) & words::kAnalogInputOrOutput) != 0;
}
inline bool IsSerial(const NxTypeMask& slot) {
    return (slot.GetWord(1) & words::kSerialChannel) != 0;
}

// The pages of the window.
enum Page : int {
    kDetailedPage = 1,
    kCompactPage = 2,
    kEventReactionPage = 3,
    kPidPage = 4,
    kInformationPage = 5
};

// The request flags; flag k asks for the area of the k-th section of the sectioned record.
inline constexpr int kFlagCount = 22;
inline constexpr int kStatusFlag = 0;
inline constexpr int kMap64Flag = 1;
inline constexpr int kQuality32Flag = 2;
inline constexpr int kModuleWords32Flag = 3;
inline constexpr int kQuality64Flag = 8;
inline constexpr int kModuleWords64Flag = 9;
inline constexpr int kFirstPidFlag = 18;
inline constexpr int kInformationFlag = 21;
using RequestFlags = std::array<int32_t, kFlagCount>;

struct UnitRequest {
    RequestFlags flags{};
    // A module of type 0x6000002A or 0x6000002D in one of the first 16 positions: the values
    // come from the wide areas 102 to 110.
    bool wideModules = false;
};

// The areas the channel pages need, from the unit's kind and its channel table.
UnitRequest ComputeRequest(const NxIoUnit& unit);

// The length of the records a page receives; the current length where the page's rule gives
// none. combinedRead: the engine reads newer units in sections.
int BlockLength(const NxTypeMask& kind, int page, bool combinedRead, int current);

} // namespace NxUnitDisplayKinds
