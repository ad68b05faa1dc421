#include "platform/strings/NxStrings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Ids below zero are never used by the program's tables; the tests below own them.
const NxStringEntry kTestTable[] = {{-101, "first"}, {-102, "second %d"}};
const NxStringEntry kSameTexts[] = {{-101, "first"}};
const NxStringEntry kOtherText[] = {{-102, "another second"}};

TEST(NxStringsTest, UnknownIdsAreEmpty) {
    EXPECT_FALSE(NxStrings::Has(-1));
    EXPECT_EQ(NxStrings::Get(-1), "");
    EXPECT_EQ(NxStrings::Get(0x7FFFFFFF), "");
}

// The conflicts are kept for the whole process: a repeated run counts from what it found.
TEST(NxStringsTest, AnIdWithTwoTextsIsAConflictAndTheFirstTextStays) {
    auto countTestConflicts = [] {
        auto conflicts = NxStrings::Conflicts();
        return std::count_if(conflicts.begin(), conflicts.end(), [](const auto& c) { return c.first < 0; });
    };
    const auto before = countTestConflicts();
    NxStrings::Register(kTestTable, 2, "test table");
    NxStrings::Register(kSameTexts, 1, "same texts");
    EXPECT_EQ(NxStrings::Get(-102), "second %d");
    EXPECT_EQ(countTestConflicts(), before) << "registering the same text twice is no conflict";

    NxStrings::Register(kOtherText, 1, "other text");
    EXPECT_EQ(countTestConflicts(), before + 1);
    EXPECT_EQ(NxStrings::Get(-102), "second %d");
}

TEST(NxStringsTest, NoIdOfTheProgramHasTwoTexts) {
    for (const auto& [id, origin] : NxStrings::Conflicts())
        EXPECT_LT(id, 0) << "string " << id << " has a second text in " << origin;
}

} // namespace
