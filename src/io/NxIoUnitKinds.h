#pragma once
// The kind groups of I/O units. A unit's kind is its type mask: bits of word 2 plus the value
// 1 to 7 of word 4 (the remote I/O family); it equals the unit definition's 64-bit code (word
// 2 the low half, word 4 the high half). A mask is in a group when it shares a bit with the
// group's words. The groups decide the unit's class, the geometry of its channels and what its
// points write.

#include "core/NxTypeMask.h"

#include <cstdint>

namespace NxIoUnitKinds {

// Word 2 of the groups.
inline constexpr uint32_t kAllUnitsW2 = 0xFFFF733Fu;
inline constexpr uint32_t kRemoteFamilyW4 = 0x7;
inline constexpr uint32_t kDigitalUnitsW2 = 0x01172007u; // NxDigitalIoUnit
inline constexpr uint32_t kAnalogUnitsW2 = 0x02005008u;  // NxAnalogIoUnit
inline constexpr uint32_t kMixedUnitsW2 = 0xFCE80330u;   // NxDigitalAnalogIoUnit, with the remote family
inline constexpr uint32_t kNewerModuleFamilyW2 = 0x0C000000u;
inline constexpr uint32_t kModuleBasedW2 = 0xF0FE6330u; // with both families
inline constexpr uint32_t k64ChannelLegacyW2 = 0xB0000330u;
// The analog kind whose channels pair up (two channels per module).
inline constexpr uint32_t kPairedAnalogW2 = 0x00004000u;

// Every unit kind: the mask that selects the database's I/O unit list.
inline NxTypeMask AllUnits() {
    return NxTypeMask(0, 0, kAllUnitsW2, 0, kRemoteFamilyW4);
}

inline bool HasW2(const NxTypeMask& mask, uint32_t bits) {
    return (mask.GetWord(2) & bits) != 0;
}
inline bool IsRemoteFamily(const NxTypeMask& mask) {
    return (mask.GetWord(4) & kRemoteFamilyW4) != 0;
}
inline bool IsNewerModuleFamily(const NxTypeMask& mask) {
    return HasW2(mask, kNewerModuleFamilyW2);
}
// The newer module family or the remote I/O family: channel-type codes, 1024 channels.
inline bool IsNewerOrRemote(const NxTypeMask& mask) {
    return IsNewerModuleFamily(mask) || IsRemoteFamily(mask);
}
// Units whose channels are grouped in module positions (a module slot per position).
inline bool IsModuleBased(const NxTypeMask& mask) {
    return HasW2(mask, kModuleBasedW2) || IsNewerOrRemote(mask);
}
// The legacy module racks stored with 64 channels and widened to 512 (all are module-based).
inline bool Is64ChannelLegacy(const NxTypeMask& mask) {
    return HasW2(mask, k64ChannelLegacyW2);
}
inline bool IsLegacyDigital(const NxTypeMask& mask) {
    return HasW2(mask, kDigitalUnitsW2);
}
inline bool IsLegacyAnalog(const NxTypeMask& mask) {
    return HasW2(mask, kAnalogUnitsW2);
}
inline bool IsMixed(const NxTypeMask& mask) {
    return HasW2(mask, kMixedUnitsW2) || IsRemoteFamily(mask);
}

// The unit kind as the 64-bit unit type of its definition.
inline uint64_t UnitTypeOf(const NxTypeMask& mask) {
    return uint64_t{mask.GetWord(4)} << 32 | mask.GetWord(2);
}

} // namespace NxIoUnitKinds
