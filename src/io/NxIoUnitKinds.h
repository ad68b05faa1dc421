#pragma once
// The kind groups of I/O units. A unit's kind is its type mask: bits of word 2 plus the value
// 1 to 7 of word 4 (the remote I/O family); it equals the unit definition's 64-bit code (word
// 2 the low half, word 4 the high half). A mask is in a group when it shares a bit with the
// group's words. The groups decide the unit's class, the geometry of its channels and what its
// points write.

#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"

#include <cstdint>

namespace NxIoUnitKinds {

// Every unit kind: the mask that selects the database's I/O unit list.
inline NxTypeMask AllUnits() {
    return NxTypeMask(0, 0, NxTypeMaskWords::kAllUnitsLow, 0, NxTypeMaskWords::kAllUnitsHigh);
}

inline bool HasW2(const NxTypeMask& mask, uint32_t bits) {
    return (mask.GetWord(2) & bits) != 0;
}
inline bool IsRemoteFamily(const NxTypeMask& mask) {
    return (mask.GetWord(4) & NxTypeMaskWords::kAllUnitsHigh) != 0;
}
inline bool IsNewerModuleFamily(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kModularUnits);
}
// The newer module family or the remote I/O family: channel-type codes, 1024 channels.
inline bool IsNewerOrRemote(const NxTypeMask& mask) {
    return IsNewerModuleFamily(mask) || IsRemoteFamily(mask);
}
// Units whose channels are grouped in module positions (a module slot per position).
inline bool IsModuleBased(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kUnitsWithChannelDefinitions) || IsNewerOrRemote(mask);
}
inline bool Is64ChannelLegacy(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kLegacy64ChannelUnits);
}
inline bool IsLegacyDigital(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kDigitalUnits);
}
inline bool IsLegacyAnalog(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kAnalogUnits);
}
inline bool IsMixed(const NxTypeMask& mask) {
    return HasW2(mask, NxTypeMaskWords::kMixedUnits) || IsRemoteFamily(mask);
}

// The unit kind as the 64-bit unit type of its definition.
inline uint64_t UnitTypeOf(const NxTypeMask& mask) {
    return uint64_t{mask.GetWord(4)} << 32 | mask.GetWord(2);
}

} // namespace NxIoUnitKinds
