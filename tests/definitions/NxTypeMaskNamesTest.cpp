/*
 * Checks how a type mask becomes a display name and how the definitions that meet a mask are
 * listed. Both run against five definitions registered by the fixture, whose order and flags
 * decide the results, so adding or moving one there changes what the tests expect.
 */
#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "definitions/NxTypeMaskNames.h"

#include <gtest/gtest.h>

namespace {

NxTypeMask W0(uint32_t v) {
    return NxTypeMask(v, 0, 0, 0, 0);
}
NxTypeMask W3(uint32_t v) {
    return NxTypeMask(0, 0, 0, v, 0);
}

} // namespace

class NxTypeMaskNames : public ::testing::Test {
protected:
    void SetUp() override {
        auto& definitions = app.GetTypeMaskDefinitions();
        auto add = [&definitions](const char* name, uint32_t flags, const NxTypeMask& mask) {
            definitions.Add(std::make_unique<NxTypeMaskDefinition>(name, flags, mask));
        };
        // The two plain digital kinds come first on purpose: the name tests show that a later
        // definition such as "Counter" still wins over them.
        add("Digital Input", 0, W0(0x40000000));
        add("Digital Output", 0x2, W0(0x10000000));
        add("Counter", 0x1, W0(0x1));
        add("Integer 32 Variable", 0, W3(0x8));
        add("Float Variable", 0x4, W3(0x10));
    }
    NxLumenApp app;
};

TEST_F(NxTypeMaskNames, TypeNameUsesTheFirstIntersectingDefinition) {
    // Bit 0x80000000 of word 3 gives "Pointer to " only when the second argument is 1, and does so
    // even if no definition matches the rest. Without a match or prefix the name is empty.
    const struct {
        NxTypeMask mask;
        int pointerPrefix;
        const char* name;
    } cases[] = {
        {W0(0x40000000), 0, "Digital Input"},
        {W0(0x40000001), 0, "Counter"},        // the plain input bit gives way to another kind
        {W0(0x50000000), 0, "Digital Output"}, // ... also to the plain output bit
        {W0(0x10000001), 0, "Counter"},
        {W0(0x10000000), 0, "Digital Output"},
        {W3(0x18), 0, "Integer 32 Variable"},
        {W3(0x80000008), 1, "Pointer to Integer 32 Variable"},
        {W3(0x80000008), 0, "Integer 32 Variable"},
        {W3(0x80000000), 1, "Pointer to "},
        {W3(0x40), 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTypeName(c.mask, c.pointerPrefix), c.name) << c.name;
}

TEST_F(NxTypeMaskNames, ListMatchingTypesAppendsWhatTheFilterLets) {
    // Both vectors start with one entry, so the results land behind it: masks[2] is the second
    // match, "Counter".
    std::vector<NxTypeMask> masks{W3(0x4)};
    std::vector<NxLumenString> names{"kept"};
    const NxTypeMask all(0xFFFFFFFF, 0, 0, 0x18, 0);
    // Filter 0x1 admits flags 0 and 0x1 and drops 0x2 and 0x4, leaving three of the five; filter
    // 15 admits all five.
    EXPECT_EQ(ListMatchingTypes(all, masks, names, 0x1), 3);
    EXPECT_EQ(names, (std::vector<NxLumenString>{"kept", "Digital Input", "Counter", "Integer 32 Variable"}));
    EXPECT_EQ(masks.size(), 4u);
    EXPECT_EQ(masks[2], W0(0x1));

    names.clear();
    masks.clear();
    EXPECT_EQ(ListMatchingTypes(all, masks, names, 15), 5);
    EXPECT_EQ(ListMatchingTypes(NxTypeMask(), masks, names, 15), 0);
}
