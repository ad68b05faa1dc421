#pragma once
// Little-endian reads and writes of the fixed-layout tag-database records. Every access is
// checked against the record's size; a field that does not fit raises std::out_of_range.

#include "core/NxLumenString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>

// A record refused by the item it would make: a field holds a value the item cannot take (the
// text names the item and the field). A record too short for its fields raises the base,
// std::out_of_range, so one handler refuses both.
class NxRecordException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace NxRecordBytes {

// Raises std::out_of_range naming the field and the record's size.
[[noreturn]] void ThrowFieldOutside(size_t recordSize, size_t offset, size_t size);

// The fixed-size fields are read and written inline: a record of an I/O unit has thousands.
inline void CheckField(size_t recordSize, size_t offset, size_t size) {
    if (offset > recordSize || size > recordSize - offset) [[unlikely]]
        ThrowFieldOutside(recordSize, offset, size);
}

// A field's bytes at a place the caller has checked lies inside the record (a table of fields
// checked once as a whole). On a little-endian host a field is one copy of its bytes (a store or
// a load); elsewhere the bytes are put in order one by one.
template <class T> void StoreLE(uint8_t* at, T value) {
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof(T));
    } else {
        for (size_t i = 0; i < sizeof(T); ++i)
            at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
}

template <class T> void PutLE(std::span<uint8_t> record, size_t offset, T value) {
    CheckField(record.size(), offset, sizeof(T));
    StoreLE(record.data() + offset, value);
}

template <class T> T GetLE(std::span<const uint8_t> record, size_t offset) {
    static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>);
    CheckField(record.size(), offset, sizeof(T));
    if constexpr (std::endian::native == std::endian::little) {
        T value;
        std::memcpy(&value, record.data() + offset, sizeof(T));
        return value;
    } else {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<uint64_t>(record[offset + i]) << (8 * i);
        return static_cast<T>(value);
    }
}

inline void PutUInt8(std::span<uint8_t> record, size_t offset, uint8_t value) {
    PutLE(record, offset, value);
}
inline void PutUInt16(std::span<uint8_t> record, size_t offset, uint16_t value) {
    PutLE(record, offset, value);
}
inline void PutUInt32(std::span<uint8_t> record, size_t offset, uint32_t value) {
    PutLE(record, offset, value);
}
inline void PutInt32(std::span<uint8_t> record, size_t offset, int32_t value) {
    PutLE(record, offset, static_cast<uint32_t>(value));
}
inline void PutUInt64(std::span<uint8_t> record, size_t offset, uint64_t value) {
    PutLE(record, offset, value);
}
inline void PutInt64(std::span<uint8_t> record, size_t offset, int64_t value) {
    PutLE(record, offset, static_cast<uint64_t>(value));
}
inline void PutFloat(std::span<uint8_t> record, size_t offset, float value) {
    PutLE(record, offset, std::bit_cast<uint32_t>(value));
}
inline void PutDouble(std::span<uint8_t> record, size_t offset, double value) {
    PutLE(record, offset, std::bit_cast<uint64_t>(value));
}
// Writes a NUL-terminated text into a field of fieldSize bytes: a longer text is cut to
// fieldSize - 1 bytes so that the NUL always fits; the rest of the field is zeroed.
void PutText(std::span<uint8_t> record, size_t offset, size_t fieldSize, std::string_view text);

inline uint8_t GetUInt8(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint8_t>(record, offset);
}
inline uint16_t GetUInt16(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint16_t>(record, offset);
}
inline uint32_t GetUInt32(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint32_t>(record, offset);
}
inline int32_t GetInt32(std::span<const uint8_t> record, size_t offset) {
    return static_cast<int32_t>(GetLE<uint32_t>(record, offset));
}
inline uint64_t GetUInt64(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint64_t>(record, offset);
}
inline int64_t GetInt64(std::span<const uint8_t> record, size_t offset) {
    return static_cast<int64_t>(GetLE<uint64_t>(record, offset));
}
inline float GetFloat(std::span<const uint8_t> record, size_t offset) {
    return std::bit_cast<float>(GetLE<uint32_t>(record, offset));
}
inline double GetDouble(std::span<const uint8_t> record, size_t offset) {
    return std::bit_cast<double>(GetLE<uint64_t>(record, offset));
}
// Reads a text up to its NUL, at most maxLength bytes (a field without a NUL never reads
// past the field).
NxLumenString GetText(std::span<const uint8_t> record, size_t offset, size_t maxLength);

} // namespace NxRecordBytes
