/*
 * Tests a cast of owning pointers that gives up the source only when the object has the requested
 * type, counting live objects to catch leaks.
 */
#include "core/NxOwnedAs.h"

#include <gtest/gtest.h>

namespace {

struct Shape {
    explicit Shape(int* alive) : m_alive(alive) { ++*m_alive; }
    virtual ~Shape() { --*m_alive; }
    int* m_alive;
};
struct Box : Shape {
    using Shape::Shape;
};
struct Line : Shape {
    using Shape::Shape;
};

TEST(NxOwnedAs, TheExpectedKindIsHandedOnAndAnotherStaysWithItsOwner) {
    int alive = 0;
    {
        std::unique_ptr<Shape> box = std::make_unique<Box>(&alive);
        const std::unique_ptr<Box> handed = NxOwnedAs<Box>(std::move(box));
        EXPECT_NE(handed, nullptr);
        EXPECT_EQ(box, nullptr);

        std::unique_ptr<Shape> line = std::make_unique<Line>(&alive);
        // std::move alone transfers nothing, so a refused cast can leave line owning its object;
        // both objects then live until the scope ends.
        EXPECT_EQ(NxOwnedAs<Box>(std::move(line)), nullptr);
        EXPECT_NE(line, nullptr) << "an object of another kind must stay with its owner";
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0) << "an object of another kind was leaked";
}

} // namespace
