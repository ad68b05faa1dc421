#pragma once
// Little-endian reads and writes of the fixed-layout tag-database records. Every access is
// checked against the record's size; a field that does not fit raises std::out_of_range.

#include "core/NxLumenString.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

// A record refused by the item it would make: a field holds a value the item cannot take (the
// text names the item and the field). A record too short for its fields raises the base,
// std::out_of_range, so one handler refuses both.
class NxRecordException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace NxRecordBytes {

void PutUInt8(std::span<uint8_t> record, size_t offset, uint8_t value);
void PutUInt16(std::span<uint8_t> record, size_t offset, uint16_t value);
void PutUInt32(std::span<uint8_t> record, size_t offset, uint32_t value);
void PutInt32(std::span<uint8_t> record, size_t offset, int32_t value);
void PutUInt64(std::span<uint8_t> record, size_t offset, uint64_t value);
void PutInt64(std::span<uint8_t> record, size_t offset, int64_t value);
void PutFloat(std::span<uint8_t> record, size_t offset, float value);
void PutDouble(std::span<uint8_t> record, size_t offset, double value);
// Writes a NUL-terminated text into a field of fieldSize bytes: a longer text is cut to
// fieldSize - 1 bytes so that the NUL always fits; the rest of the field is zeroed.
void PutText(std::span<uint8_t> record, size_t offset, size_t fieldSize, std::string_view text);

uint8_t GetUInt8(std::span<const uint8_t> record, size_t offset);
uint16_t GetUInt16(std::span<const uint8_t> record, size_t offset);
uint32_t GetUInt32(std::span<const uint8_t> record, size_t offset);
int32_t GetInt32(std::span<const uint8_t> record, size_t offset);
uint64_t GetUInt64(std::span<const uint8_t> record, size_t offset);
int64_t GetInt64(std::span<const uint8_t> record, size_t offset);
float GetFloat(std::span<const uint8_t> record, size_t offset);
double GetDouble(std::span<const uint8_t> record, size_t offset);
// Reads a text up to its NUL, at most maxLength bytes (a field without a NUL never reads
// past the field).
NxLumenString GetText(std::span<const uint8_t> record, size_t offset, size_t maxLength);

} // namespace NxRecordBytes
