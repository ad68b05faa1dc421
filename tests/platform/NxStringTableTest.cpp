/*
 * Exercises a table of texts by id that is shared through static calls. Registering a different
 * text for a known id records a conflict and keeps the first text, and unknown ids read as empty.
 */
#include "platform/strings/NxStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Ids below zero are never used by the program's tables; the tests below own them.
const NxStringEntry kTestTable[] = {{-101, "first"}, {-102, "second %d"}};
const NxStringEntry kSameTexts[] = {{-101, "first"}};
// Gives -102 a second text, the one clash made on purpose.
const NxStringEntry kOtherText[] = {{-102, "another second"}};

TEST(NxStringTableTest, UnknownIdsAreEmpty) {
    EXPECT_FALSE(NxStringTable::Has(-1));
    EXPECT_EQ(NxStringTable::Get(-1), "");
    EXPECT_EQ(NxStringTable::Get(0x7FFFFFFF), "");
}

TEST(NxStringTableTest, AnIdWithTwoTextsIsAConflictAndTheFirstTextStays) {
    NxStringTable::Register(kTestTable, 2, "test table");
    NxStringTable::Register(kSameTexts, 1, "same texts");
    EXPECT_EQ(NxStringTable::Get(-102), "second %d");
    auto countTestConflicts = [] {
        auto conflicts = NxStringTable::Conflicts();
        // Counts negative ids only, so conflicts among the program's own ids do not disturb the
        // result.
        return std::count_if(conflicts.begin(), conflicts.end(), [](const auto& c) { return c.first < 0; });
    };
    EXPECT_EQ(countTestConflicts(), 0) << "registering the same text twice is no conflict";

    NxStringTable::Register(kOtherText, 1, "other text");
    EXPECT_EQ(countTestConflicts(), 1);
    EXPECT_EQ(NxStringTable::Get(-102), "second %d");
}

TEST(NxStringTableTest, NoIdOfTheProgramHasTwoTexts) {
    // The deliberate clash may still be recorded when this runs, so negative ids pass and any
    // other id fails.
    for (const auto& [id, origin] : NxStringTable::Conflicts())
        EXPECT_LT(id, 0) << "string " << id << " has a second text in " << origin;
}

} // namespace
