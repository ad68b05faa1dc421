#pragma once
// The records of an I/O unit's memory map that the client knows: each one a fixed combination of
// block reads and writes, named after the address of its first block and its form. A record's
// fields travel as values in the record's field order: words, 16-bit values and bytes as
// uint32_t, IEEE singles as float, raw bytes and texts as std::string.
//
// Element records sit at address + stride x index (index 0 and above); the module and channel
// records at address + stride x (64 x module + channel), the module taken modulo 0x1000000 and
// the channel 0 to 63 (the bit words use the same rule with the bit in place of the channel).

#include <cstdint>
#include <string>
#include <variant>

using NxMemMapValue = std::variant<uint32_t, float, std::string>;

// The address of element (0 and above) of an area at base with the stride, when the element's
// length bytes lie within the 32-bit map; false where the address would wrap past 0xFFFFFFFF
// into another area.
bool NxMemMapElementAddress(uint32_t base, uint64_t stride, int64_t element, uint64_t length,
                            uint32_t& address);

enum class NxMemMapRecord : int {
    // Status area
    F0300000Read32,         // words at 0, 24, 28
    F0300000Read44,         // word at 32, bytes at 36 and 37, 16-bit value at 38, word at 40
    F0300000Read44Extended, // the same, then 32 raw bytes at 0xF0300080
    F0300000Read64,         // 16-bit values at 46, 48, 50, words at 52, 56, 60
    F0300000Read124,        // the same, then words at 88, 100, 104, 108, 112, 116, 120
    F0300004Word,
    F030000CWord,
    F0300048Word,
    F030004CWord,
    F0300054Word,
    // Configuration
    F03FFFC4Words, // read, write: six words
    F03FFFDCWord,  // + 4i; read, write (also WriteF03FFFDCText)
    F0350000Text,  // read, write: 23 bytes of text
    F0380000Word,  // write
    F0380004Word,  // write
    F0380008Word,  // write
    F0380010Word,  // write
    F0380004Words, // read, write: 20 words
    F03A8000Read,  // + 16i: words at 0, 4, bytes at 8, 9, 10, 12; then 4 raw bytes at 0xF03A8200 + 16i
    F03A8004Write, // + 16i: the word at 4, the bytes at 8, 9, 10, 12; then 4 raw bytes at 0xF03A8200 + 16i
    // Digital banks
    F0400000Pair, // read: two words each
    F0400008Pair,
    F0400010Pair,
    F0400018Pair,
    F0400000Words, // read: eight words
    F0500000Pair,  // write: two words each
    F0500008Pair,
    F0500010Pair,
    F0500018Pair,
    F0500000Masks, // write: four words (also WriteF0500000MaskPairs)
    // Analog banks
    F0600000Words, // read: 64 words each
    F0600100Words,
    F0600200Words,
    F0600300Words,
    F0600000Floats, // read: 256 floats, four groups of 64
    F0700000Words,  // write: 64 words each
    F0700100Words,
    // Point records, + 64i unless told
    F0800000Word, // read: one word each
    F0800004Word,
    F0800008Word,
    F080000CWord,
    F0800010Word,
    F0800000Read20, // read: five words
    F0900000Word,   // write: one word each (also WriteF0900000One, WriteF0900008One)
    F0900004Word,
    F0900008Word,
    F090000CWord,
    F0A00000Float, // read: one float each
    F0A00004Float,
    F0A00008Float,
    F0A0000CFloat,
    F0A00000Read16, // read: four floats
    F0B00000Float,  // write
    F0B00004Float,  // write
    F0B0000CFloat,  // read, write
    F0C00000Word,   // read
    F0C00004Word,   // write
    F0C00000Read64, // words at 0, 4, 8, floats at 12, 16, 20, 24, 32, 36, word at 40, 16 raw bytes at 44
    F0C00000Read64WithPair, // the same, then the float pair at 0xF0C01000 + 8i
    F0C00000Read44,         // words at 0, 4, 8, floats at 12, 16, 20, 24, 36, word at 40
    F0C00004Write,          // 24 bytes, 12 at 0xF0C00020, 16 raw at 0xF0C00030
    F0C00004WriteWithPair,  // the same, then the float pair at 0xF0C01000 + 8i
    F0C00004Write24,        // words at 4, 8, floats at 12, 16, 20, 24
    F0C00004Write24Then8,   // the same, then the float at 36 and the word at 40
    F0C00004Write8,         // words at 4, 8
    F0C00024Write8,         // the float at 36 and the word at 40
    F0C01000Floats,         // + 8i; read: two floats
    F0C01000Words,          // + 8i; write: two words
    F0D00000Write64,        // write: 16 words
    F2100010Write76,        // write: 19 words
    F0F00000Word,           // + 4i; read: one word each
    F0F00100Word,
    F0F00200Word,
    F0F80000Float, // + 4i; read: one float each
    F0F80100Float,
    F0E00000Float,
    F0E00100Float,
    F08C4000Read48,   // + 48i: floats at 0, 4, 8, words at 12, 16, 28, 32, 36
    F08C4000Write,    // + 48i: floats at 0, 4, 8, words at 12, 16; then words at 28, 32, 36
    F1100000Write104, // + 128i: 26 words
    F1540000Write116, // + 116i: three words, 40 raw bytes, 40 raw bytes, five words
    F1000000Read544,  // 136 words
    F0D80000Words,    // read, write: two words
    F0D80400Write16,  // four words
    // Bit words and module channels (module modulo 0x1000000, channel or bit 0 to 63)
    F1809000Word, // + 256i + 4b: one word
    F180B000Word,
    F1808000Channel, // + 64 x (64m + c): five words
    F0260000Channel, // four floats
    F02A000CChannel, // one float
    F01C0000Channel, // + 8 x (64m + c): one float
    F01C0004Channel,
    // The module area, 0xF0100000 + 0x3000m + 0xC0c
    F0100000ModuleId,    // read: the word at 0 (the module id on channel 0)
    F0100000Read192,     // words at 0, 4, 8, floats at 12, 16, 20, 24, 32, 36, word at 40, text of 51 at 48
    F010000CFloats,      // read: floats at 12 and 16
    F01000B8Floats,      // read, write: the float pair at 184
    F0100004Word,        // write
    F010000CFloat,       // write
    F0100010Float,       // write
    F0100020Float,       // write
    F0100030Text,        // write: at most 50 characters and a zero; an empty text is not written
    F0100014Write8,      // write: floats at 20, 24
    F0100024Write8,      // write: float at 36, word at 40
    F0100004WriteRecord, // words at 4, 8, floats at 12, 16, 20, 24; floats at 32, 36, word at 40; 50 bytes of
                         // text at 48
};
