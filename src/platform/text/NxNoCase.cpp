#include "platform/text/NxNoCase.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {
unsigned char Folded(char c) {
    return static_cast<unsigned char>(NxToLowerAscii(c));
}
} // namespace

std::string NxToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return NxToLowerAscii(c); });
    return out;
}

std::string NxToUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return NxToUpperAscii(c); });
    return out;
}

bool NxEqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Names are mostly looked up as they were spelled: one memcmp settles that.
    return a == b || NxCompareNoCase(a, b) == 0;
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ull;

// The eight bytes with A-Z folded to a-z, all at once: a byte gets 0x20 added when its low
// seven bits reach 'A' but not 'Z' + 1 and its top bit is clear.
uint64_t FoldedWord(uint64_t word) {
    const uint64_t low7 = word & (0x7F * kEachByte);
    const uint64_t atLeastA = low7 + (0x80 - 'A') * kEachByte;
    const uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kEachByte;
    const uint64_t upper = atLeastA & ~pastZ & ~word & (0x80 * kEachByte);
    return word | (upper >> 2);
}

uint64_t Mixed(uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
}

// The bytes from at on (at most eight) as one little-endian word, zero-padded. A text of eight
// bytes or more reads its last eight in one load and drops those already taken: piecing the
// word together through memory would stall the load that follows.
uint64_t TailWord(std::string_view text, size_t at) {
    const size_t left = text.size() - at;
    uint64_t word = 0;
    if (text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        return word >> (8 * (8 - left));
    }
    for (size_t i = 0; i < left; ++i)
        word |= uint64_t{static_cast<unsigned char>(text[at + i])} << (8 * i);
    return word;
}

} // namespace

int NxCompareNoCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    // Names sorted next to each other share long stems ("Tank12_Level", "Tank12_Pressure"): the
    // stem is passed eight bytes at a time, and the first word that differs folded names the
    // first byte that does (the lowest in a little-endian word).
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= common; i += 8) {
            uint64_t wordA;
            uint64_t wordB;
            std::memcpy(&wordA, a.data() + i, 8);
            std::memcpy(&wordB, b.data() + i, 8);
            if (wordA == wordB)
                continue;
            const uint64_t foldedA = FoldedWord(wordA);
            const uint64_t foldedB = FoldedWord(wordB);
            if (foldedA == foldedB)
                continue;
            const int shift = std::countr_zero(foldedA ^ foldedB) & ~7;
            return ((foldedA >> shift) & 0xFF) < ((foldedB >> shift) & 0xFF) ? -1 : 1;
        }
    }
    for (; i < common; ++i) {
        const unsigned char ca = Folded(a[i]);
        const unsigned char cb = Folded(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t NxHashNoCase(std::string_view text) {
    // Eight folded bytes at a time; the last word is padded with zero bytes and the length
    // mixed in, so "a" and "a\0" differ.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        hash = Mixed(hash ^ FoldedWord(word));
    }
    if (at < text.size())
        hash = Mixed(hash ^ FoldedWord(TailWord(text, at)));
    return static_cast<size_t>(Mixed(hash));
}

bool NxEndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && NxEqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

size_t NxFindNoCase(std::string_view text, std::string_view word, size_t start) {
    if (start > text.size() || word.size() > text.size() - start)
        return std::string_view::npos;
    const size_t last = text.size() - word.size();
    for (size_t pos = start; pos <= last; ++pos) {
        if (NxEqualsNoCase(text.substr(pos, word.size()), word))
            return pos;
    }
    return std::string_view::npos;
}
