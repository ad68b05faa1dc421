// The graphics store: copies in and out, walks, drawing order, hit tests, selection by kind,
// write-back, and the answers for scopes without graphics.

#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxLumenDefaults.h"
#include "database/NxDataDude.h"
#include "fakes/NxFakeGraphicDocument.h"
#include "fakes/NxRecordingPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kChart = NxScopeChart;
constexpr int kChartId = 3;

// Each test gets a new store with one empty chart scope. The helpers read it back only through the
// copies that the store hands out.
class GraphicsStoreTest : public ::testing::Test {
protected:
    // The scope has to exist before anything is added, since AddGraphic answers 0 for a missing
    // one.
    GraphicsStoreTest() { db.AddScope("Main", kChart, kChartId, nullptr); }

    // A plain graphic named after its id ("A" for 1, "B" for 2...).
    void AddPlain(int id, NxRect rect) {
        NxLumenGraphic graphic(rect);
        graphic.SetId(id);
        // Id 1 gives A and id 4 gives D; ids must stay within 1 to 26 for the name to be a letter.
        graphic.SetName(std::string(1, static_cast<char>('A' + id - 1)));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(db.AddGraphic(graphic, kChart, kChartId), 1);
    }
    void AddFour() {
        for (int id = 1; id <= 4; ++id)
            AddPlain(id, {0, 0, 10, 10});
    }
    // The names from the head (front) to the tail (back).
    std::string Order() {
        std::string names;
        NxDataDude::GraphicCopy graphic;
        // The store keeps the position of the walk, and a null copy marks its end. Calling Order
        // therefore restarts and uses up any walk a test has under way.
        for (db.GetFirstGraphic(graphic, kChart, kChartId); graphic;
             db.GetNextGraphic(graphic, kChart, kChartId))
            names += graphic->GetName();
        return names;
    }
    // Returns 0 for a miss, so graphics used with it need ids other than 0. With next set, the
    // search goes on behind the hit the store remembers instead of starting at the front.
    int HitId(bool next, int x, int y) {
        NxDataDude::GraphicCopy graphic;
        // The call answers 1 for a miss too: the result tells that the scope has graphics, and the
        // copy tells whether one was hit.
        EXPECT_EQ(next ? db.HitTestNextGraphic(graphic, x, y, kChart, kChartId)
                       : db.HitTestGraphic(graphic, x, y, kChart, kChartId),
                  1);
        return graphic ? graphic->GetId() : 0;
    }

    NxDataDude db;
};

// A two-point connection. Only the source kind, the destination block and the id vary, as these
// are what the selectors and HasConnectionTo are tested on.
NxConnection Connection(int id, int sourceKind, int destinationBlock) {
    NxConnection connection;
    connection.SetId(id);
    connection.SetSourceKind(sourceKind);
    connection.SetDestinationKind(1);
    connection.SetDestinationBlockId(destinationBlock);
    connection.AddVertex(0, 0);
    connection.AddVertex(50, 0);
    return connection;
}

} // namespace

TEST_F(GraphicsStoreTest, GraphicsJoinAtTheBackAndLeaveOnlyAsCopies) {
    AddFour();
    AddPlain(5, {0, 0, 20, 20});
    EXPECT_EQ(Order(), "ABCDE");
    NxDataDude::GraphicCopy last;
    EXPECT_EQ(db.GetLastGraphic(last, kChart, kChartId), 1);
    EXPECT_EQ(last->GetName(), "E");
    // Works on the copy alone; a change gets into the store only through UpdateGraphic.
    last->SetName("changed");
    EXPECT_EQ(Order(), "ABCDE") << "a copy changes nothing stored";

    NxDataDude::GraphicCopy graphic;
    EXPECT_EQ(db.GetGraphicAfter(graphic, 5, kChart, kChartId), 1);
    EXPECT_EQ(graphic, nullptr) << "after the last: a null copy";
    EXPECT_EQ(db.GetGraphicAfter(graphic, 2, kChart, kChartId), 1);
    EXPECT_EQ(graphic->GetName(), "C");
    EXPECT_EQ(db.GetGraphicBefore(graphic, 2, kChart, kChartId), 1);
    EXPECT_EQ(graphic->GetName(), "A");
    // Goes on from A, where the call before left the walk, and so runs off the front.
    EXPECT_EQ(db.GetPreviousGraphic(graphic, kChart, kChartId), 1);
    EXPECT_EQ(graphic, nullptr);
    // An unknown id answers 0 here, unlike a walk past either end, which answers 1 with a null
    // copy.
    EXPECT_EQ(db.FindGraphicById(graphic, 9, kChart, kChartId), 0);
    int count = 0;
    EXPECT_EQ(db.GetGraphicCount(count, kChart, kChartId), 1);
    EXPECT_EQ(count, 5);

    NxDataDude::GraphicCopy removed;
    EXPECT_EQ(db.RemoveGraphic(removed, 3, kChart, kChartId), 1);
    EXPECT_EQ(removed->GetName(), "C");
    // Removing an id that is already gone still answers 1. The null copy is the only sign, and it
    // replaces the C left from the first removal.
    EXPECT_EQ(db.RemoveGraphic(removed, 3, kChart, kChartId), 1);
    EXPECT_EQ(removed, nullptr);
    EXPECT_EQ(Order(), "ABDE");
}

// Forward and backward swap a graphic with one neighbour: C moved forward turns ABCD into ACBD.
// Front and back carry it to the end: C gives CABD, B sent back gives ACDB.
TEST_F(GraphicsStoreTest, DrawingOrderMovesOneGraphicAndLeavesTheEndsWhereTheyAre) {
    using Move = int (NxDataDude::*)(int, int, int);
    struct Case {
        const char* name;
        Move move;
        int id;
        // 1 means the id was found, even if the graphic already stood at that end and nothing
        // moved; 0 is for an unknown id.
        int result;
        const char* order;
    } cases[] = {
        {"forwardThird", &NxDataDude::BringGraphicForward, 3, 1, "ACBD"},
        {"backwardSecond", &NxDataDude::SendGraphicBackward, 2, 1, "ACBD"},
        {"forwardHead", &NxDataDude::BringGraphicForward, 1, 1, "ABCD"},
        {"backwardTail", &NxDataDude::SendGraphicBackward, 4, 1, "ABCD"},
        {"frontHead", &NxDataDude::BringGraphicToFront, 1, 1, "ABCD"},
        {"backTail", &NxDataDude::SendGraphicToBack, 4, 1, "ABCD"},
        {"frontThird", &NxDataDude::BringGraphicToFront, 3, 1, "CABD"},
        {"backSecond", &NxDataDude::SendGraphicToBack, 2, 1, "ACDB"},
        {"unknownId", &NxDataDude::BringGraphicToFront, 9, 0, "ABCD"},
    };
    for (const Case& c : cases) {
        // Rebuilds the scope so that each case starts from ABCD and not from the order the last
        // one left.
        db.RemoveScope(kChart, kChartId);
        db.AddScope("Main", kChart, kChartId, nullptr);
        AddFour();
        EXPECT_EQ((db.*c.move)(c.id, kChart, kChartId), c.result) << c.name;
        EXPECT_EQ(Order(), c.order) << c.name;
    }
}

// Graphics 1 and 2 overlap for x from 50 to 99, so the point (60, 10) lies in both, while 3 is far
// away. Graphic 1 was added first and is therefore in front.
TEST_F(GraphicsStoreTest, StackedHitsGoFrontToBackUntilTheOrderChanges) {
    AddPlain(1, {0, 0, 100, 50});
    AddPlain(2, {50, 0, 150, 50});
    AddPlain(3, {200, 200, 210, 210});
    EXPECT_EQ(HitId(true, 60, 10), 0) << "nothing remembered yet";
    EXPECT_EQ(HitId(false, 60, 10), 1);
    EXPECT_EQ(HitId(true, 60, 10), 2);
    EXPECT_EQ(HitId(true, 60, 10), 0);
    EXPECT_EQ(HitId(true, 60, 10), 0) << "the end forgets the remembered hit";

    EXPECT_EQ(HitId(false, 60, 10), 1);
    // Graphic 3 is already the last, so the order stays as it was, yet the remembered hit is
    // dropped. Without this call the next hit would be 2.
    db.SendGraphicToBack(3, kChart, kChartId);
    EXPECT_EQ(HitId(true, 60, 10), 0) << "a change of order forgets the remembered hit";

    // x = 150 equals the right edge of graphic 2. Left and top belong to a rectangle, right and
    // bottom do not, so (149, 49) is its last point.
    EXPECT_EQ(HitId(false, 150, 10), 0) << "the right edge is outside";
    EXPECT_EQ(HitId(false, 120, 50), 0) << "the bottom edge is outside";
    EXPECT_EQ(HitId(false, 149, 49), 2);
}

TEST_F(GraphicsStoreTest, TheStrategyScopeAndMissingScopesHaveNoGraphics) {
    // The real chart holds a graphic with the id asked for below, so an answer taken from the
    // wrong scope would show.
    AddPlain(1, {0, 0, 10, 10});
    NxLumenGraphic graphic({0, 0, 10, 10});
    graphic.SetId(1);
    NxDataDude::GraphicCopy copy;
    // Starts at a value other than 0 to prove that a failing GetGraphicCount still writes the
    // count.
    int count = 7;
    NxRecordingPainter painter;
    // A scope that exists but holds no graphics, a chart that was not added, and a subroutine with
    // a negative id must all answer alike.
    const struct {
        int kind;
        int id;
    } scopes[] = {{NxScopeStrategy, -1}, {kChart, 99}, {NxScopeSubroutine, -5}};
    for (const auto& scope : scopes) {
        const std::string name = "scope " + std::to_string(scope.kind) + "/" + std::to_string(scope.id);
        const int k = scope.kind;
        const int s = scope.id;
        EXPECT_EQ(db.AddGraphic(graphic, k, s), 0) << name;
        EXPECT_EQ(db.FindGraphicById(copy, 1, k, s), 0) << name;
        EXPECT_EQ(db.GetFirstGraphic(copy, k, s), 0) << name;
        EXPECT_EQ(db.GetNextGraphic(copy, k, s), 0) << name;
        EXPECT_EQ(db.GetGraphicAfter(copy, 1, k, s), 0) << name;
        EXPECT_EQ(db.GetLastGraphic(copy, k, s), 0) << name;
        EXPECT_EQ(db.GetGraphicCount(count, k, s), 0) << name;
        EXPECT_EQ(count, 0) << name;
        EXPECT_EQ(db.HasGraphics(k, s), 0) << name;
        EXPECT_EQ(db.UpdateGraphic(graphic, k, s), 0) << name;
        EXPECT_EQ(db.RemoveGraphic(copy, 1, k, s), 0) << name;
        EXPECT_EQ(db.HitTestGraphic(copy, 1, 1, k, s), 0) << name;
        EXPECT_EQ(db.DrawGraphics(painter, k, s, 1.0f, 0, 0, 1), 0) << name;
        EXPECT_EQ(db.SelectGraphicsByKind(0, nullptr, k, s), 0) << name;
        EXPECT_EQ(db.BringGraphicToFront(1, k, s), 0) << name;
        EXPECT_EQ(copy, nullptr) << name;
        // Starts non-empty, because the call must clear the rectangle even when there is nothing
        // to measure.
        NxRect bounds{1, 1, 2, 2};
        db.GetGraphicsBounds(bounds, k, s);
        EXPECT_EQ(bounds, NxRect{}) << name;
    }
}

TEST_F(GraphicsStoreTest, SelectorsPickTheirCategoryAndDeselectTheRest) {
    NxActionBlock action({0, 0, 96, 48}, {}, 0, 1, 0xFFC080);
    action.SetId(1);
    NxConditionBlock condition({0, 100, 96, 164}, {}, 0, 1, 0xC0FF80);
    condition.SetId(2);
    db.AddGraphic(action, kChart, kChartId);
    db.AddGraphic(condition, kChart, kChartId);
    // Connection 3 has source kind 1 and leads to block 2; connection 4 has source kind 3 and
    // leads to block 1. Selectors 8 and 11 tell them apart by that source kind.
    db.AddGraphic(Connection(3, 1, 2), kChart, kChartId);
    db.AddGraphic(Connection(4, 3, 1), kChart, kChartId);

    // Each call uses a new document, so its selection list holds just what this selector picked.
    auto selected = [&](int selector) {
        NxFakeGraphicDocument doc;
        db.SelectGraphicsByKind(selector, &doc, kChart, kChartId);
        std::vector<int> ids;
        for (size_t i = 0; i < doc.selection->GetCount(); ++i)
            ids.push_back(doc.selection->GetAt(i)->GetId());
        // Leave the stored graphics unselected for the next case.
        db.SelectGraphicsByKind(12, nullptr, kChart, kChartId);
        return ids;
    };
    // The selection lists the graphics from back to front, the reverse of the order in which they
    // were added.
    EXPECT_EQ(selected(0), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(selected(1), (std::vector<int>{1}));
    EXPECT_EQ(selected(3), (std::vector<int>{2}));
    EXPECT_EQ(selected(7), (std::vector<int>{4, 3}));
    EXPECT_EQ(selected(8), (std::vector<int>{3}));
    EXPECT_EQ(selected(11), (std::vector<int>{4}));
    // A selector that matches no graphic here leaves the selection empty.
    EXPECT_TRUE(selected(13).empty());
    EXPECT_EQ(db.HasConnectionTo(2, kChart, kChartId), 1);
    // 3 is the id of a connection, not of a block that one leads to, so the answer is 0.
    EXPECT_EQ(db.HasConnectionTo(3, kChart, kChartId), 0);
}

TEST_F(GraphicsStoreTest, UpdateCopiesThroughTheKindsOwnAssignment) {
    NxActionBlock block({0, 0, 96, 48}, {}, 0, 1, 0xFFC080);
    block.SetId(1);
    db.AddGraphic(block, kChart, kChartId);
    // Changes the local block only; the stored one still has its old state until UpdateGraphic.
    block.SetExit(1);
    block.SetName("Fill tank");
    EXPECT_EQ(db.UpdateGraphic(block, kChart, kChartId), 1);
    NxDataDude::GraphicCopy stored;
    db.FindGraphicById(stored, 1, kChart, kChartId);
    EXPECT_EQ(stored->GetName(), "Fill tank");
    EXPECT_EQ(static_cast<NxActionBlock&>(*stored).IsExitUsed(), 1);

    NxConnection other = Connection(1, 1, 5); // same id, another kind: nothing copied
    // The result 1 says that the id was found, not that anything was copied.
    EXPECT_EQ(db.UpdateGraphic(other, kChart, kChartId), 1);
    db.FindGraphicById(stored, 1, kChart, kChartId);
    // The stored object keeps its type. An update assigns into it and does not replace it with the
    // object passed in.
    EXPECT_NE(dynamic_cast<NxActionBlock*>(stored.get()), nullptr);
    EXPECT_EQ(stored->GetName(), "Fill tank");
    block.SetId(8);
    // An update does not add: an id the store does not hold answers 0.
    EXPECT_EQ(db.UpdateGraphic(block, kChart, kChartId), 0);
}

TEST_F(GraphicsStoreTest, SelectedGraphicsMoveAndTakeTheDefaults) {
    NxActionBlock block({0, 0, 96, 48}, {}, 0, 1, 0xFFC080);
    block.SetId(1);
    db.AddGraphic(block, kChart, kChartId);
    AddPlain(2, {200, 0, 300, 10});
    NxFakeGraphicDocument doc;
    // The rectangle takes in block 1, which ends at (96, 48), and leaves out graphic 2, which
    // starts at x = 200.
    db.SelectGraphicsInRect(-1, -1, 100, 100, &doc, kChart, kChartId);
    ASSERT_EQ(doc.selection->GetCount(), 1u);
    // Moves block 1 to (8, 16, 104, 64); graphic 2 is not selected and stays.
    db.OffsetSelectedGraphics(8, 16, kChart, kChartId);
    NxLumenDefaults defaults;
    defaults.m_szActionBlock = {64, 32};
    defaults.m_crefActionBlock = 0x00FF00;
    // Applies the default size of 64 by 32 from the moved corner: 8 + 64 = 72 and 16 + 32 = 48.
    db.ApplyDefaultsToSelected(defaults, &doc, kChart, kChartId);
    NxDataDude::GraphicCopy stored;
    db.FindGraphicById(stored, 1, kChart, kChartId);
    EXPECT_EQ(stored->GetRectBounding(), (NxRect{8, 16, 72, 48})) << "the corner stays";
    EXPECT_EQ(stored->GetColor(), 0x00FF00u);
    db.FindGraphicById(stored, 2, kChart, kChartId);
    EXPECT_EQ(stored->GetRectBounding(), (NxRect{200, 0, 300, 10}));
    NxRect bounds;
    EXPECT_EQ(db.GetGraphicsBounds(bounds, kChart, kChartId), 1);
    // The union of both graphics: left 8 and bottom 48 come from the block, top 0 and right 300
    // from the plain one.
    EXPECT_EQ(bounds, (NxRect{8, 0, 300, 48}));
}

TEST_F(GraphicsStoreTest, NameSearchIsExactFirstThenIgnoresCase) {
    AddPlain(1, {});
    AddPlain(2, {});
    AddPlain(3, {});
    // The braces matter: with NxRect() the line would declare a function instead of a variable.
    NxLumenGraphic lower(NxRect{});
    lower.SetId(4);
    lower.SetName("b");
    db.AddGraphic(lower, kChart, kChartId);
    NxDataDude::GraphicCopy found;
    EXPECT_EQ(db.FindNextGraphicByName(found, "b", kChart, kChartId), 1);
    EXPECT_EQ(found, nullptr) << "nothing remembered";
    // Graphic 2, named B, stands further in front, but the exact match b wins over it.
    db.FindGraphicByName(found, "b", kChart, kChartId);
    EXPECT_EQ(found->GetId(), 4);
    db.FindGraphicByName(found, "B", kChart, kChartId);
    EXPECT_EQ(found->GetId(), 2);
    // The continued search ignores case and goes on behind graphic 2, so it reaches b, which an
    // exact search for B would pass over.
    db.FindNextGraphicByName(found, "B", kChart, kChartId);
    EXPECT_EQ(found->GetId(), 4);
    db.FindNextGraphicByName(found, "B", kChart, kChartId);
    EXPECT_EQ(found, nullptr);
}
