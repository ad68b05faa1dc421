// The process-wide kind tables: the pointer targets of the variable dialog and the I/O unit
// families of pointer inspection.

#include "definitions/NxPointerTargetKinds.h"
#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "fakes/ProcessStateScope.h"

#include <gtest/gtest.h>

namespace {

// The names are kept for the whole process once filled: a test of their filling starts with
// every row unnamed, as a program does, and leaves them so for the tests after it (and for its
// own next repeat).
void ClearPointerTargetNames() {
    // Only the names are emptied. The masks are the fixed part of the table and must survive, as
    // rows are found by them.
    for (NxNamedKind& row : NxPointerTargetKinds())
        row.name.clear();
}
using UnnamedPointerTargetsScope = ProcessStateScope<ClearPointerTargetNames>;

// Pins both the masks and their order, because callers work with row indexes: inserting or moving
// a row would shift the result of every lookup behind it.
TEST(NxPointerTargetKinds, TheFiftyRowsAreTheTableInOrder) {
    // w0..w4 of every row.
    const uint32_t expected[kPointerTargetKindCount][5] = {
        {0x40000000, 0, 0, 0, 0}, {0x40000001, 0, 0, 0, 0}, {0x40000002, 0, 0, 0, 0},
        {0x10000000, 0, 0, 0, 0}, {0, 0x1, 0, 0, 0},        {0, 0x2, 0, 0, 0},
        {0, 0x4, 0, 0, 0},        {0, 0x100, 0, 0, 0},      {0, 0, 0, 0x8, 0},
        {0, 0, 0, 0x4000, 0},     {0, 0, 0, 0x10, 0},       {0, 0, 0, 0x20, 0},
        {0, 0, 0, 0x2000, 0},     {0, 0, 0, 0x40, 0},       {0, 0, 0, 0x100, 0},
        {0, 0, 0, 0x10000, 0},    {0, 0, 0, 0x200, 0},      {0, 0, 0, 0x800, 0},
        {0, 0, 0x80000, 0, 0},    {0, 0, 0x40000, 0, 0},    {0, 0, 0x200000, 0, 0},
        {0, 0, 0x100000, 0, 0},   {0, 0, 0, 0x40000, 0},    {0, 0, 0x400000, 0, 0},
        {0, 0, 0x800000, 0, 0},   {0, 0, 0x10000000, 0, 0}, {0, 0, 0x20000000, 0, 0},
        {0, 0, 0x80000000, 0, 0}, {0, 0, 0x40000000, 0, 0}, {0, 0, 0x10, 0, 0},
        {0, 0, 0x20, 0, 0},       {0, 0, 0x100, 0, 0},      {0, 0, 0x200, 0, 0},
        {0, 0, 0x1, 0, 0},        {0, 0, 0x1000000, 0, 0},  {0, 0, 0x2000000, 0, 0},
        {0, 0, 0x4000000, 0, 0},  {0, 0, 0x8000000, 0, 0},  {0, 0, 0, 0, 1},
        {0, 0, 0, 0, 2},          {0, 0, 0, 0, 4},          {0x40000010, 0, 0, 0, 0},
        {0x40000020, 0, 0, 0, 0}, {0x40000040, 0, 0, 0, 0}, {0x40000080, 0, 0, 0, 0},
        {0x40000100, 0, 0, 0, 0}, {0x40000200, 0, 0, 0, 0}, {0x10010000, 0, 0, 0, 0},
        {0x10040000, 0, 0, 0, 0}, {0x10080000, 0, 0, 0, 0},
    };
    const auto& rows = NxPointerTargetKinds();
    for (int i = 0; i < kPointerTargetKindCount; ++i) {
        const uint32_t* w = expected[i];
        // The message counts rows from 1 while the index starts at 0, so a failure at index 22 is
        // reported as row 23.
        EXPECT_EQ(rows[static_cast<size_t>(i)].mask, NxTypeMask(w[0], w[1], w[2], w[3], w[4]))
            << "row " << i + 1;
    }
    // The mask stands at index 22 of the table above, counted from 0.
    EXPECT_EQ(NxFindPointerTargetRow(NxTypeMask(0, 0, 0, 0x40000, 0)), 22);
    // An unknown mask gives 0 as well, so the result alone cannot tell a match on the first row
    // from no match.
    EXPECT_EQ(NxFindPointerTargetRow(NxTypeMask(0, 0, 0, 0x80000000, 0)), 0) << "no row: the first";
}

TEST(NxPointerTargetKinds, NamesAreFilledOnceFromTheTypeDefinitions) {
    // Has to come before the first fill: a name left by an earlier test would be kept and hide
    // what this one adds.
    const UnnamedPointerTargetsScope unnamed;
    const auto& rows = NxPointerTargetKinds();
    {
        // The inner block destroys this application and its definitions before the second one is
        // created, which shows that the names outlive the object they were taken from.
        NxLumenApp app;
        app.GetTypeMaskDefinitions().Add(
            std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, NxTypeMask(0, 0, 0, 0x8, 0)));
        // Takes no arguments; the definitions just added to the application are what it must find.
        // Rows are matched by mask, and word 3 with 0x8 is index 8.
        NxFillPointerTargetNames();
        EXPECT_EQ(rows[8].name, "Integer 32 Variable");
        EXPECT_EQ(rows[9].name, "") << "no definition names it yet";
    }
    NxLumenApp app;
    auto& definitions = app.GetTypeMaskDefinitions();
    // Same mask as the row named in the first round but another name, so an overwrite would show.
    definitions.Add(std::make_unique<NxTypeMaskDefinition>("Renamed", 0, NxTypeMask(0, 0, 0, 0x8, 0)));
    definitions.Add(
        std::make_unique<NxTypeMaskDefinition>("Integer 64 Variable", 0, NxTypeMask(0, 0, 0, 0x4000, 0)));
    // The second fill must do two things at once: leave index 8 alone and name index 9, which was
    // still empty.
    NxFillPointerTargetNames();
    EXPECT_EQ(rows[8].name, "Integer 32 Variable") << "a named row keeps its name";
    EXPECT_EQ(rows[9].name, "Integer 64 Variable");
}

// The three family masks have no bit in common, so a unit mask can match two of them only when it
// carries bits of both.
TEST(NxPointerTargetKinds, AnIoUnitPointerShowsTheFirstFamilySharingABit) {
    const auto& families = NxIoUnitFamilies();
    EXPECT_EQ(families[0].mask, NxTypeMask(0, 0, 0x00020004, 0, 0));
    EXPECT_EQ(families[1].mask, NxTypeMask(0, 0, 0x00012002, 0, 0));
    EXPECT_EQ(families[2].mask, NxTypeMask(0, 0, 0x00005008, 0, 0));
    struct Case {
        const char* name;
        uint32_t w2;
        const char* family;
    };
    // The mask 0x10008 shares 0x10000 with the second family and 0x8 with the third, so the second
    // wins by its place in the table. A null family name marks a mask that must match none, as
    // 0x80000 does.
    for (const Case& c : {Case{"simple", 0x4, "Digital Remote Simple I/O Unit"},
                          Case{"multifunction", 0x2000, "Digital Multifunction I/O Unit"},
                          Case{"analog", 0x1000, "Analog I/O Unit"},
                          Case{"two families: the first", 0x10008, "Digital Multifunction I/O Unit"},
                          Case{"none", 0x80000, nullptr}}) {
        // Returns a pointer to the row, or null when no family shares a bit, so the checks below
        // test it before reading the name.
        const NxNamedKind* family = NxFindIoUnitFamily(NxTypeMask(0, 0, c.w2, 0, 0));
        if (!c.family)
            EXPECT_EQ(family, nullptr) << c.name;
        else
            EXPECT_EQ(family ? family->name : NxLumenString("(none)"), c.family) << c.name;
    }
}

} // namespace
