// The translation of old module codes: the loaders' full table and the module-slot repair's part.

#include "io/NxModuleCodes.h"

#include <gtest/gtest.h>

namespace {

// Ranges are tried at their ends and just outside them: 10 and 18 are translated, 9 and 19 stay. A
// code that no rule covers comes back unchanged, -1 included.
TEST(ModuleCodes, LoadersNormaliseAtTheBoundariesOfTheTable) {
    const struct {
        int32_t code;
        // Results above 0x7FFFFFFF need a cast in the table, because braces reject a narrowing
        // constant; as int32_t they are negative.
        int32_t normalised;
        int32_t slotRepair;
    } cases[] = {
        {9, 9, 9},
        {10, 0x0C00001E, 0x0C00001E},
        {18, 0x0C00001E, 0x0C00001E},
        {19, 19, 19},
        {1000, 1003, 1000},
        {2011, 2011, 2011},
        {2012, 2011, 2012}, // a merged id: the loaders' table only
        {3000, 0x60000001, 0x60000001},
        {3015, 0x60000006, 0x60000006},
        {3016, 3016, 3016},
        {3050, 0x60000021, 0x60000021},
        {3124, 0x60000028, 0x60000028},
        {3125, 3125, 3125},
        {3988, static_cast<int32_t>(0xF0000022), 3988}, // old remote codes: the loaders' only
        {4002, static_cast<int32_t>(0xA0000003), static_cast<int32_t>(0xA0000003)},
        {4003, 4003, 4003},
        {4004, static_cast<int32_t>(0xA0000003), static_cast<int32_t>(0xA0000003)},
        {4009, 4009, 4009},
        {4999, static_cast<int32_t>(0xF0000022), 4999},
        {5004, 0x5000001A, 0x5000001A},
        {6010, 6010, 6010},
        {6504, static_cast<int32_t>(0x94000019), static_cast<int32_t>(0x94000019)},
        {6505, 6505, 6505},
        {-1, -1, -1},
    };
    for (const auto& c : cases) {
        int32_t code = c.code;
        NormalizeModuleCode(code);
        EXPECT_EQ(code, c.normalised) << c.code;
        // Translating a translated code must change nothing: 2012 becomes 2011, and 2011 stays.
        int32_t again = code;
        NormalizeModuleCode(again);
        EXPECT_EQ(again, code) << c.code << " twice";
        // Starts again from the original code; where the slot repair has no rule, as for 1000, the
        // code must come back as it was.
        int32_t slot = c.code;
        NormalizeModuleSlotCode(slot);
        EXPECT_EQ(slot, c.slotRepair) << c.code;
    }
}

} // namespace
