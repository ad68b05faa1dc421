// The graphics store answers hit tests of a large chart from a grid over its graphics: every
// answer must stay the one a walk from the front gives, after each kind of edit the store
// makes (add, move, select, delete, drawing order, many moves at once).

#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "database/NxDataDude.h"
#include "fakes/NxFakeGraphicDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kChart = NxScopeChart;
constexpr int kChartId = 4;
constexpr int kBlocks = 60;

NxActionBlock Block(int id, NxRect rect) {
    NxActionBlock block(rect, {}, 0, 1, 0xFFC080);
    block.SetId(id);
    return block;
}

class HitGridTest : public ::testing::Test {
protected:
    HitGridTest() {
        db.AddScope("Main", kChart, kChartId, nullptr);
        // Rows of ten blocks; every third overlaps the one before (stacked graphics), and a
        // connection from each block down to the next.
        for (int i = 0; i < kBlocks; ++i)
            db.AddGraphic(Block(2 * i, BlockRect(i)), kChart, kChartId);
        for (int i = 0; i + 1 < kBlocks; ++i) {
            NxConnection connection;
            connection.SetId(2 * i + 1);
            connection.SetSourceKind(1);
            connection.SetSourceBlockId(2 * i);
            connection.SetDestinationKind(1);
            connection.SetDestinationBlockId(2 * i + 2);
            const NxRect from = BlockRect(i);
            const NxRect to = BlockRect(i + 1);
            connection.AddVertex(from.left + 48, from.bottom);
            connection.AddVertex(from.left + 48, from.bottom + 16);
            connection.AddVertex(to.left + 48, to.top);
            db.AddGraphic(connection, kChart, kChartId);
        }
        // One connection across the whole chart, and one whose end was dragged away from its
        // rectangle (the rectangle stays as it was).
        NxConnection across;
        across.SetId(500);
        across.AddVertex(-40, 300);
        across.AddVertex(1400, 300);
        db.AddGraphic(across, kChart, kChartId);
        NxConnection dragged;
        dragged.SetId(501);
        dragged.AddVertex(0, 700);
        dragged.AddVertex(100, 700);
        dragged.MoveVertex(2, 300, 900, nullptr);
        db.AddGraphic(dragged, kChart, kChartId);
    }

    static NxRect BlockRect(int i) {
        const int x = (i % 10) * 120 - ((i % 3 == 2) ? 60 : 0);
        const int y = (i / 10) * 100;
        return {x, y, x + 96, y + 48};
    }

    // The id the store's hit test answers, 0 for none.
    int StoreHit(NxPoint p) {
        NxDataDude::GraphicCopy graphic;
        db.HitTestGraphic(graphic, p.x, p.y, kChart, kChartId);
        return graphic ? graphic->GetId() + 1 : 0;
    }
    // Points over the chart and around it; the number of points where the store's answer is
    // not the one of a walk over copies of its graphics from the front.
    int Mismatches(std::string& first) {
        std::vector<NxDataDude::GraphicCopy> front;
        NxDataDude::GraphicCopy graphic;
        for (db.GetFirstGraphic(graphic, kChart, kChartId); graphic; db.GetNextGraphic(graphic, kChart, kChartId))
            front.push_back(std::move(graphic));
        const auto walkHit = [&front](NxPoint p) {
            for (const auto& g : front)
                if (g->HitTest(p))
                    return g->GetId() + 1;
            return 0;
        };
        int wrong = 0;
        for (int y = -60; y < 1000; y += 7)
            for (int x = -80; x < 1500; x += 9) {
                const int stored = StoreHit({x, y});
                const int walked = walkHit({x, y});
                if (walked != stored && wrong++ == 0)
                    first = "at (" + std::to_string(x) + "," + std::to_string(y) + ") grid " +
                            std::to_string(stored - 1) + " walk " + std::to_string(walked - 1);
            }
        return wrong;
    }

    NxDataDude db;
    NxFakeGraphicDocument doc;
};

TEST_F(HitGridTest, AnswersAsTheWalkFromTheFrontAfterEachEdit) {
    const struct {
        const char* what;
        std::function<void(NxDataDude&, NxFakeGraphicDocument&)> edit;
    } edits[] = {
        {"as built", [](NxDataDude&, NxFakeGraphicDocument&) {}},
        {"a block added over others",
         [](NxDataDude& db, NxFakeGraphicDocument&) { db.AddGraphic(Block(900, {100, 20, 400, 260}), kChart, kChartId); }},
        {"a block moved by its write-back",
         [](NxDataDude& db, NxFakeGraphicDocument&) { db.UpdateGraphic(Block(0, {600, 600, 700, 660}), kChart, kChartId); }},
        {"a block selected (its grab squares reach further)",
         [](NxDataDude& db, NxFakeGraphicDocument& doc) {
             NxDataDude::GraphicCopy block;
             db.FindGraphicById(block, 10, kChart, kChartId);
             block->Select(1, &doc);
             db.UpdateGraphic(*block, kChart, kChartId);
         }},
        {"a connection's end dragged away by its write-back (its rectangle stays)",
         [](NxDataDude& db, NxFakeGraphicDocument&) {
             NxDataDude::GraphicCopy graphic;
             db.FindGraphicById(graphic, 3, kChart, kChartId);
             static_cast<NxConnection&>(*graphic).MoveVertex(3, 1300, 950, nullptr);
             db.UpdateGraphic(*graphic, kChart, kChartId);
         }},
        {"many blocks moved one by one",
         [](NxDataDude& db, NxFakeGraphicDocument&) {
             for (int round = 0; round < 6; ++round)
                 for (int i = 0; i < kBlocks; ++i) {
                     NxRect r = BlockRect(i);
                     r.OffsetRect(round * 16, round * 8);
                     db.UpdateGraphic(Block(2 * i, r), kChart, kChartId);
                 }
         }},
        {"a band selection moved",
         [](NxDataDude& db, NxFakeGraphicDocument& doc) {
             db.SelectGraphicsInRect(0, 0, 700, 250, &doc, kChart, kChartId);
             db.OffsetSelectedGraphics(40, 24, kChart, kChartId);
         }},
        {"all selected by kind, then none",
         [](NxDataDude& db, NxFakeGraphicDocument& doc) {
             db.SelectGraphicsByKind(0, &doc, kChart, kChartId);
             db.SelectGraphicsByKind(12, nullptr, kChart, kChartId);
         }},
        {"blocks deleted",
         [](NxDataDude& db, NxFakeGraphicDocument&) {
             NxDataDude::GraphicCopy removed;
             for (int id : {4, 2, 90, 500})
                 db.RemoveGraphic(removed, id, kChart, kChartId);
         }},
        {"the drawing order changed",
         [](NxDataDude& db, NxFakeGraphicDocument&) {
             db.SendGraphicToBack(900, kChart, kChartId);
             db.BringGraphicToFront(118, kChart, kChartId);
             db.BringGraphicForward(14, kChart, kChartId);
             db.SendGraphicBackward(16, kChart, kChartId);
         }},
    };
    for (const auto& step : edits) {
        step.edit(db, doc);
        std::string first;
        EXPECT_EQ(Mismatches(first), 0) << step.what << ": " << first;
    }
}

TEST_F(HitGridTest, AHitLeavesTheWalkAndTheNextHitWhereTheWalkWould) {
    // At (200, 10) block 1 (id 2) lies in front of block 2 (id 4), shifted left under it.
    NxDataDude::GraphicCopy graphic;
    ASSERT_EQ(db.HitTestGraphic(graphic, 200, 10, kChart, kChartId), 1);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->GetId(), 2);
    db.GetNextGraphic(graphic, kChart, kChartId);
    EXPECT_EQ(graphic->GetId(), 4) << "the walk goes on after the hit";
    db.HitTestGraphic(graphic, 200, 10, kChart, kChartId);
    db.HitTestNextGraphic(graphic, 200, 10, kChart, kChartId);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->GetId(), 4) << "the stacked block behind";
    db.HitTestGraphic(graphic, -70, -50, kChart, kChartId);
    EXPECT_EQ(graphic, nullptr);
    db.GetNextGraphic(graphic, kChart, kChartId);
    EXPECT_EQ(graphic, nullptr) << "a miss leaves no walk under way";
}

} // namespace
