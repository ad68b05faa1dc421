// The memory-map records the client knows: one table of record forms, each a list of block
// steps with their field layouts, read and written by one pair of operations. The few forms that
// compute what they send (a dotted address, mask pairs, a flag that moves the address, one bit of
// a mask) are small functions over the same blocks.

#include "io/discovery/NxMemMapClient.h"

#include "platform/text/NxScan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace {

using R = NxMemMapRecord;

// Module indexes are reduced by this modulus in ElementOf, so index 0x1000000 selects the same
// element as index 0. With 64 channels a module, the element number stays below 2^30.
constexpr uint32_t kModuleModulo = 0x1000000u;
// Both the exclusive limit of a subIndex and the number of elements one module takes up in
// ElementOf; the two uses have to agree, or neighbouring modules would overlap.
constexpr int kSubIndexCount = 64;

// How a field's bytes map to a value: word, half and byte travel as uint32_t, real as float, and
// raw, text and textZ as std::string. Decode, Fits and Encode each switch over the kinds, so a new
// kind needs a case in all three.
enum class Kind : uint8_t {
    word, // 32-bit
    half, // 16-bit
    byte,
    real,  // IEEE single
    raw,   // size bytes as they are
    text,  // size bytes; read to the first zero, written zero-padded
    textZ, // written as the text and a zero (at most size - 1 characters); an empty text is not written
};

// One value of a record. Nothing at run time compares offset + size with the step's length, so a
// table entry must keep each field inside its block; Decode and Encode index the block directly.
struct Field {
    uint16_t offset;
    Kind kind;
    uint16_t size;
};

// The fields of one block, offsets from the block's address.
struct Layout {
    // The order of this list is the order of the values the caller gets or passes, whatever the
    // offsets are.
    std::vector<Field> fields;
    // Returns the layout itself so that calls chain; each call appends, which also lets a copied
    // layout be extended.
    Layout& Add(uint16_t offset, Kind kind, uint16_t size) {
        fields.push_back({offset, kind, size});
        return *this;
    }
    Layout& Word(uint16_t offset) { return Add(offset, Kind::word, 4); }
    // Adds count separate fields, so the caller sees count values: Words(52, 3) gives words at 52,
    // 56 and 60.
    Layout& Words(uint16_t offset, int count) {
        for (int i = 0; i < count; ++i)
            Word(static_cast<uint16_t>(offset + 4 * i));
        return *this;
    }
    Layout& Half(uint16_t offset) { return Add(offset, Kind::half, 2); }
    Layout& Byte(uint16_t offset) { return Add(offset, Kind::byte, 1); }
    Layout& Float(uint16_t offset) { return Add(offset, Kind::real, 4); }
    Layout& Floats(uint16_t offset, int count) {
        for (int i = 0; i < count; ++i)
            Float(static_cast<uint16_t>(offset + 4 * i));
        return *this;
    }
    // Raw bytes form a single value, zeros included: Raw(44, 16) is one string of 16 bytes, not 16
    // values.
    Layout& Raw(uint16_t offset, uint16_t size) { return Add(offset, Kind::raw, size); }
    Layout& Text(uint16_t offset, uint16_t size) { return Add(offset, Kind::text, size); }
    Layout& TextZ(uint16_t offset, uint16_t size) { return Add(offset, Kind::textZ, size); }
};

// One block transaction: address + stride x element, length bytes.
struct Step {
    uint32_t address;
    // Distance in bytes between neighbouring elements. It is independent of length: a step may
    // read 4 bytes of every 16, or write 76 bytes at a stride of 64.
    uint32_t stride;
    uint16_t length;
    Layout layout;
};

// Tells ElementOf how to turn the caller's index and subIndex into one element number: none gives
// element 0, element takes index alone, and moduleChannel combines the two.
enum class Index : uint8_t { none, element, moduleChannel };
// Bit flags, tested with & by ReadRecord and WriteRecord, so readsAndWrites passes both checks.
enum Access : uint8_t { reads = 1, writes = 2, readsAndWrites = 3 };

struct RecordForm {
    Access access;
    Index index;
    // The steps run in this order, one block transaction each, and their fields form one flat list
    // of values: the second step's values follow the last value of the first.
    std::vector<Step> steps;
};

// A stride of 0 keeps the address fixed, whatever element is selected.
Step Block(uint32_t address, uint16_t length, Layout layout) {
    return {address, 0, length, std::move(layout)};
}
Step Element(uint32_t address, uint32_t stride, uint16_t length, Layout layout) {
    return {address, stride, length, std::move(layout)};
}
RecordForm Fixed(Access access, std::vector<Step> steps) {
    return {access, Index::none, std::move(steps)};
}
RecordForm Indexed(Access access, std::vector<Step> steps) {
    return {access, Index::element, std::move(steps)};
}
RecordForm ModuleChannel(Access access, std::vector<Step> steps) {
    return {access, Index::moduleChannel, std::move(steps)};
}

Layout OneWord() {
    return Layout().Word(0);
}
Layout OneFloat() {
    return Layout().Float(0);
}

// The map is built on the first call and the returned reference stays valid afterwards. ReadRecord
// and WriteRecord look a record up with at(), which throws std::out_of_range for a record without
// an entry, so each new record needs one here.
const std::map<R, RecordForm>& RecordTable() {
    // The 44- and 124-byte status reads and the 0xF0C00000 point records share their first
    // block's layout with a shorter form.
    const Layout status44 = Layout().Word(32).Byte(36).Byte(37).Half(38).Word(40);
    const Layout status64 = Layout().Half(46).Half(48).Half(50).Words(52, 3);
    // Copies the 64-byte layout and appends to it, so the first six values of the 124-byte read
    // match those of the 64-byte read and seven more follow.
    Layout status124 = status64;
    status124.Word(88).Words(100, 6);
    // Bytes 28 to 31 are read with the block but not delivered. The record yields 11 values: three
    // words, four floats, two floats, one word and one raw string.
    const Layout point64 = Layout().Words(0, 3).Floats(12, 4).Floats(32, 2).Word(40).Raw(44, 16);
    const Layout point24 = Layout().Words(0, 2).Floats(8, 4); // from +4: words at 4, 8, floats at 12-24
    const Layout point8At36 = Layout().Float(0).Word(4);      // from +36: float at 36, word at 40
    // The offsets count from the step's own address, so these fields are the floats at 32 and 36
    // and the word at 40 of the full record. The writes that pair this with point24 thereby pass
    // over bytes 28 to 31.
    const Layout pointAt32 = Layout().Floats(0, 2).Word(8);   // from +32
    // This pair lies in an area with a stride of 8, while the point records it is joined to have a
    // stride of 64. For index 3 the record is at 0xF0C000C0 and its pair at 0xF0C01018.
    const Step floatPair = Element(0xF0C01000u, 8, 8, Layout().Floats(0, 2));
    const Layout entryTail = Layout().Raw(0, 4);
    // The whole 192-byte block is transferred, but only the fields up to the text, which ends at
    // byte 98, are delivered.
    const Layout module192 = Layout().Words(0, 3).Floats(12, 4).Floats(32, 2).Word(40).Text(48, 51);

    static const std::map<R, RecordForm> table = {
        {R::F0300000Read32, Fixed(reads, {Block(0xF0300000u, 32, Layout().Word(0).Word(24).Word(28))})},
        {R::F0300000Read44, Fixed(reads, {Block(0xF0300000u, 44, status44)})},
        {R::F0300000Read44Extended,
         Fixed(reads, {Block(0xF0300000u, 44, status44), Block(0xF0300080u, 32, Layout().Raw(0, 32))})},
        {R::F0300000Read64, Fixed(reads, {Block(0xF0300000u, 64, status64)})},
        {R::F0300000Read124, Fixed(reads, {Block(0xF0300000u, 124, status124)})},
        {R::F0300004Word, Fixed(reads, {Block(0xF0300004u, 4, OneWord())})},
        {R::F030000CWord, Fixed(reads, {Block(0xF030000Cu, 4, OneWord())})},
        {R::F0300048Word, Fixed(reads, {Block(0xF0300048u, 4, OneWord())})},
        {R::F030004CWord, Fixed(reads, {Block(0xF030004Cu, 4, OneWord())})},
        {R::F0300054Word, Fixed(reads, {Block(0xF0300054u, 4, OneWord())})},

        {R::F03FFFC4Words, Fixed(readsAndWrites, {Block(0xF03FFFC4u, 24, Layout().Words(0, 6))})},
        {R::F03FFFDCWord, Indexed(readsAndWrites, {Element(0xF03FFFDCu, 4, 4, OneWord())})},
        {R::F0350000Text, Fixed(readsAndWrites, {Block(0xF0350000u, 23, Layout().Text(0, 23))})},
        {R::F0380000Word, Fixed(writes, {Block(0xF0380000u, 4, OneWord())})},
        {R::F0380004Word, Fixed(writes, {Block(0xF0380004u, 4, OneWord())})},
        {R::F0380008Word, Fixed(writes, {Block(0xF0380008u, 4, OneWord())})},
        {R::F0380010Word, Fixed(writes, {Block(0xF0380010u, 4, OneWord())})},
        {R::F0380004Words, Fixed(readsAndWrites, {Block(0xF0380004u, 80, Layout().Words(0, 20))})},
        {R::F03A8000Read,
         Indexed(reads, {Element(0xF03A8000u, 16, 16, Layout().Words(0, 2).Byte(8).Byte(9).Byte(10).Byte(12)),
                         Element(0xF03A8200u, 16, 4, entryTail)})},
        // The write starts at the second word: offsets 8, 9, 10 and 12 are block bytes 4-6 and 8.
        {R::F03A8004Write,
         Indexed(writes, {Element(0xF03A8004u, 16, 9, Layout().Word(0).Byte(4).Byte(5).Byte(6).Byte(8)),
                          Element(0xF03A8200u, 16, 4, entryTail)})},

        {R::F0400000Pair, Fixed(reads, {Block(0xF0400000u, 8, Layout().Words(0, 2))})},
        {R::F0400008Pair, Fixed(reads, {Block(0xF0400008u, 8, Layout().Words(0, 2))})},
        {R::F0400010Pair, Fixed(reads, {Block(0xF0400010u, 8, Layout().Words(0, 2))})},
        {R::F0400018Pair, Fixed(reads, {Block(0xF0400018u, 8, Layout().Words(0, 2))})},
        {R::F0400000Words, Fixed(reads, {Block(0xF0400000u, 32, Layout().Words(0, 8))})},
        {R::F0500000Pair, Fixed(writes, {Block(0xF0500000u, 8, Layout().Words(0, 2))})},
        {R::F0500008Pair, Fixed(writes, {Block(0xF0500008u, 8, Layout().Words(0, 2))})},
        {R::F0500010Pair, Fixed(writes, {Block(0xF0500010u, 8, Layout().Words(0, 2))})},
        {R::F0500018Pair, Fixed(writes, {Block(0xF0500018u, 8, Layout().Words(0, 2))})},
        {R::F0500000Masks, Fixed(writes, {Block(0xF0500000u, 16, Layout().Words(0, 4))})},

        {R::F0600000Words, Fixed(reads, {Block(0xF0600000u, 256, Layout().Words(0, 64))})},
        {R::F0600100Words, Fixed(reads, {Block(0xF0600100u, 256, Layout().Words(0, 64))})},
        {R::F0600200Words, Fixed(reads, {Block(0xF0600200u, 256, Layout().Words(0, 64))})},
        {R::F0600300Words, Fixed(reads, {Block(0xF0600300u, 256, Layout().Words(0, 64))})},
        {R::F0600000Floats, Fixed(reads, {Block(0xF0600000u, 256, Layout().Floats(0, 64)),
                                          Block(0xF0600100u, 256, Layout().Floats(0, 64)),
                                          Block(0xF0600200u, 256, Layout().Floats(0, 64)),
                                          Block(0xF0600300u, 256, Layout().Floats(0, 64))})},
        {R::F0700000Words, Fixed(writes, {Block(0xF0700000u, 256, Layout().Words(0, 64))})},
        {R::F0700100Words, Fixed(writes, {Block(0xF0700100u, 256, Layout().Words(0, 64))})},

        {R::F0800000Word, Indexed(reads, {Element(0xF0800000u, 64, 4, OneWord())})},
        {R::F0800004Word, Indexed(reads, {Element(0xF0800004u, 64, 4, OneWord())})},
        {R::F0800008Word, Indexed(reads, {Element(0xF0800008u, 64, 4, OneWord())})},
        {R::F080000CWord, Indexed(reads, {Element(0xF080000Cu, 64, 4, OneWord())})},
        {R::F0800010Word, Indexed(reads, {Element(0xF0800010u, 64, 4, OneWord())})},
        {R::F0800000Read20, Indexed(reads, {Element(0xF0800000u, 64, 20, Layout().Words(0, 5))})},
        {R::F0900000Word, Indexed(writes, {Element(0xF0900000u, 64, 4, OneWord())})},
        {R::F0900004Word, Indexed(writes, {Element(0xF0900004u, 64, 4, OneWord())})},
        {R::F0900008Word, Indexed(writes, {Element(0xF0900008u, 64, 4, OneWord())})},
        {R::F090000CWord, Indexed(writes, {Element(0xF090000Cu, 64, 4, OneWord())})},
        {R::F0A00000Float, Indexed(reads, {Element(0xF0A00000u, 64, 4, OneFloat())})},
        {R::F0A00004Float, Indexed(reads, {Element(0xF0A00004u, 64, 4, OneFloat())})},
        {R::F0A00008Float, Indexed(reads, {Element(0xF0A00008u, 64, 4, OneFloat())})},
        {R::F0A0000CFloat, Indexed(reads, {Element(0xF0A0000Cu, 64, 4, OneFloat())})},
        {R::F0A00000Read16, Indexed(reads, {Element(0xF0A00000u, 64, 16, Layout().Floats(0, 4))})},
        {R::F0B00000Float, Indexed(writes, {Element(0xF0B00000u, 64, 4, OneFloat())})},
        {R::F0B00004Float, Indexed(writes, {Element(0xF0B00004u, 64, 4, OneFloat())})},
        {R::F0B0000CFloat, Indexed(readsAndWrites, {Element(0xF0B0000Cu, 64, 4, OneFloat())})},
        {R::F0C00000Word, Indexed(reads, {Element(0xF0C00000u, 64, 4, OneWord())})},
        {R::F0C00004Word, Indexed(writes, {Element(0xF0C00004u, 64, 4, OneWord())})},
        {R::F0C00000Read64, Indexed(reads, {Element(0xF0C00000u, 64, 64, point64)})},
        {R::F0C00000Read64WithPair, Indexed(reads, {Element(0xF0C00000u, 64, 64, point64), floatPair})},
        {R::F0C00000Read44, Indexed(reads, {Element(0xF0C00000u, 64, 44,
                                                    Layout().Words(0, 3).Floats(12, 4).Float(36).Word(40))})},
        {R::F0C00004Write,
         Indexed(writes, {Element(0xF0C00004u, 64, 24, point24), Element(0xF0C00020u, 64, 12, pointAt32),
                          Element(0xF0C00030u, 64, 16, Layout().Raw(0, 16))})},
        {R::F0C00004WriteWithPair,
         Indexed(writes, {Element(0xF0C00004u, 64, 24, point24), Element(0xF0C00020u, 64, 12, pointAt32),
                          Element(0xF0C00030u, 64, 16, Layout().Raw(0, 16)), floatPair})},
        {R::F0C00004Write24, Indexed(writes, {Element(0xF0C00004u, 64, 24, point24)})},
        {R::F0C00004Write24Then8,
         Indexed(writes, {Element(0xF0C00004u, 64, 24, point24), Element(0xF0C00024u, 64, 8, point8At36)})},
        {R::F0C00004Write8, Indexed(writes, {Element(0xF0C00004u, 64, 8, Layout().Words(0, 2))})},
        {R::F0C00024Write8, Indexed(writes, {Element(0xF0C00024u, 64, 8, point8At36)})},
        {R::F0C01000Floats, Indexed(reads, {floatPair})},
        {R::F0C01000Words, Indexed(writes, {Element(0xF0C01000u, 8, 8, Layout().Words(0, 2))})},
        {R::F0D00000Write64, Indexed(writes, {Element(0xF0D00000u, 64, 64, Layout().Words(0, 16))})},
        {R::F2100010Write76, Indexed(writes, {Element(0xF2100010u, 64, 76, Layout().Words(0, 19))})},
        {R::F0F00000Word, Indexed(reads, {Element(0xF0F00000u, 4, 4, OneWord())})},
        {R::F0F00100Word, Indexed(reads, {Element(0xF0F00100u, 4, 4, OneWord())})},
        {R::F0F00200Word, Indexed(reads, {Element(0xF0F00200u, 4, 4, OneWord())})},
        {R::F0F80000Float, Indexed(reads, {Element(0xF0F80000u, 4, 4, OneFloat())})},
        {R::F0F80100Float, Indexed(reads, {Element(0xF0F80100u, 4, 4, OneFloat())})},
        {R::F0E00000Float, Indexed(reads, {Element(0xF0E00000u, 4, 4, OneFloat())})},
        {R::F0E00100Float, Indexed(reads, {Element(0xF0E00100u, 4, 4, OneFloat())})},
        {R::F08C4000Read48,
         Indexed(reads, {Element(0xF08C4000u, 48, 48, Layout().Floats(0, 3).Words(12, 2).Words(28, 3))})},
        {R::F08C4000Write, Indexed(writes, {Element(0xF08C4000u, 48, 20, Layout().Floats(0, 3).Words(12, 2)),
                                            Element(0xF08C401Cu, 48, 12, Layout().Words(0, 3))})},
        {R::F1100000Write104, Indexed(writes, {Element(0xF1100000u, 128, 104, Layout().Words(0, 26))})},
        {R::F1540000Write116,
         Indexed(writes, {Element(0xF1540000u, 116, 116,
                                  Layout().Words(0, 3).Raw(12, 40).Raw(52, 40).Words(92, 5))})},
        {R::F1000000Read544, Fixed(reads, {Block(0xF1000000u, 544, Layout().Words(0, 136))})},
        {R::F0D80000Words, Fixed(readsAndWrites, {Block(0xF0D80000u, 8, Layout().Words(0, 2))})},
        {R::F0D80400Write16, Fixed(writes, {Block(0xF0D80400u, 16, Layout().Words(0, 4))})},

        {R::F1809000Word, ModuleChannel(reads, {Element(0xF1809000u, 4, 4, OneWord())})},
        {R::F180B000Word, ModuleChannel(reads, {Element(0xF180B000u, 4, 4, OneWord())})},
        {R::F1808000Channel, ModuleChannel(reads, {Element(0xF1808000u, 64, 20, Layout().Words(0, 5))})},
        {R::F0260000Channel, ModuleChannel(reads, {Element(0xF0260000u, 64, 16, Layout().Floats(0, 4))})},
        {R::F02A000CChannel, ModuleChannel(reads, {Element(0xF02A000Cu, 64, 4, OneFloat())})},
        {R::F01C0000Channel, ModuleChannel(reads, {Element(0xF01C0000u, 8, 4, OneFloat())})},
        {R::F01C0004Channel, ModuleChannel(reads, {Element(0xF01C0004u, 8, 4, OneFloat())})},

        {R::F0100000ModuleId, ModuleChannel(reads, {Element(0xF0100000u, 0xC0, 4, OneWord())})},
        {R::F0100000Read192, ModuleChannel(reads, {Element(0xF0100000u, 0xC0, 192, module192)})},
        {R::F010000CFloats, ModuleChannel(reads, {Element(0xF010000Cu, 0xC0, 8, Layout().Floats(0, 2))})},
        {R::F01000B8Floats,
         ModuleChannel(readsAndWrites, {Element(0xF01000B8u, 0xC0, 8, Layout().Floats(0, 2))})},
        {R::F0100004Word, ModuleChannel(writes, {Element(0xF0100004u, 0xC0, 4, OneWord())})},
        {R::F010000CFloat, ModuleChannel(writes, {Element(0xF010000Cu, 0xC0, 4, OneFloat())})},
        {R::F0100010Float, ModuleChannel(writes, {Element(0xF0100010u, 0xC0, 4, OneFloat())})},
        {R::F0100020Float, ModuleChannel(writes, {Element(0xF0100020u, 0xC0, 4, OneFloat())})},
        {R::F0100030Text, ModuleChannel(writes, {Element(0xF0100030u, 0xC0, 51, Layout().TextZ(0, 51))})},
        {R::F0100014Write8, ModuleChannel(writes, {Element(0xF0100014u, 0xC0, 8, Layout().Floats(0, 2))})},
        {R::F0100024Write8, ModuleChannel(writes, {Element(0xF0100024u, 0xC0, 8, point8At36)})},
        {R::F0100004WriteRecord,
         ModuleChannel(writes,
                       {Element(0xF0100004u, 0xC0, 24, point24), Element(0xF0100020u, 0xC0, 12, pointAt32),
                        Element(0xF0100030u, 0xC0, 50, Layout().Text(0, 50))})},
    };
    return table;
}

// Takes the most significant byte first: the bytes 0x12 0x34 with size 2 give 0x1234. Size is at
// most 4, the width of the result.
uint32_t GetBig(const uint8_t* at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | at[i];
    return value;
}

// Fills from the last byte backwards, so only the low size bytes of the value are stored: 0x12345
// in a 16-bit field goes out as 0x23 0x45.
void PutBig(uint8_t* at, int size, uint32_t value) {
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        at[i] = static_cast<uint8_t>(value);
}

NxMemMapValue Decode(const Field& field, const uint8_t* block) {
    // The block must hold the step's full length; ReadRecord sizes it so before the read.
    const uint8_t* at = block + field.offset;
    switch (field.kind) {
    case Kind::word:
    case Kind::half:
    case Kind::byte:
        return GetBig(at, field.size);
    case Kind::real:
        // The four bytes are first assembled as an integer and then reinterpreted, which makes the
        // result independent of the host's byte order.
        return std::bit_cast<float>(GetBig(at, 4));
    case Kind::raw:
        // The explicit size keeps zero bytes inside the data, unlike the text kinds below.
        return std::string(reinterpret_cast<const char*>(at), field.size);
    case Kind::text:
    case Kind::textZ:
        break;
    }
    // A text that fills its field has no zero; find then returns the end of the field and all size
    // bytes are taken, without reading past it.
    const auto* end = std::find(at, at + field.size, uint8_t{0});
    return std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(end - at));
}

// Whether the value fits the field: its type, and a text or raw bytes within the field's size.
bool Fits(const Field& field, const NxMemMapValue& value) {
    // WriteRecord calls this for every value before it sends anything. Encode relies on the
    // answer: std::get would throw on a wrong type, and a string that is too long would be copied
    // past its field.
    switch (field.kind) {
    case Kind::word:
    case Kind::half:
    case Kind::byte:
        return std::holds_alternative<uint32_t>(value);
    case Kind::real:
        return std::holds_alternative<float>(value);
    case Kind::raw:
        // Raw bytes have no padding rule, so the size must match exactly.
        return std::holds_alternative<std::string>(value) &&
               std::get<std::string>(value).size() == field.size;
    case Kind::text:
        // A text may use the whole field, in which case it is sent without a closing zero.
        return std::holds_alternative<std::string>(value) &&
               std::get<std::string>(value).size() <= field.size;
    case Kind::textZ:
        // Strictly less, to leave room for the zero: a field of 51 bytes takes at most 50
        // characters.
        return std::holds_alternative<std::string>(value) && std::get<std::string>(value).size() < field.size;
    }
    return false;
}

void Encode(const Field& field, const NxMemMapValue& value, uint8_t* block) {
    // Expects a value that passed Fits and a block already filled with zeros.
    uint8_t* at = block + field.offset;
    switch (field.kind) {
    case Kind::word:
    case Kind::half:
    case Kind::byte:
        PutBig(at, field.size, std::get<uint32_t>(value));
        return;
    case Kind::real:
        PutBig(at, 4, std::bit_cast<uint32_t>(std::get<float>(value)));
        return;
    case Kind::raw:
    case Kind::text:
    case Kind::textZ: {
        const std::string& bytes = std::get<std::string>(value);
        // Only the characters are copied. The padding of a text and the closing zero of a textZ
        // are the zeros already in the block.
        std::memcpy(at, bytes.data(), bytes.size());
        return;
    }
    }
}

// The element a record's index selects (-1 for an index outside its limits).
int64_t ElementOf(Index rule, int index, int subIndex) {
    switch (rule) {
    case Index::none:
        // Index and subIndex are not looked at here, so even negative ones are accepted for a
        // fixed record.
        return 0;
    case Index::element:
        return index < 0 ? -1 : index;
    case Index::moduleChannel:
        if (index < 0 || subIndex < 0 || subIndex >= kSubIndexCount)
            return -1;
        // Module 2, channel 5 is element 2 x 64 + 5 = 133; at a stride of 0xC0 from 0xF0100000 its
        // block starts at 0xF01063C0. The product is formed in 64 bits.
        return int64_t{kSubIndexCount} * (static_cast<uint32_t>(index) % kModuleModulo) + subIndex;
    }
    return -1;
}

// The number of values a record delivers on a read and must be given on a write, over all its
// steps.
size_t FieldCount(const RecordForm& form) {
    size_t count = 0;
    for (const Step& step : form.steps)
        count += step.layout.fields.size();
    return count;
}

// The address of each step of a record form for the element; false, before any transaction,
// when one of them would pass the top of the map.
bool StepAddresses(const RecordForm& form, int64_t element, std::vector<uint32_t>& addresses) {
    // All addresses are worked out before the first transaction, so a record whose later step lies
    // out of range is refused before its earlier steps are sent.
    addresses.clear();
    for (const Step& step : form.steps) {
        uint32_t address = 0;
        if (!NxMemMapElementAddress(step.address, step.stride, element, step.length, address))
            return false;
        addresses.push_back(address);
    }
    return true;
}

} // namespace

bool NxMemMapElementAddress(uint32_t base, uint64_t stride, int64_t element, uint64_t length,
                            uint32_t& address) {
    // ElementOf reports a bad index as -1, which ends here. Cast to unsigned, it would become a
    // huge element number instead.
    if (element < 0)
        return false;
    // Strides and lengths are small and elements below 2^32, so the sum cannot overflow 64 bits.
    const uint64_t first = base + stride * static_cast<uint64_t>(element);
    // Compares the address of the block's last byte, so a block may end exactly at the top: 16
    // bytes at 0xFFFFFFF0 pass, 17 do not. A length of 0 counts as 1; otherwise a first address of
    // 0x100000000 would pass and be cut to 0 by the cast below. On false, address is left as it
    // was.
    if (first + std::max<uint64_t>(length, 1) - 1 > 0xFFFFFFFFu)
        return false;
    address = static_cast<uint32_t>(first);
    return true;
}

int NxMemMapClient::ReadRecord(NxMemMapRecord record, std::vector<NxMemMapValue>& values, int index,
                               int subIndex) {
    const RecordForm& form = RecordTable().at(record);
    // The direction is checked before the index, so a write-only record gives -11 here even when
    // the index is bad too.
    if (!(form.access & reads))
        return NxMemMapResult::BadCount;
    std::vector<uint32_t> addresses;
    if (!StepAddresses(form, ElementOf(form.index, index, subIndex), addresses))
        return NxMemMapResult::BadIndex;
    // Values are gathered here and moved to the caller only after the last step succeeds, so a
    // failure in a later step leaves the caller's vector untouched.
    std::vector<NxMemMapValue> read;
    read.reserve(FieldCount(form));
    std::vector<uint8_t> block;
    for (size_t i = 0; i < form.steps.size(); ++i) {
        const Step& step = form.steps[i];
        // Resized for each step, since the steps of one record may differ in length.
        block.assign(step.length, 0);
        const int result = ReadBlock(addresses[i], step.length, block.data());
        if (result != NxMemMapResult::Success)
            return result;
        for (const Field& field : step.layout.fields)
            read.push_back(Decode(field, block.data()));
    }
    // Replaces whatever the caller's vector held; nothing is appended.
    values = std::move(read);
    return NxMemMapResult::Success;
}

int NxMemMapClient::WriteRecord(NxMemMapRecord record, const std::vector<NxMemMapValue>& values, int index,
                                int subIndex) {
    const RecordForm& form = RecordTable().at(record);
    // The count has to be settled first, because the loops below take values[next++] without a
    // bounds check.
    if (!(form.access & writes) || values.size() != FieldCount(form))
        return NxMemMapResult::BadCount;
    std::vector<uint32_t> addresses;
    if (!StepAddresses(form, ElementOf(form.index, index, subIndex), addresses))
        return NxMemMapResult::BadIndex;
    // A separate pass over all values, so that a misfit in the last step is found before the first
    // step is written.
    size_t next = 0;
    for (const Step& step : form.steps)
        for (const Field& field : step.layout.fields)
            if (!Fits(field, values[next++]))
                return NxMemMapResult::BadCount;

    // Starts again at the first value; this pass walks the steps and fields in the same order as
    // the check above.
    next = 0;
    std::vector<uint8_t> block;
    for (size_t i = 0; i < form.steps.size(); ++i) {
        const Step& step = form.steps[i];
        uint16_t length = step.length;
        // The zeros fill the gaps between fields as well as the text padding. F1540000Write116,
        // for example, has fields up to byte 111 and sends bytes 112 to 115 as zero.
        block.assign(length, 0);
        for (const Field& field : step.layout.fields) {
            const NxMemMapValue& value = values[next++];
            // Shortens the block to end just after the text's zero: "AB" at offset 0 sends 3 bytes
            // of the 51. A textZ must therefore be the last field of its step, or the fields after
            // it would be cut off. The address check used the full length, so the shorter write
            // stays within range.
            if (field.kind == Kind::textZ)
                length = static_cast<uint16_t>(field.offset + std::get<std::string>(value).size() + 1);
            Encode(field, value, block.data());
        }
        // A text written with its zero goes only as far as the zero; an empty one not at all.
        if (length == 1 && step.layout.fields.size() == 1 && step.layout.fields[0].kind == Kind::textZ)
            continue;
        // Blocks written by earlier steps stay in the unit when a later one fails; there is no
        // rollback.
        const int result = WriteBlock(addresses[i], length, block.data());
        if (result != NxMemMapResult::Success)
            return result;
    }
    return NxMemMapResult::Success;
}

int NxMemMapClient::WriteF03FFFDCText(int index, const std::string& dottedAddress) {
    int32_t parts[4] = {};
    char rest[2] = {};
    // The fifth conversion catches any character after the fourth number. A match there makes the
    // count 5, so only text that ends with the fourth number is accepted.
    if (NxScan(dottedAddress, "%d.%d.%d.%d%1s", &parts[0], &parts[1], &parts[2], &parts[3], rest) != 4)
        return NxMemMapResult::BadCount;
    uint32_t word = 0;
    for (int32_t part : parts) {
        // The parts are signed so that a negative number is caught here instead of wrapping to a
        // large one.
        if (part < 0 || part > 255)
            return NxMemMapResult::BadCount;
        // Shifts the earlier parts up by a byte each time: 1, 2, 3, 4 becomes 0x01020304.
        word = (word << 8) | static_cast<uint32_t>(part);
    }
    return WriteRecord(NxMemMapRecord::F03FFFDCWord, {word}, index);
}

int NxMemMapClient::WriteF0500000MaskPairs(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each bit set in c goes into exactly one word, the first if a has it and the third if not;
    // bits of a outside c are dropped. With a = 3 and c = 5 the first word is 1 and the third is
    // 4. The pair b and d fills the second and fourth words alike.
    return WriteRecord(NxMemMapRecord::F0500000Masks, {a & c, b & d, c & ~a, d & ~b});
}

int NxMemMapClient::WriteOneByFlag(uint32_t address, int index, int flag) {
    uint32_t at = 0;
    // The offset is added to the base before the element is applied: index 2 with flag 0 from
    // 0xF0900000 gives 0xF0900084. Any flag other than 0 counts as set.
    if (!NxMemMapElementAddress(address + (flag == 0 ? 4 : 0), 64, index, 4, at))
        return NxMemMapResult::BadIndex;
    return WriteQuadlet(at, 1);
}

int NxMemMapClient::WriteF0900000One(int index, int flag) {
    return WriteOneByFlag(0xF0900000u, index, flag);
}

int NxMemMapClient::WriteF0900008One(int index, int flag) {
    return WriteOneByFlag(0xF0900008u, index, flag);
}

// Bits 32 to 63 live in the mask's first word, bits 0 to 31 in its second; a clearing word is
// laid out alike.
int NxMemMapClient::ReadMaskBit(uint32_t maskAddress, uint32_t clearAddress, int index, int bit, bool& set) {
    uint32_t maskAt = 0;
    uint32_t clearAt = 0;
    // Both addresses are checked before the read, so a bad clear address cannot surface after a
    // transaction has run. A clearAddress of 0 means read only. The clearing words have a stride
    // of 32, the masks one of 64: for index 1, bit 37, ReadF1808008BitAndClear reads at 0xF1808048
    // and clears at 0xF180A020.
    if (bit < 0 || bit >= 64 || !NxMemMapElementAddress(maskAddress, 64, index, 8, maskAt) ||
        (clearAddress != 0 &&
         !NxMemMapElementAddress(clearAddress + (bit < 32 ? 4 : 0), 32, index, 4, clearAt)))
        return NxMemMapResult::BadIndex;
    uint32_t words[2] = {};
    int result = ReadTwoQuadlets(maskAt, words);
    if (result != NxMemMapResult::Success)
        return result;
    // The first word becomes the high half, so bit numbers 0 to 63 can be used directly as a
    // shift: bit 37 is bit 5 of words[0].
    const uint64_t mask = (uint64_t{words[0]} << 32) | words[1];
    const bool isSet = (mask >> bit) & 1;
    if (clearAddress != 0) {
        // Written whether or not the bit was found set, and after the read, so the result shows
        // the state before the clear. Bit 37 writes 0x20.
        result = WriteQuadlet(clearAt, uint32_t{1} << (bit % 32));
        if (result != NxMemMapResult::Success)
            return result;
    }
    // Delivered last: when the clearing write fails, the caller gets its error code and set keeps
    // its old value, even though the mask was read.
    set = isSet;
    return NxMemMapResult::Success;
}

int NxMemMapClient::ReadF1808000Bit(int index, int bit, bool& set) {
    // The 0 in place of a clear address makes this a plain read with no write after it.
    return ReadMaskBit(0xF1808000u, 0, index, bit, set);
}

int NxMemMapClient::ReadF1808008BitAndClear(int index, int bit, bool& set) {
    return ReadMaskBit(0xF1808008u, 0xF180A000u, index, bit, set);
}

int NxMemMapClient::ReadF1808010BitAndClear(int index, int bit, bool& set) {
    return ReadMaskBit(0xF1808010u, 0xF180A008u, index, bit, set);
}

int NxMemMapClient::WriteF180C000Bit(int index, int bit, bool flagSet) {
    const uint32_t base = (flagSet ? 0xF180C000u : 0xF180C008u) + (bit < 32 ? 4 : 0);
    uint32_t at = 0;
    // The range check also guards the shift below, whose count would be negative for a negative
    // bit. The base computed above is not used before this check.
    if (bit < 0 || bit >= 64 || !NxMemMapElementAddress(base, 64, index, 4, at))
        return NxMemMapResult::BadIndex;
    // With index 1, bit 40 and flagSet false, the address is 0xF180C048 and the word 1 << 8 =
    // 0x100. The other bits of the word are sent as 0, without reading the word first.
    return WriteQuadlet(at, uint32_t{1} << (bit % 32));
}
