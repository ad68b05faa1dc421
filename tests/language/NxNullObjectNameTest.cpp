// The placeholder object names and signs of the kinds.

#include "language/NxNullObjectName.h"

#include <gtest/gtest.h>

namespace {

// One mask with the outcome expected for it. A null name stands for a lookup that fails, whereas
// an empty sign is a real result that has to replace the earlier text.
struct Case {
    NxTypeMask mask;
    const char* name; // null: no row, both outputs untouched
    const char* sign;
};

// The mask arguments are words 0 to 4. Rows with two non-zero words test the order: 0x10 in word 3
// alone gives "nullFVAR", but with 0x80000000 in word 0 the answer is "nullFPointInput". The rows
// without a result test exactness: 1 and 2 in word 1 each have a name, yet their sum 3 has none.
const Case kCases[] = {
    // The first non-zero word decides.
    {NxTypeMask(0x40000001, 0, 0, 0, 0), "nullCounter", "~"},
    {NxTypeMask(0x10080000, 0, 0, 0, 0), "nullOffTotalizer", "~"},
    {NxTypeMask(0x80000000, 0, 0, 0x10, 0), "nullFPointInput", "~"},
    {NxTypeMask(0, 0x1, 0, 0, 0), "nullAPointInput", "~"},
    {NxTypeMask(0, 0x2, 0, 0, 0), "nullAPointOutput", "~"},
    {NxTypeMask(0, 0x200, 0, 0, 0), "nullPID", "|"},
    {NxTypeMask(0, 0x10, 0, 0, 0), "nullAnlEventReaction", "%~"},
    {NxTypeMask(0, 0x80, 0, 0, 0), "nullERGroup", ")"},
    {NxTypeMask(0, 0x100, 0, 0, 0), "nullTASK", "&"},
    {NxTypeMask(0, 0, 0x5008, 0x10, 0), "nullABOARD", "%"},
    {NxTypeMask(0, 0, 0x12002, 0, 0), "nullSBOARD", "%"},
    {NxTypeMask(0, 0, 0x80000000, 0, 0), "nullM64BOARD", "%"},
    {NxTypeMask(0, 0, 0x40000000, 0, 0), "nullHMXBOARD", "%"},
    {NxTypeMask(0, 0, 0, 0, 4), "nullDEXBOARD", "%"},
    {NxTypeMask(0, 0, 0, 0x1, 0), "nullILiteral", ""},
    {NxTypeMask(0, 0, 0, 0x4, 0), "null$VAR", ""},
    {NxTypeMask(0, 0, 0, 0x10, 0), "nullFVAR", "^"},
    {NxTypeMask(0, 0, 0, 0x40, 0), "null$VAR", "*"},
    {NxTypeMask(0, 0, 0, 0x800, 0), "null$TABLE", "{"},
    {NxTypeMask(0, 0, 0, 0x1000, 0), "nullPTABLE", "PTBL_"},
    {NxTypeMask(0, 0, 0, 0x10000, 0), "null2ITABLE", "}"},
    {NxTypeMask(0, 0, 0, 0x40000, 0), "nullCOMVAR", "*"},
    // Exact values only: two kinds in the deciding word, or an unknown value, have no row.
    {NxTypeMask(0, 0x3, 0, 0, 0), nullptr, nullptr},
    {NxTypeMask(0, 0, 0, 0x18, 0), nullptr, nullptr},
    {NxTypeMask(0, 0, 0x51F8, 0x80000000, 0), nullptr, nullptr},
    {NxTypeMask(0, 0, 0, 0x400, 0), nullptr, nullptr},
    {NxTypeMask(0, 0, 0x1, 0, 4), nullptr, nullptr}, // word 4 counts only with word 2 zero
    {NxTypeMask(), nullptr, nullptr},
};

TEST(NullObjectName, GivesThePlaceholderAndSignOfExactKinds) {
    for (const Case& c : kCases) {
        // Both outputs start with a known text, so a failed lookup that cleared or changed them
        // would show up, as would a successful one that forgot to set an empty sign.
        NxLumenString name = "before";
        NxLumenString sign = "before";
        const bool found = GetNullObjectName(c.mask, name, sign);
        // Failures name the mask by its five words in decimal, since the loop gives no other hint
        // of the row; 0x3 in word 1 prints as 0/3/0/0/0.
        const std::string mask = std::to_string(c.mask.GetWord(0)) + "/" + std::to_string(c.mask.GetWord(1)) +
                                 "/" + std::to_string(c.mask.GetWord(2)) + "/" +
                                 std::to_string(c.mask.GetWord(3)) + "/" + std::to_string(c.mask.GetWord(4));
        EXPECT_EQ(found, c.name != nullptr) << mask;
        EXPECT_EQ(name, c.name ? c.name : "before") << mask;
        EXPECT_EQ(sign, c.sign ? c.sign : "before") << mask;
    }
}

} // namespace
