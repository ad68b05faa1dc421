// The memory-map records against the fake I/O unit: what each record form moves (addresses and
// lengths), the fields a read delivers from the bytes the unit holds and the bytes a write
// leaves there, the limits of indices and values, and a record whose later step fails.

#include "MemMapClientFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>

namespace io_test {
namespace {

using Fault = NxFakeIoUnit::Fault;
using R = NxMemMapRecord;
using Bytes = std::vector<uint8_t>;
using Values = std::vector<NxMemMapValue>;

// Big-endian bytes of words, floats and raw text, in order.
struct Be {
    Bytes bytes;
    // Appends the word from its highest byte down, as the shift runs 24, 16, 8, 0: W(0x01020304)
    // gives 01 02 03 04 whatever the byte order of the host. Returning *this lets a row describe a
    // block of memory as one chain.
    Be& W(uint32_t word) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        return *this;
    }
    // Keeps the float's bit pattern instead of converting its value, so F(1.0f) appends 3F 80 00
    // 00.
    Be& F(float value) { return W(std::bit_cast<uint32_t>(value)); }
    Be& H(uint16_t half) {
        bytes.push_back(static_cast<uint8_t>(half >> 8));
        bytes.push_back(static_cast<uint8_t>(half));
        return *this;
    }
    Be& B(uint8_t byte) {
        bytes.push_back(byte);
        return *this;
    }
    // Adds the characters alone; a row that expects a closing zero or padding appends it with B(0)
    // or Zeros().
    Be& S(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Be& Zeros(size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // Lets a finished chain stand where a Held needs its bytes. A comparison still needs an
    // explicit Bytes(...), because the vector's operator== is a template and does not apply this
    // conversion.
    operator Bytes() const { return bytes; }
};

using MemMapRecordTest = ConnectedMemMapTest;

struct Held {
    uint32_t address;
    Bytes bytes;
};

struct ReadRow {
    const char* name;
    R record;
    // Some records take this modulo 0x1000000 before computing the address, so 0x1000001 reaches
    // element 1.
    int index;
    int subIndex;
    std::vector<Held> held;
    Transactions moved;
    Values delivered;
};

TEST_F(MemMapRecordTest, ReadsDeliverTheirFieldsBigEndian) {
    const std::string raw32(32, '\x5A');
    // Several words hold their own byte offset, so a shifted field shows at once: in the 124-byte
    // record, 52 stands at byte 52. Entry 2 starts at 0xF03A8000 + 16 x 2 = 0xF03A8020, and
    // channel 1 of module 2 at 0xF0100000 + 0x3000 x 2 + 0xC0 = 0xF01060C0. Bytes between the
    // fields are read but not delivered, such as the 0xEE at byte 11 of entry 2.
    const ReadRow rows[] = {
        {"status words at 0, 24, 28",
         R::F0300000Read32,
         0,
         0,
         {{0xF0300000u, Be().W(0x11111111u)}, {0xF0300018u, Be().W(0x24u).W(0x28u)}},
         {{0xF0300000u, 32}},
         {0x11111111u, 0x24u, 0x28u}},
        {"status with its extended bytes",
         R::F0300000Read44Extended,
         0,
         0,
         {{0xF0300020u, Be().W(0x107u).B(0xA1).B(0xB2).H(0xC3D4).W(0xDEADBEEFu)},
          {0xF0300080u, Be().S(raw32)}},
         {{0xF0300000u, 44}, {0xF0300080u, 32}},
         {0x107u, 0xA1u, 0xB2u, 0xC3D4u, 0xDEADBEEFu, raw32}},
        {"status of 124 bytes",
         R::F0300000Read124,
         0,
         0,
         {{0xF030002Eu, Be().H(1).H(2).H(3).W(52).W(56).W(60)},
          {0xF0300058u, Be().W(88)},
          {0xF0300064u, Be().W(100).W(104).W(108).W(112).W(116).W(120)}},
         {{0xF0300000u, 124}},
         {1u, 2u, 3u, 52u, 56u, 60u, 88u, 100u, 104u, 108u, 112u, 116u, 120u}},
        {"unit text stops at its zero",
         R::F0350000Text,
         0,
         0,
         {{0xF0350000u, Be().S("IO-7").B(0).S("junk")}},
         {{0xF0350000u, 23}},
         {std::string("IO-7")}},
        {"unit text of 23 characters has no zero",
         R::F0350000Text,
         0,
         0,
         {{0xF0350000u, Be().S("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}},
         {{0xF0350000u, 23}},
         {std::string("ABCDEFGHIJKLMNOPQRSTUVW")}},
        {"entry 2 with its word at 0xF03A8200",
         R::F03A8000Read,
         2,
         0,
         {{0xF03A8020u, Be().W(7).W(8).B(9).B(10).B(11).B(0xEE).B(12)}, {0xF03A8220u, Be().S("wxyz")}},
         {{0xF03A8020u, 16}, {0xF03A8220u, 4}},
         {7u, 8u, 9u, 10u, 11u, 12u, std::string("wxyz")}},
        {"point record 3 with its float pair",
         R::F0C00000Read64WithPair,
         3,
         0,
         {{0xF0C000C0u, Be().W(1).W(2).W(3).F(1.5f).F(2.5f).F(3.5f).F(4.5f).Zeros(4).F(5.5f).F(6.5f).W(40).S(
                            "0123456789abcdef")},
          {0xF0C01018u, Be().F(-1.0f).F(-2.0f)}},
         {{0xF0C000C0u, 64}, {0xF0C01018u, 8}},
         {1u, 2u, 3u, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 40u, std::string("0123456789abcdef"), -1.0f,
          -2.0f}},
        {"record of 48 bytes at element 1",
         R::F08C4000Read48,
         1,
         0,
         {{0xF08C4030u, Be().F(0.25f).F(0.5f).F(0.75f).W(12).W(16).Zeros(8).W(28).W(32).W(36)}},
         {{0xF08C4030u, 48}},
         {0.25f, 0.5f, 0.75f, 12u, 16u, 28u, 32u, 36u}},
        {"float at 0xF0E00100 + 4i",
         R::F0E00100Float,
         5,
         0,
         {{0xF0E00114u, Be().F(9.75f)}},
         {{0xF0E00114u, 4}},
         {9.75f}},
        {"bit word: element taken modulo 0x1000000, last bit",
         R::F1809000Word,
         0x1000001,
         63,
         {{0xF1809000u + 256 + 4 * 63, Be().W(0xCAFEu)}},
         {{0xF1809000u + 256 + 4 * 63, 4}},
         {0xCAFEu}},
        {"channel words: module taken modulo 0x1000000, last channel",
         R::F1808000Channel,
         0x1000002,
         63,
         {{0xF1808000u + 64 * (64 * 2 + 63), Be().W(1).W(2).W(3).W(4).W(5)}},
         {{0xF1808000u + 64 * (64 * 2 + 63), 20}},
         {1u, 2u, 3u, 4u, 5u}},
        {"channel float at 0xF01C0004 + 8 x (64m + c)",
         R::F01C0004Channel,
         1,
         2,
         {{0xF01C0004u + 8 * 66, Be().F(3.25f)}},
         {{0xF01C0004u + 8 * 66, 4}},
         {3.25f}},
        {"module id of module 15 (modulo 0x1000000)",
         R::F0100000ModuleId,
         0x100000F,
         0,
         {{0xF0100000u + 0x3000 * 15, Be().W(0x6000002Au)}},
         {{0xF0100000u + 0x3000 * 15, 4}},
         {0x6000002Au}},
        {"channel record of 192 bytes with its text",
         R::F0100000Read192,
         2,
         1,
         {{0xF0100000u + 0x6000 + 0xC0, Be().W(0x11)
                                            .W(0x22)
                                            .W(0x33)
                                            .F(1)
                                            .F(2)
                                            .F(3)
                                            .F(4)
                                            .Zeros(4)
                                            .F(5)
                                            .F(6)
                                            .W(0x44)
                                            .Zeros(4)
                                            .S("Tank level")
                                            .B(0)}},
         {{0xF01060C0u, 192}},
         {0x11u, 0x22u, 0x33u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0x44u, std::string("Tank level")}},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one unit that is not reset, so each row lays down the bytes it depends
        // on. The 26 letters, for instance, cover the zero that followed "IO-7" at the same
        // address.
        for (const Held& held : row.held)
            unit.SetBytes(held.address, held.bytes);
        Values delivered;
        EXPECT_EQ(client.ReadRecord(row.record, delivered, row.index, row.subIndex), 1);
        // A row lists only its own transfers, so this relies on Moved() starting afresh after a
        // call. Skipping the check in one row would upset the next.
        EXPECT_EQ(Moved(), row.moved);
        EXPECT_EQ(delivered, row.delivered);
    }

    // 256 floats take 1024 bytes, which move as four reads of 256. The float set here is the last
    // of the fourth block, so it must arrive at index 3 x 64 + 63 = 255.
    Values floats;
    unit.SetBytes(0xF0600300u + 4 * 63, Be().F(8.0f));
    ASSERT_EQ(client.ReadRecord(R::F0600000Floats, floats), 1);
    EXPECT_EQ(Moved(),
              (Transactions{{0xF0600000u, 256}, {0xF0600100u, 256}, {0xF0600200u, 256}, {0xF0600300u, 256}}));
    ASSERT_EQ(floats.size(), 256u);
    EXPECT_EQ(floats[255], NxMemMapValue(8.0f));
}

struct WriteRow {
    const char* name;
    R record;
    int index;
    int subIndex;
    Values values;
    // Empty when the call must succeed without sending anything, as for an empty channel text.
    Transactions moved;
    std::vector<Held> left; // what the unit holds afterwards
};

// The text form sends the characters and one zero, 51 bytes for 50 characters. The channel record
// form pads its text to 50 bytes instead, so "Pump" is followed by 46 zeros.
TEST_F(MemMapRecordTest, WritesLayTheirFieldsOutBigEndian) {
    const std::string raw40a(40, 'a');
    const std::string raw40b(40, 'b');
    // Entry 1 is written from 0xF03A8004 + 16 = 0xF03A8014, with a zero sent at block byte 7,
    // which no value fills. Where a record moves in several blocks, the words between them are not
    // sent: the point record skips those at 28 and 44, so its Zeros(4) is memory the unit held
    // already. In the 116-byte record the last zeros are sent: 12 + 80 + 20 + 4 = 116.
    const WriteRow rows[] = {
        {"six configuration words",
         R::F03FFFC4Words,
         0,
         0,
         {1u, 2u, 3u, 4u, 5u, 6u},
         {{0xF03FFFC4u, 24}},
         {{0xF03FFFC4u, Be().W(1).W(2).W(3).W(4).W(5).W(6)}}},
        {"unit text padded to 23 bytes",
         R::F0350000Text,
         0,
         0,
         {std::string("IO-7")},
         {{0xF0350000u, 23}},
         {{0xF0350000u, Be().S("IO-7").Zeros(19)}}},
        {"entry 1: bytes for offsets 8, 9, 10, 12 at block bytes 4-6 and 8",
         R::F03A8004Write,
         1,
         0,
         {0x01020304u, 8u, 9u, 10u, 12u, std::string("WXYZ")},
         {{0xF03A8014u, 9}, {0xF03A8210u, 4}},
         {{0xF03A8014u, Be().W(0x01020304u).B(8).B(9).B(10).B(0).B(12)}, {0xF03A8210u, Be().S("WXYZ")}}},
        {"point record with its float pair",
         R::F0C00004WriteWithPair,
         2,
         0,
         {4u, 8u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 40u, std::string("0123456789abcdef"), 7.0f, 8.0f},
         {{0xF0C00084u, 24}, {0xF0C000A0u, 12}, {0xF0C000B0u, 16}, {0xF0C01010u, 8}},
         {{0xF0C00084u, Be().W(4).W(8).F(1).F(2).F(3).F(4)},
          {0xF0C000A0u, Be().F(5).F(6).W(40).Zeros(4).S("0123456789abcdef")},
          {0xF0C01010u, Be().F(7).F(8)}}},
        {"record of 116 bytes at element 1",
         R::F1540000Write116,
         1,
         0,
         {1u, 2u, 3u, raw40a, raw40b, 4u, 5u, 6u, 7u, 8u},
         {{0xF1540074u, 116}},
         {{0xF1540074u, Be().W(1).W(2).W(3).S(raw40a).S(raw40b).W(4).W(5).W(6).W(7).W(8).Zeros(4)}}},
        {"channel text with its zero",
         R::F0100030Text,
         1,
         0,
         {std::string("AB")},
         {{0xF0103030u, 3}},
         {{0xF0103030u, Be().S("AB").B(0)}}},
        {"channel text of 50 characters",
         R::F0100030Text,
         0,
         3,
         {std::string(50, 'x')},
         {{0xF0100270u, 51}},
         {{0xF0100270u, Be().S(std::string(50, 'x')).B(0)}}},
        {"empty channel text is not written", R::F0100030Text, 0, 0, {std::string()}, {}, {}},
        {"channel record form: 24 at 4, 12 at 32, 50 at 48",
         R::F0100004WriteRecord,
         0x1000001,
         0,
         {4u, 8u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 40u, std::string("Pump")},
         {{0xF0103004u, 24}, {0xF0103020u, 12}, {0xF0103030u, 50}},
         {{0xF0103004u, Be().W(4).W(8).F(1).F(2).F(3).F(4)},
          {0xF0103020u, Be().F(5).F(6).W(40).Zeros(4).S("Pump").Zeros(46)}}},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(client.WriteRecord(row.record, row.values, row.index, row.subIndex), 1);
        EXPECT_EQ(Moved(), row.moved);
        // Looks straight into the unit's memory instead of reading back through the client, so a
        // layout error shared by the client's reads and writes cannot cancel out.
        for (const Held& left : row.left)
            EXPECT_EQ(unit.GetBytes(left.address, left.bytes.size()), left.bytes);
    }
}

TEST_F(MemMapRecordTest, ComputedWritesAndMaskBits) {
    // The index steps by 4 bytes, 0xF03FFFDC + 4 x 2 = 0xF03FFFE4, and the dotted numbers become
    // the bytes 0A 01 02 FE.
    ASSERT_EQ(client.WriteF03FFFDCText(2, "10.1.2.254"), 1);
    EXPECT_EQ(unit.GetQuadlet(0xF03FFFE4u), 0x0A0102FEu);
    // None of the four expected words equals an argument, so passing the masks straight through
    // would fail.
    ASSERT_EQ(client.WriteF0500000MaskPairs(0xFF00u, 0x0F0Fu, 0x0FF0u, 0x00FFu), 1);
    EXPECT_EQ(unit.GetBytes(0xF0500000u, 16), Bytes(Be().W(0x0F00u).W(0x000Fu).W(0x00F0u).W(0x00F0u)));
    unit.ClearRequests();
    // The flag picks the address. Element 1 adds 0x40 and flag 0 adds 4 more, so 0xF0900008
    // becomes 0xF090004C, and the word written there is still 1.
    ASSERT_EQ(client.WriteF0900000One(1, /*flag=*/1), 1);
    ASSERT_EQ(client.WriteF0900008One(1, /*flag=*/0), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF0900040u, 4}, {0xF090004Cu, 4}}));
    EXPECT_EQ(unit.GetQuadlet(0xF090004Cu), 1u);

    // Bits 32 to 63 in the first word, 0 to 31 in the second.
    unit.SetBytes(0xF1808048u, Be().W(0x80000000u).W(0x00000001u));
    // Both words come in one 8-byte read; then a word holding just the wanted bit goes to the
    // matching half of the clearing pair at 0xF180A020. Bit 63 becomes 1 << (63 - 32) = 0x80000000
    // in the first word, bit 0 becomes 1 in the second. The clearing write is sent even when the
    // bit was found clear.
    struct BitRow {
        const char* name;
        int bit;
        bool set;
        Transactions moved;
        uint32_t clearAddress;
        uint32_t clearWord;
    };
    const BitRow rows[] = {
        {"bit 0 from the second word", 0, true, {{0xF1808048u, 8}, {0xF180A024u, 4}}, 0xF180A024u, 1u},
        {"bit 63 from the first word",
         63,
         true,
         {{0xF1808048u, 8}, {0xF180A020u, 4}},
         0xF180A020u,
         0x80000000u},
        {"bit 32 clear", 32, false, {{0xF1808048u, 8}, {0xF180A020u, 4}}, 0xF180A020u, 1u},
    };
    for (const BitRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected answer, so a call that leaves it alone fails the
        // row.
        bool set = !row.set;
        ASSERT_EQ(client.ReadF1808008BitAndClear(1, row.bit, set), 1);
        EXPECT_EQ(set, row.set);
        EXPECT_EQ(Moved(), row.moved);
        EXPECT_EQ(unit.GetQuadlet(row.clearAddress), row.clearWord);
    }
    bool set = false;
    // This form only reads, so no clearing write may follow the 8 bytes.
    ASSERT_EQ(client.ReadF1808000Bit(1, 31, set), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF1808040u, 8}}));
    ASSERT_EQ(client.ReadF1808010BitAndClear(0, 40, set), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF1808010u, 8}, {0xF180A008u, 4}}));
    // Element 2 starts at 0xF180C000 + 0x40 x 2 = 0xF180C080. A false flag adds 8, and a bit below
    // 32 adds 4. Bit 33 with false therefore writes 1 << 1 = 2 at 0xF180C088, and bit 5 with true
    // writes 1 << 5 = 32 at 0xF180C084.
    ASSERT_EQ(client.WriteF180C000Bit(2, 33, /*flagSet=*/false), 1);
    ASSERT_EQ(client.WriteF180C000Bit(2, 5, /*flagSet=*/true), 1);
    EXPECT_EQ(Moved(), (Transactions{{0xF180C088u, 4}, {0xF180C084u, 4}}));
    EXPECT_EQ(unit.GetQuadlet(0xF180C088u), 2u);
    EXPECT_EQ(unit.GetQuadlet(0xF180C084u), 32u);
}

TEST_F(MemMapRecordTest, LimitsAreCheckedBeforeAnyTransaction) {
    // Both outputs start with recognisable contents, because a refused call must leave them as
    // they were.
    Values values = {std::string("kept")};
    bool set = true;
    struct Row {
        const char* name;
        int result;
        int expected;
    };
    // The calls run while this table is built; the loop below only compares the stored results.
    // -12 refuses an index, -11 a value, a text or a record form. Element 0x4000000 is the sharp
    // case for a step of 64 bytes: the product is exactly 2^32, so 32-bit arithmetic would give 0
    // and reach element 0. Module 0xFFFFFF lies below the modulus, so it is not reduced and its
    // address passes the top.
    const Row rows[] = {
        {"negative element", client.ReadRecord(R::F0800000Read20, values, -1), -12},
        {"channel 64", client.ReadRecord(R::F0100000Read192, values, 0, 64), -12},
        {"negative channel", client.WriteRecord(R::F0100004Word, {1u}, 0, -1), -12},
        {"bit 64", client.ReadF1808000Bit(0, 64, set), -12},
        {"negative bit to set", client.WriteF180C000Bit(0, -1, true), -12},
        {"negative element by flag", client.WriteF0900000One(-1, 0), -12},
        {"negative module", client.WriteRecord(R::F0100004Word, {1u}, -1, 0), -12},
        {"negative module of a bit word", client.ReadRecord(R::F1809000Word, values, -1, 0), -12},
        // 0xF0C00004 + 64 x 66969600 would wrap to 0xF0380004, the unit's command area.
        {"element past the top of the map",
         client.WriteRecord(R::F0C00004Write24, {1u, 2u, 1.0f, 2.0f, 3.0f, 4.0f}, 66969600), -12},
        {"module past the top of the map", client.ReadRecord(R::F0100000ModuleId, values, 0xFFFFFF, 63), -12},
        {"element by flag past the top of the map", client.WriteF0900000One(0x4000000, 0), -12},
        {"mask bit past the top of the map", client.ReadF1808000Bit(0x4000000, 0, set), -12},
        {"bit to set past the top of the map", client.WriteF180C000Bit(0x4000000, 0, true), -12},
        {"one value too few", client.WriteRecord(R::F03FFFC4Words, {1u, 2u, 3u, 4u, 5u}), -11},
        {"a float for a word", client.WriteRecord(R::F0380000Word, {1.0f}), -11},
        {"channel text of 51 characters", client.WriteRecord(R::F0100030Text, {std::string(51, 'x')}), -11},
        {"unit text of 24 characters", client.WriteRecord(R::F0350000Text, {std::string(24, 'x')}), -11},
        {"raw bytes of another length",
         client.WriteRecord(R::F03A8004Write, {1u, 2u, 3u, 4u, 5u, std::string("abc")}), -11},
        {"read of a write-only record", client.ReadRecord(R::F0D80400Write16, values), -11},
        {"write of a read-only record", client.WriteRecord(R::F0300004Word, {1u}), -11},
        {"three dotted numbers", client.WriteF03FFFDCText(0, "10.1.2"), -11},
        {"dotted number above 255", client.WriteF03FFFDCText(0, "10.1.2.256"), -11},
        {"dotted text with more after it", client.WriteF03FFFDCText(0, "10.1.2.3x"), -11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, row.expected);
    }
    EXPECT_TRUE(Moved().empty());
    EXPECT_EQ(values, Values{std::string("kept")});
    EXPECT_TRUE(set);
}

// The map ends at 0xFFFFFFFF: the last whole element below it is reached, the next one is not.
TEST_F(MemMapRecordTest, TheLastElementBelowTheTopOfTheMapIsReached) {
    // This is 63176703, whose word fills the bytes 0xFFFFFFFC to 0xFFFFFFFF. One element more
    // would begin at 2^32, which wraps to 0 in a 32-bit address.
    constexpr int kLast = (0xFFFFFFFCu - 0xF0F00000u) / 4;
    unit.SetQuadlet(0xFFFFFFFCu, 7);
    Values values;
    ASSERT_EQ(client.ReadRecord(R::F0F00000Word, values, kLast), 1);
    EXPECT_EQ(values, Values{7u});
    EXPECT_EQ(Moved(), (Transactions{{0xFFFFFFFCu, 4}}));
    EXPECT_EQ(client.ReadRecord(R::F0F00000Word, values, kLast + 1), -12);
    EXPECT_TRUE(Moved().empty());
}

TEST_F(MemMapRecordTest, RecordStopsAtItsFirstFailingStep) {
    unit.SetQuadlet(0xF0300020u, 0x101);
    Values values = {std::string("kept")};
    // Lets one transaction pass and fails the second with response code 7, which comes back as
    // 0xE000 + 7. Moved() lists the failed transfer too.
    unit.AddFaultAfter(1, Fault::responseCode, 7);
    EXPECT_EQ(client.ReadRecord(R::F0300000Read44Extended, values), 0xE007);
    EXPECT_EQ(Moved(), (Transactions{{0xF0300000u, 44}, {0xF0300080u, 32}}));
    // The first 44 bytes did arrive, yet nothing is delivered: the values are handed over only
    // when the whole record has been read.
    EXPECT_EQ(values, Values{std::string("kept")});

    const Values point = {4u, 8u, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 40u, std::string(16, 'r'), 7.0f, 8.0f};
    // The 24-byte block goes out, the 12-byte one fails, and the text and the float pair are not
    // sent. A failed write can therefore leave a record partly changed.
    unit.AddFaultAfter(1, Fault::responseCode, 3);
    EXPECT_EQ(client.WriteRecord(R::F0C00004WriteWithPair, point), 0xE003);
    EXPECT_EQ(Moved(), (Transactions{{0xF0C00004u, 24}, {0xF0C00020u, 12}}));

    // A bit whose clearing write fails is not delivered.
    bool set = false;
    // This word holds bits 0 to 31 of element 0, with bit 0 set. A delivered bit would turn `set`
    // to true, so the final false shows that the answer was held back.
    unit.SetQuadlet(0xF180800Cu, 1);
    unit.AddFaultAfter(1, Fault::responseCode, 5);
    EXPECT_EQ(client.ReadF1808008BitAndClear(0, 0, set), 0xE005);
    EXPECT_FALSE(set);
}

} // namespace
} // namespace io_test
