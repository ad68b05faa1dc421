#pragma once
// Builds expected archive and record bytes by hand, field by field, little-endian.

#include <cstdint>
#include <string_view>
#include <vector>

class NxGoldenBytes {
public:
    NxGoldenBytes& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    NxGoldenBytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    NxGoldenBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    NxGoldenBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    NxGoldenBytes& Raw(std::string_view s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A short archive string: one length byte and the bytes.
    NxGoldenBytes& Str(std::string_view s) { return U8(static_cast<uint8_t>(s.size())).Raw(s); }
    // A new class record: 0xFFFF, schema, name length, name.
    NxGoldenBytes& NewClass(uint16_t schema, std::string_view name) {
        return U16(0xFFFF).U16(schema).U16(static_cast<uint16_t>(name.size())).Raw(name);
    }
    // A class written before: 0x8000 | its index.
    NxGoldenBytes& ClassRef(uint16_t index) { return U16(0x8000 | index); }
    NxGoldenBytes& Mask(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
        return U32(w0).U32(w1).U32(w2).U32(w3).U32(w4);
    }

    const std::vector<uint8_t>& Get() const { return m_bytes; }
    operator const std::vector<uint8_t>&() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
