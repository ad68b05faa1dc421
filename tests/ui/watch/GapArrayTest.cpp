// The gap array behind a watch list's rows: after any run of insertions and removals it holds
// what a plain vector given the same changes holds, and what it removes is freed at once.

#include "strategy/watch/NxGapArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Change {
    bool insert;
    size_t at;
    size_t count; // values to insert, or rows to remove from at
};

struct Case {
    const char* name;
    std::vector<Change> changes;
};

std::vector<int> Contents(const NxGapArray<std::unique_ptr<int>>& array) {
    std::vector<int> values;
    for (size_t index = 0; index < array.size(); ++index)
        values.push_back(*array[index]);
    return values;
}

// Applies the change to both; the values are numbered on from next.
void Apply(const Change& change, NxGapArray<std::unique_ptr<int>>& array, std::vector<int>& expected,
           int& next) {
    if (!change.insert) {
        array.erase(change.at, change.at + change.count);
        expected.erase(expected.begin() + static_cast<long>(change.at),
                       expected.begin() + static_cast<long>(change.at + change.count));
        return;
    }
    std::vector<std::unique_ptr<int>> values;
    std::vector<int> plain;
    for (size_t i = 0; i < change.count; ++i) {
        values.push_back(std::make_unique<int>(next));
        plain.push_back(next++);
    }
    array.insert(change.at, values);
    expected.insert(expected.begin() + static_cast<long>(change.at), plain.begin(), plain.end());
}

TEST(GapArray, HoldsWhatAVectorHoldsAfterTheSameChanges) {
    const Case cases[] = {
        {"appending", {{true, 0, 3}, {true, 3, 2}, {true, 5, 40}}},
        {"inserting in front again and again", {{true, 0, 5}, {true, 0, 1}, {true, 0, 30}, {true, 0, 2}}},
        {"expanding down the list",
         {{true, 0, 20}, {true, 1, 9}, {true, 11, 9}, {true, 21, 9}, {true, 38, 9}}},
        {"expanding back up the list", {{true, 0, 20}, {true, 18, 9}, {true, 10, 9}, {true, 2, 9}}},
        {"removing before and after the gap",
         {{true, 0, 20}, {true, 10, 5}, {false, 2, 3}, {false, 15, 4}, {false, 0, 1}, {true, 17, 2}}},
        {"removing everything then filling again",
         {{true, 0, 12}, {true, 6, 6}, {false, 0, 18}, {true, 0, 4}}},
        {"removing nothing", {{true, 0, 4}, {false, 2, 0}, {true, 2, 1}}},
        {"growing while the gap is in the middle", {{true, 0, 16}, {true, 8, 1}, {true, 9, 100}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NxGapArray<std::unique_ptr<int>> array;
        std::vector<int> expected;
        int next = 0;
        for (const Change& change : test.changes) {
            Apply(change, array, expected, next);
            ASSERT_EQ(Contents(array), expected);
        }
    }
}

TEST(GapArray, ManyChangesAtScatteredPlacesAgreeWithAVector) {
    std::mt19937 random(20261216);
    NxGapArray<std::unique_ptr<int>> array;
    std::vector<int> expected;
    int next = 0;
    for (int step = 0; step < 2000; ++step) {
        const bool insert = expected.empty() || random() % 3 != 0;
        const size_t at = random() % (expected.size() + (insert ? 1 : 0));
        const size_t count = 1 + random() % (insert ? 12 : std::min<size_t>(expected.size() - at, 12));
        Apply({insert, at, count}, array, expected, next);
    }
    EXPECT_EQ(Contents(array), expected);
}

// A watch window's row list: rows appended, one inserted, blocks of rows swapped by a rotation,
// the list cut short and walked, as the document does.
TEST(GapArray, SingleValuesRotationsAndWalksAgreeWithAVector) {
    NxGapArray<std::unique_ptr<int>> array;
    std::vector<int> expected;
    for (int value = 0; value < 20; ++value) {
        array.push_back(std::make_unique<int>(value));
        expected.push_back(value);
    }
    // The gap goes to the middle, and the later changes walk across it.
    std::vector<std::unique_ptr<int>> block;
    block.push_back(std::make_unique<int>(100));
    array.insert(7, block);
    expected.insert(expected.begin() + 7, 100);
    array.insert(3, std::make_unique<int>(101));
    expected.insert(expected.begin() + 3, 101);
    array.push_back(std::make_unique<int>(102));
    expected.push_back(102);
    ASSERT_EQ(Contents(array), expected);
    EXPECT_EQ(*array.back(), 102);

    std::rotate(array.begin() + 2, array.begin() + 9, array.begin() + 15);
    std::rotate(expected.begin() + 2, expected.begin() + 9, expected.begin() + 15);
    ASSERT_EQ(Contents(array), expected);

    array.resize(12);
    expected.resize(12);
    ASSERT_EQ(Contents(array), expected);
    std::vector<int> walked;
    for (const auto& value : array)
        walked.push_back(*value);
    EXPECT_EQ(walked, expected);
    array.resize(14);
    EXPECT_EQ(array.size(), 14u);
    EXPECT_EQ(array[13], nullptr);
}

TEST(GapArray, RemovedValuesAreFreedAtOnce) {
    auto shared = std::make_shared<std::string>("row");
    NxGapArray<std::shared_ptr<std::string>> array;
    std::vector<std::shared_ptr<std::string>> values(4, shared);
    array.insert(0, values);
    ASSERT_EQ(shared.use_count(), 5);
    array.erase(1, 3);
    EXPECT_EQ(shared.use_count(), 3);
    array.clear();
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
