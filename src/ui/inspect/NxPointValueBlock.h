#pragma once
// The fields of a point's record as the point views read and write them (the engine's
// NxPointRecord: chart context and strategy flag, then the 55-byte block it reads and writes
// as a whole). Offsets are the record's; every value is little-endian and unaligned.

#include "debugger/engine/NxLiveValueRecords.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace NxPointValueBlock {

constexpr size_t kError = 8;
constexpr size_t kStatus = 12;
constexpr size_t kIvalBits = 13;
constexpr size_t kXvalBits = 14;
constexpr size_t kIval = 15;
constexpr size_t kXval = 19;
constexpr size_t kIval2 = 23;
constexpr size_t kXval2 = 27;
constexpr size_t kQuality = 39;
constexpr size_t kUnits = 43;

// Status bits.
constexpr uint8_t kPointEnabled = 0x1;
constexpr uint8_t kUnitEnabled = 0x2;
// Bits of the IVAL and XVAL bytes.
constexpr uint8_t kOnLatch = 0x1;
constexpr uint8_t kOffLatch = 0x2;
constexpr uint8_t kState = 0x4;

template <class T> T Read(const NxPointRecord& record, size_t offset) {
    T value{};
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + offset, sizeof value);
    return value;
}
template <class T> void Write(NxPointRecord& record, size_t offset, T value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&record) + offset, &value, sizeof value);
}
// Whether the bytes of a field differ between two records.
inline bool Differs(const NxPointRecord& a, const NxPointRecord& b, size_t offset, size_t size) {
    return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + offset, reinterpret_cast<const uint8_t*>(&b) + offset,
                       size) != 0;
}
inline int16_t Error(const NxPointRecord& r) { return Read<int16_t>(r, kError); }
inline uint8_t Status(const NxPointRecord& r) { return Read<uint8_t>(r, kStatus); }
inline float Float(const NxPointRecord& r, size_t offset) { return Read<float>(r, offset); }
inline int32_t Integer(const NxPointRecord& r, size_t offset) { return Read<int32_t>(r, offset); }
inline int32_t Quality(const NxPointRecord& r) { return Read<int32_t>(r, kQuality); }
// The engineering units, zero-terminated within their 20 bytes.
inline std::string Units(const NxPointRecord& r) {
    const char* text = reinterpret_cast<const char*>(&r) + kUnits;
    return std::string(text, strnlen(text, sizeof(NxPointRecord) - kUnits));
}

} // namespace NxPointValueBlock
