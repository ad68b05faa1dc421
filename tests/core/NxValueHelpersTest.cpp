/*
 * Checks scope numbers converted in both directions, and distances between points.
 */
#include "core/NxValueHelpers.h"
#include "core/NxLookupScope.h"

#include <gtest/gtest.h>

namespace {

TEST(NxLookupScopeTest, ScopesConvertBothWays) {
    // Inputs outside 0 to 2, such as 3 and -1, give scope 0.
    const int fromLookup[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
    for (const auto& c : fromLookup)
        EXPECT_EQ(FromLookupScope(c[0]), c[1]) << c[0];
    for (int scope : {0, 2, 3})
        EXPECT_EQ(FromLookupScope(ToLookupScope(scope)), scope) << scope;
    EXPECT_FLOAT_EQ(PointDistance(1, 2, 4, 6), 5.0f);
    EXPECT_FLOAT_EQ(PointDistance(-3, 0, -3, 0), 0.0f);
}

} // namespace
