/*
 * Cleans texts for tag records and takes record lines apart again. Blanked keeps separators out of
 * a text, which lets NxTagLineFields::Reset cut a line at each comma or line feed. The number
 * readers turn a field that can't be scanned into 0.
 */
#include "tools/tags/NxTagFields.h"

#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of every byte of the word that equals the byte (exact for every byte).
uint64_t BytesEqualTo(uint64_t word, char byte) {
    const uint64_t v = word ^ (kOnes * static_cast<uint8_t>(byte));
    // Equal bytes are zero in v. Adding 0x7F to the low seven bits sets the high bit unless they
    // are zero, and at most gives 0xFE, so no carry reaches the next byte.
    return ~(((v & ~kHighBits) + ~kHighBits) | v) & kHighBits;
}

std::string Blanked(std::string_view text) {
    std::string field(text);
    for (char& c : field)
        if (c == ',' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

} // namespace

std::string TextField(std::string_view text) {
    return text.empty() ? std::string(" ") : Blanked(text);
}

std::string LastTextField(std::string_view text) {
    return Blanked(text);
}

void NxTagLineFields::Reset(std::string_view line) {
    m_fields.clear();
    m_next = 0;
    // The separators are found eight bytes at a time; a field runs between two of them.
    const char* const text = line.data();
    const size_t size = line.size();
    size_t start = 0; // where the field under way began
    const auto separatorAt = [&](size_t at) {
        // Drops empty fields: "a,,b" gives a and b.
        if (at > start)
            m_fields.emplace_back(text + start, at - start);
        start = at + 1;
    };
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, text + at, 8);
        uint64_t separators = BytesEqualTo(word, ',') | BytesEqualTo(word, '\n');
        while (separators) {
            // Bit 23 means byte 2, which relies on little-endian order.
            separatorAt(at + static_cast<size_t>(std::countr_zero(separators)) / 8);
            separators &= separators - 1;
        }
    }
    for (; at < size; ++at)
        if (text[at] == ',' || text[at] == '\n')
            separatorAt(at);
    separatorAt(size);
}

int32_t ReadDecimalField(std::string_view field) {
    int32_t value = 0;
    return NxScanDecimal(field, value) ? value : 0;
}

int32_t ReadCodeField(std::string_view field) {
    if (field.find('x') == std::string_view::npos)
        return ReadDecimalField(field);
    uint32_t value = 0;
    // The cast lets 0xFFFFFFFF come back as -1.
    return NxScanHex(field, value) ? static_cast<int32_t>(value) : 0;
}

float ReadFloatField(std::string_view field) {
    float value = 0.0f;
    return NxScanFloat(field, value) ? value : 0.0f;
}

bool IsTrueField(std::string_view field) {
    return NxEqualsNoCase(field, "TRUE");
}
