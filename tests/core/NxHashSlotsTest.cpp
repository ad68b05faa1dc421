/*
 * Checks a hash-to-pointer container by driving it and a std::multimap through the same random
 * filing and taking out. After each step that changes them, the count, the shared-hash flag and
 * one lookup must agree with the multimap, and at the end of each run so must the elements under
 * every hash that could have been used. A second test covers stopping a visit early and refusing a
 * null element.
 */
#include "core/NxHashSlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// Uses a multiset, not a set, so that an element visited twice shows up as a difference. Returning
// true from the visitor keeps ForEach going to the last match.
std::multiset<void*> Filed(const NxHashSlots& slots, size_t hash) {
    std::multiset<void*> found;
    slots.ForEach(hash, [&found](void* element) {
        found.insert(element);
        return true;
    });
    return found;
}

} // namespace

// Random filing and taking out against a plain multimap, with few distinct hashes so runs of
// equal hashes, runs that meet and runs that wrap round the end of the slots are common.
TEST(NxHashSlots, FindsWhatIsFiledAfterAnyTakingOut) {
    // The hash count also seeds the generator, so a failing run repeats exactly.
    for (size_t hashes : {3, 40, 1000}) {
        SCOPED_TRACE("distinct hashes " + std::to_string(hashes));
        std::mt19937 rng(static_cast<uint32_t>(hashes));
        std::vector<int> objects(600);
        NxHashSlots slots;
        std::multimap<size_t, void*> reference;
        for (int step = 0; step < 6000; ++step) {
            const size_t hash = rng() % hashes * 0x1234567ull;
            void* element = &objects[rng() % objects.size()];
            const bool present = std::any_of(reference.begin(), reference.end(), [&](const auto& entry) {
                return entry.first == hash && entry.second == element;
            });
            // About three draws in five file a pair. A pair that is absent also comes here,
            // because there is nothing to erase. A pair already filed is skipped, so no pair is
            // ever held twice and the count of 1 expected below holds.
            if (rng() % 5 < 3 || !present) {
                if (present || reference.size() > 400)
                    continue;
                slots.Insert(hash, element);
                reference.emplace(hash, element);
            } else {
                ASSERT_TRUE(slots.Erase(hash, element)) << step;
                reference.erase(std::find_if(reference.begin(), reference.end(), [&](const auto& entry) {
                    return entry.first == hash && entry.second == element;
                }));
            }
            ASSERT_EQ(slots.GetCount(), reference.size());
            bool shared = false;
            for (auto it = reference.begin(); it != reference.end(); ++it)
                shared = shared || reference.count(it->first) > 1;
            ASSERT_EQ(slots.HasSharedHashes(), shared) << step;
            void* any = slots.FindAny(hash);
            if (reference.count(hash) == 0)
                ASSERT_EQ(any, nullptr) << step;
            else
                ASSERT_EQ(Filed(slots, hash).count(any), 1u) << step;
        }
        for (size_t h = 0; h < hashes; ++h) {
            const size_t hash = h * 0x1234567ull;
            std::multiset<void*> expected;
            for (auto [it, end] = reference.equal_range(hash); it != end; ++it)
                expected.insert(it->second);
            EXPECT_EQ(Filed(slots, hash), expected) << h;
        }
        // 12345 is not a multiple of 0x1234567, so nothing was ever filed under it and Erase must
        // report false.
        EXPECT_FALSE(slots.Erase(12345, &objects[0]));
    }
}

TEST(NxHashSlots, VisitingStopsWhenAsked) {
    int a = 0, b = 0;
    NxHashSlots slots;
    slots.Insert(7, &a);
    slots.Insert(7, &b);
    int visits = 0;
    slots.ForEach(7, [&visits](void*) {
        ++visits;
        return false;
    });
    EXPECT_EQ(visits, 1);
    // FindAny answers nullptr for a hash with nothing under it, so a stored null could not be told
    // from absence.
    EXPECT_THROW(slots.Insert(7, nullptr), std::invalid_argument);
}
