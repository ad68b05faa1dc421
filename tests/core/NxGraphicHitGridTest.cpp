#include "core/NxGraphicHitGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

NxRect Rect(int left, int top, int right, int bottom) {
    NxRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// What a walk over every graphic finds: each position whose reach meets the area, ascending.
std::vector<uint32_t> Walked(const std::vector<NxRect>& reaches, const NxRect& area) {
    std::vector<uint32_t> met;
    for (size_t i = 0; i < reaches.size(); ++i)
        if (!NxIntersectRect(reaches[i], area).IsRectEmpty())
            met.push_back(static_cast<uint32_t>(i));
    return met;
}

// A chart of small blocks in rows, a large block over several cells, a connection across the
// whole chart (kept loose) and an empty reach; then two graphics moved (loose from then on): one
// out of every cell, one onto the large block.
class GraphicHitGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 20; ++column)
                reaches.push_back(Rect(column * 50, row * 50, column * 50 + 40, row * 50 + 40));
        reaches.push_back(Rect(300, 100, 520, 320)); // 200: over several cells
        reaches.push_back(Rect(0, 0, 1000, 500));    // 201: over every cell, loose
        reaches.push_back(Rect(70, 70, 70, 90));     // 202: empty
        grid.Build(reaches);
        reaches[3] = Rect(2000, 2000, 2040, 2040);
        ASSERT_TRUE(grid.Update(3, reaches[3]));
        reaches[7] = Rect(400, 200, 440, 240);
        ASSERT_TRUE(grid.Update(7, reaches[7]));
    }

    std::vector<NxRect> reaches;
    NxGraphicHitGrid grid;
};

TEST_F(GraphicHitGridTest, MeetingNamesEachMetGraphicOnceInPositionOrder) {
    struct Case {
        const char* name;
        NxRect area;
    };
    const Case cases[] = {
        {"the whole chart", Rect(0, 0, 1000, 500)},
        {"beyond the chart on every side", Rect(-500, -500, 3000, 3000)},
        {"one block's inside", Rect(55, 55, 60, 60)},
        {"a gap between blocks", Rect(41, 41, 49, 49)},
        {"across four blocks' corners", Rect(30, 30, 60, 60)},
        {"inside the large block", Rect(420, 210, 430, 230)},
        {"the large block's whole reach", Rect(300, 100, 520, 320)},
        {"where a moved block went", Rect(2010, 2010, 2020, 2020)},
        {"where a moved block was", Rect(150, 0, 190, 40)},
        {"a row of the chart", Rect(0, 260, 1000, 270)},
        {"outside the chart", Rect(1200, 0, 1300, 100)},
        {"an empty area", Rect(100, 100, 100, 200)},
    };
    std::vector<uint32_t> met;
    for (const Case& c : cases) {
        grid.Meeting(c.area, met);
        EXPECT_EQ(met, Walked(reaches, c.area)) << c.name;
    }
}

TEST_F(GraphicHitGridTest, MeetingAnswersNothingBeforeTheGridIsBuilt) {
    NxGraphicHitGrid empty;
    std::vector<uint32_t> met{5};
    empty.Meeting(Rect(0, 0, 100, 100), met);
    EXPECT_TRUE(met.empty());
    grid.Clear();
    met = {5};
    grid.Meeting(Rect(0, 0, 100, 100), met);
    EXPECT_TRUE(met.empty());
}

} // namespace
