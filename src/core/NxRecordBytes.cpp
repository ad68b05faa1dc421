#include "core/NxRecordBytes.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

void CheckField(size_t recordSize, size_t offset, size_t size) {
    if (offset > recordSize || size > recordSize - offset)
        throw std::out_of_range("record field at " + std::to_string(offset) + " (" + std::to_string(size) +
                                " bytes) outside a record of " + std::to_string(recordSize) + " bytes");
}

template <class T> void PutLE(std::span<uint8_t> record, size_t offset, T value) {
    CheckField(record.size(), offset, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        record[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

template <class T> T GetLE(std::span<const uint8_t> record, size_t offset) {
    CheckField(record.size(), offset, sizeof(T));
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(record[offset + i]) << (8 * i);
    return static_cast<T>(value);
}

} // namespace

namespace NxRecordBytes {

void PutUInt8(std::span<uint8_t> record, size_t offset, uint8_t value) {
    PutLE(record, offset, value);
}
void PutUInt16(std::span<uint8_t> record, size_t offset, uint16_t value) {
    PutLE(record, offset, value);
}
void PutUInt32(std::span<uint8_t> record, size_t offset, uint32_t value) {
    PutLE(record, offset, value);
}
void PutInt32(std::span<uint8_t> record, size_t offset, int32_t value) {
    PutLE(record, offset, static_cast<uint32_t>(value));
}
void PutUInt64(std::span<uint8_t> record, size_t offset, uint64_t value) {
    PutLE(record, offset, value);
}
void PutInt64(std::span<uint8_t> record, size_t offset, int64_t value) {
    PutLE(record, offset, static_cast<uint64_t>(value));
}
void PutFloat(std::span<uint8_t> record, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLE(record, offset, bits);
}
void PutDouble(std::span<uint8_t> record, size_t offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLE(record, offset, bits);
}

void PutText(std::span<uint8_t> record, size_t offset, size_t fieldSize, std::string_view text) {
    CheckField(record.size(), offset, fieldSize);
    if (fieldSize == 0)
        return;
    const size_t length = std::min(text.size(), fieldSize - 1);
    if (length)
        std::memcpy(record.data() + offset, text.data(), length);
    std::memset(record.data() + offset + length, 0, fieldSize - length);
}

uint8_t GetUInt8(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint8_t>(record, offset);
}
uint16_t GetUInt16(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint16_t>(record, offset);
}
uint32_t GetUInt32(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint32_t>(record, offset);
}
int32_t GetInt32(std::span<const uint8_t> record, size_t offset) {
    return static_cast<int32_t>(GetLE<uint32_t>(record, offset));
}
uint64_t GetUInt64(std::span<const uint8_t> record, size_t offset) {
    return GetLE<uint64_t>(record, offset);
}
int64_t GetInt64(std::span<const uint8_t> record, size_t offset) {
    return static_cast<int64_t>(GetLE<uint64_t>(record, offset));
}
float GetFloat(std::span<const uint8_t> record, size_t offset) {
    const uint32_t bits = GetLE<uint32_t>(record, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
double GetDouble(std::span<const uint8_t> record, size_t offset) {
    const uint64_t bits = GetLE<uint64_t>(record, offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

NxLumenString GetText(std::span<const uint8_t> record, size_t offset, size_t maxLength) {
    CheckField(record.size(), offset, maxLength);
    const auto* begin = reinterpret_cast<const char*>(record.data() + offset);
    const void* nul = std::memchr(begin, 0, maxLength);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : maxLength;
    return NxLumenString(begin, length);
}

} // namespace NxRecordBytes
