/*
 * Tests a type mask of five 32-bit words, used as a set of bits. Operators and set queries combine
 * the words directly, while SetWord also refuses bits that a given word does not allow. Further
 * tests turn the fourth word into a type keyword and check how masks are archived, where older
 * schemas lack the fifth word.
 */
#include "core/NxTypeMask.h"
#include "NxGoldenBytes.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

namespace {

NxTypeMask W3(uint32_t v) {
    return NxTypeMask(0, 0, 0, v, 0);
}

} // namespace

TEST(NxTypeMask, OperatorsWorkWordByWord) {
    const NxTypeMask a(0x1, 0x2, 0x4, 0x8, 0x1);
    const NxTypeMask b(0x3, 0x2, 0x0, 0xC, 0x3);
    EXPECT_EQ(a & b, NxTypeMask(0x1, 0x2, 0x0, 0x8, 0x1));
    EXPECT_EQ(a | b, NxTypeMask(0x3, 0x2, 0x4, 0xC, 0x3));
    EXPECT_EQ(a ^ b, NxTypeMask(0x2, 0x0, 0x4, 0x4, 0x2));
    NxTypeMask c = a;
    c &= b;
    EXPECT_EQ(c, a & b);
    c = a;
    c |= b;
    EXPECT_EQ(c, a | b);

    EXPECT_FALSE((NxTypeMask() & a).IsNonEmpty());
    EXPECT_FALSE(NxTypeMask().IsNonEmpty());
    EXPECT_TRUE(NxTypeMask(0, 0, 0, 0, 1).IsNonEmpty());
    EXPECT_NE(NxTypeMask(1, 0, 0, 0, 1), NxTypeMask(1, 0, 0, 0, 2)) << "masks differing only in w4";

    NxTypeMask inverted;
    // Inverts in place and returns the object itself; it also sets bits that SetWord refuses, such
    // as bit 3 of word 4.
    EXPECT_EQ(&inverted.Invert(), &inverted);
    EXPECT_EQ(inverted, NxTypeMask(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));

    EXPECT_TRUE(W3(0x6038).Intersects(W3(0x8)));
    EXPECT_FALSE(W3(0x6038).Intersects(W3(0x40)));
    // Contains needs all the bits, where Intersects needs one: 0x2008 lies within 0x6038, but of
    // 0x48 the bit 0x40 is missing.
    EXPECT_TRUE(W3(0x6038).Contains(W3(0x2008)));
    EXPECT_FALSE(W3(0x6038).Contains(W3(0x48)));
}

// The limits differ by word: word 4 takes 7 but refuses 8. Indexes 5 and -1 are refused even with
// the value 0.
TEST(NxTypeMask, SetWordAcceptsOnlyValidBits) {
    const struct {
        int index;
        uint32_t value;
        int result;
    } cases[] = {
        {0, 0xF00F03FF, 1}, {0, 0x00000400, 0}, {1, 0x300077FF, 1}, {1, 0x00008000, 0}, {2, 0xFFFF733F, 1},
        {2, 0x00000040, 0}, {3, 0x8005FF7F, 1}, {3, 0x00000080, 0}, {3, 0x00020000, 0}, {3, 0x40000000, 0},
        {4, 7, 1},          {4, 8, 0},          {5, 0, 0},          {-1, 0, 0},
    };
    for (const auto& c : cases) {
        NxTypeMask mask(1, 1, 1, 1, 1);
        const NxTypeMask before = mask;
        EXPECT_EQ(mask.SetWord(c.index, c.value), c.result) << c.index << " " << std::hex << c.value;
        if (c.result)
            EXPECT_EQ(mask.GetWord(c.index), c.value);
        else
            EXPECT_EQ(mask, before) << "a refused value changes nothing";
    }
    EXPECT_EQ(NxTypeMask(1, 2, 3, 4, 5).GetWord(4), 5u);
    EXPECT_EQ(NxTypeMask(1, 2, 3, 4, 5).GetWord(5), 0u);
}

TEST(NxTypeMask, ContainsUnitTypes) {
    const NxTypeMask mask(0, 0, 0x01172007, 0, 0x5);
    EXPECT_TRUE(NxTypeMask().ContainsUnitTypes(0, 0));
    EXPECT_TRUE(mask.ContainsUnitTypes(0x00002007, 0x4));
    EXPECT_FALSE(mask.ContainsUnitTypes(0x00002008, 0));
    EXPECT_FALSE(mask.ContainsUnitTypes(0x1, 0x2));
}

// With several type bits set one keyword wins, and not by lowest bit: 0x4010 gives INT64_VAR
// although 0x10 alone is FLOAT_VAR. The top bit adds _PTR, even to an empty keyword.
TEST(NxTypeMask, TypeKeywords) {
    const struct {
        uint32_t w3;
        const char* keyword;
    } cases[] = {
        {0x8, "INT32_VAR"},     {0x4000, "INT64_VAR"},
        {0x10, "FLOAT_VAR"},    {0x20, "DNTMR_VAR"},
        {0x2000, "UPTMR_VAR"},  {0x40, "STR_VAR"},
        {0x40000, "CMHDL_VAR"}, {0x100, "INT32_TBL"},
        {0x10000, "INT64_TBL"}, {0x200, "FLOAT_TBL"},
        {0x400, "TMR_TBL"},     {0x800, "STR_TBL"},
        {0x1000, "PTR_TBL"},    {0x80000008, "INT32_VAR_PTR"},
        {0x80000000, "_PTR"},   {0x1, ""},
        {0x48, "INT32_VAR"},    {0x4010, "INT64_VAR"},
        {0x1100, "INT32_TBL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W3(c.w3).GetTypeKeyword(), c.keyword) << std::hex << c.w3;
}

TEST(NxTypeMaskArchive, StoresFiveWordsAfterItsClassRecord) {
    const NxTypeMask mask(0x1, 0x2, 0x3, 0x80000008, 0x7);
    NxArchive out;
    out.WriteObject(&mask);
    const auto expected = NxGoldenBytes().NewClass(3, "NxTypeMask").Mask(0x1, 0x2, 0x3, 0x80000008, 0x7);
    EXPECT_EQ(out.GetBuffer(), expected.Get());

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxTypeMask> read(in.ReadObjectAs<NxTypeMask>());
    EXPECT_EQ(*read, mask);
    EXPECT_TRUE(in.AtEnd());
}

TEST(NxTypeMaskArchive, OlderSchemasHaveNoFifthWord) {
    for (uint16_t schema : {1, 2}) {
        const auto bytes =
            NxGoldenBytes().NewClass(schema, "NxTypeMask").U32(0x1).U32(0x2).U32(0x3).U32(0x4).U32(0x99);
        NxArchive in(bytes.Get());
        std::unique_ptr<NxTypeMask> read(in.ReadObjectAs<NxTypeMask>());
        EXPECT_EQ(*read, NxTypeMask(0x1, 0x2, 0x3, 0x4, 0)) << schema;
        // The four bytes left over are the 0x99, so the missing word comes out as zero instead of
        // swallowing data that follows.
        EXPECT_EQ(in.Remaining(), 4u) << "the fifth word is not read";
    }
}
