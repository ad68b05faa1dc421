/*
 * Holds the record routines that are not inline: the out-of-range error and the text fields. Both
 * text functions check the whole field before touching its bytes.
 */
#include "core/NxRecordBytes.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace NxRecordBytes {

void ThrowFieldOutside(size_t recordSize, size_t offset, size_t size) {
    throw std::out_of_range("record field at " + std::to_string(offset) + " (" + std::to_string(size) +
                            " bytes) outside a record of " + std::to_string(recordSize) + " bytes");
}

void PutText(std::span<uint8_t> record, size_t offset, size_t fieldSize, std::string_view text) {
    CheckField(record.size(), offset, fieldSize);
    if (fieldSize == 0)
        return;
    // In an 8-byte field a 10-byte text keeps 7 bytes and one zero; a 3-byte text is followed by
    // five zeros.
    const size_t length = std::min(text.size(), fieldSize - 1);
    if (length)
        std::memcpy(record.data() + offset, text.data(), length);
    std::memset(record.data() + offset + length, 0, fieldSize - length);
}

NxLumenString GetText(std::span<const uint8_t> record, size_t offset, size_t maxLength) {
    CheckField(record.size(), offset, maxLength);
    const auto* begin = reinterpret_cast<const char*>(record.data() + offset);
    const void* nul = std::memchr(begin, 0, maxLength);
    // memchr gives null when the field is full to its end, and then all maxLength bytes are the
    // text.
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : maxLength;
    return NxLumenString(begin, length);
}

} // namespace NxRecordBytes
