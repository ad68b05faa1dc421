// The editing operations of flowchart documents on one small chart: deleting the selection,
// connections that follow moved and resized blocks, the z-order commands, the first block of a
// new flowchart and the properties command.

#include "ChartEditingSupport.h"
#include "charts/NxContinueBlock.h"
#include "charts/NxGraphicText.h"
#include "platform/docview/NxView.h"

#include <algorithm>

namespace {

// The table compares complete message texts, so this has to match the document's question to the
// letter.
constexpr const char* kQuestion = "Are you sure you want to delete the selected blocks?";

// Block 0 leads to condition 1, whose FALSE exit (connection 7) leads to block 2 and whose
// TRUE exit (connection 8) leads to block 3; continue blocks 4 and 5 jump to block 3; text 6.
class DeleteScene : public ChartScene {
public:
    // The scene sets exits and reference counts by hand, so they must agree with the connections
    // and continue blocks added below. Anyone adding a connection here has to mark the exit it
    // leaves from as well.
    DeleteScene() {
        auto zero = MakeBlock<NxActionBlock>(0, {0, 0, 96, 48});
        zero->SetExit(1);
        auto condition = MakeBlock<NxConditionBlock>(1, {0, 100, 96, 148});
        condition->SetExit(1);
        condition->SetExit(2);
        auto two = MakeBlock<NxActionBlock>(2, {200, 100, 296, 148});
        auto three = MakeBlock<NxActionBlock>(3, {0, 200, 96, 248});
        three->SetName("Three");
        // One reference for each of the continue blocks 4 and 5. The refusal message reports this
        // count, so it must change with the number of blocks that jump here.
        three->AddContinueBlockRef();
        three->AddContinueBlockRef();
        Add(*zero);
        Add(*condition);
        Add(*two);
        Add(*three);
        for (int id : {4, 5}) {
            auto jump = MakeBlock<NxContinueBlock>(id, {200, 100 * id, 296, 100 * id + 48});
            jump->SetTarget(3);
            jump->SetExitUsed(1);
            Add(*jump);
        }
        NxGraphicText text({300, 0, 400, 50});
        text.SetId(6);
        Add(text);
        // The second argument tells the exit: 1 for an action block, 2 for TRUE and 3 for FALSE.
        // It is not the number given to SetExit, where TRUE is 1 and FALSE is 2.
        Add(MakeConnection(7, 3, 1, 2, {{96, 124}, {200, 124}}));
        Add(MakeConnection(8, 2, 1, 3, {{48, 148}, {48, 200}}));
        Add(MakeConnection(9, 1, 0, 1, {{48, 48}, {48, 100}}));
    }
    // Order gives the ids in stacking order. Sorting them lets the table list the survivors
    // without depending on how the graphics are stacked.
    std::vector<int> Remaining() {
        std::vector<int> ids = Order();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

class DeleteTest : public ::testing::Test, public DeleteScene {};

class RecordingView : public NxView {
public:
    int updates = 0;
    NxFrame* GetParentFrame() const override { return nullptr; }
    void OnUpdate(NxView*, int64_t, const NxRegion*) override { ++updates; }
};

} // namespace

// Each case starts from ten graphics. Deleting blocks 3, 4 and 5 also takes connection 8, which
// leads to block 3, and leaves seven. It calls for a compile three times, once for each block, so
// a connection that goes with its block adds no call.
TEST(FlowchartDelete, DeletesWhatItMayAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        int mode;
        std::vector<int> answers;
        std::vector<std::string> messages;
        std::vector<int> remaining;
        std::vector<int> selectionAfter;
        int needsCompileCalls;
    } cases[] = {
        {"connections only: no question", {7}, 0, {}, {}, {0, 1, 2, 3, 4, 5, 6, 8, 9}, {}, 1},
        {"Debug mode: nothing, not even the question",
         {2},
         1,
         {},
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {2},
         0},
        {"No keeps everything", {2}, 0, {IDNO}, {kQuestion}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2}, 0},
        {"block 0 is refused, the other goes with its connection",
         {0, 2},
         0,
         {IDYES},
         {kQuestion, "Block zero cannot be deleted."},
         {0, 1, 3, 4, 5, 6, 8, 9},
         {0},
         1},
        {"a block continue blocks point at is refused with its name and count",
         {3},
         0,
         {IDYES},
         {kQuestion, "Cannot delete block \"Three\".  It is referenced by 2 Continue Block(s)."},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {3},
         0},
        {"a target goes together with its continue blocks",
         {4, 3, 5},
         0,
         {IDYES},
         {kQuestion},
         {0, 1, 2, 6, 7, 9},
         {},
         3},
        {"a text asks and needs no compile",
         {6},
         0,
         {IDYES},
         {kQuestion},
         {0, 1, 2, 3, 4, 5, 7, 8, 9},
         {},
         0},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because deletions, queued answers and counters would
        // otherwise carry over into the next one.
        DeleteScene fixture;
        // Entering Debug mode clears the selection: the mode comes first.
        fixture.doc.SetMode(c.mode);
        // Select adds to what is already selected, so one call for each id builds the selection in
        // the order of the table. In the case {4, 3, 5} the target stands between its continue
        // blocks.
        for (int id : c.selected)
            fixture.Select({id});
        for (int answer : c.answers)
            fixture.app.messages->QueueAnswer(answer);
        fixture.doc.OnEditDelete();
        EXPECT_EQ(fixture.app.messages->Texts(), c.messages) << c.what;
        EXPECT_EQ(fixture.Remaining(), c.remaining) << c.what;
        EXPECT_EQ(fixture.SelectionIds(), c.selectionAfter) << c.what;
        EXPECT_EQ(fixture.doc.needsCompileCalls, c.needsCompileCalls) << c.what;
        // The scene holds ten graphics, so fewer than ten left means that something was deleted.
        // The modified mark must be set in exactly those cases, not after a refusal or a No.
        EXPECT_EQ(fixture.doc.IsModified() != 0, c.remaining.size() < 10) << c.what;
    }
}

TEST_F(DeleteTest, DeletedConnectionsFreeTheExitTheyUsed) {
    // Block 2 at the FALSE exit goes: the condition's exit 2 is free, its TRUE exit still used.
    Select({2});
    app.messages->QueueAnswer(IDYES);
    doc.DeleteSelection();
    // The result is the number of the free exit, not just a yes or no: 2 is the FALSE exit that
    // connection 7 used.
    EXPECT_EQ(StoredAs<NxConditionBlock>(1)->HasFreeExit(), 2);
    // Connection 9 goes, block 0 stays: its exit is free, also on its selected working copy.
    Select({0, 9});
    app.messages->QueueAnswer(IDYES);
    doc.DeleteSelection();
    EXPECT_EQ(StoredAs<NxActionBlock>(0)->HasFreeExit(), 1);
    // Block 0 is refused and stays selected, so it exists twice: stored and as a working copy.
    // Both must show the free exit, since writing back a stale copy later would mark it as used
    // again.
    EXPECT_EQ(dynamic_cast<NxActionBlock*>(doc.GetSelection()->FindById(0))->HasFreeExit(), 1);
}

TEST_F(DeleteTest, RefusedCopiesComeBackInReverseOrder) {
    for (int id : {10, 11}) {
        auto block = MakeBlock<NxActionBlock>(id, {400, 100 * id, 496, 100 * id + 48});
        // A reference is enough to have the block refused, even though no continue block in the
        // scene points at it.
        block->AddContinueBlockRef();
        Add(*block);
    }
    Select({10, 0, 11});
    app.messages->QueueAnswer(IDYES);
    doc.DeleteSelection();
    // Blocks 10, 0 and 11 are all refused. They return to the selection from last to first, so
    // code that relies on the selection order sees it reversed after a refused deletion.
    EXPECT_EQ(SelectionIds(), (std::vector<int>{11, 0, 10}));
    EXPECT_FALSE(doc.IsModified()) << "nothing was deleted";
}

// ---- Connections follow blocks ----

TEST(FlowchartEditing, MovedBlocksTakeTheirConnectionEndsAlong) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::vector<NxPoint> vertices;
    } cases[] = {
        {"source only: the first vertex", {1}, {{106, 29}, {150, 24}, {200, 24}}},
        {"destination only: the last vertex", {2}, {{96, 24}, {150, 24}, {210, 29}}},
        {"both: every vertex", {1, 2}, {{106, 29}, {160, 29}, {210, 29}}},
    };
    for (const Case& c : cases) {
        ChartScene fixture;
        fixture.Add(*MakeBlock<NxActionBlock>(1, {0, 0, 96, 48}));
        fixture.Add(*MakeBlock<NxActionBlock>(2, {200, 0, 296, 48}));
        fixture.Add(MakeConnection(3, 1, 1, 2, {{96, 24}, {150, 24}, {200, 24}}));
        for (int id : c.selected)
            fixture.Select({id});
        fixture.doc.MoveSelectionConnections(10, 5);
        // Read back from the database, so the moved vertices must have been stored and not just
        // changed in a copy.
        auto connection = fixture.StoredAs<NxConnection>(3);
        std::vector<NxPoint> points;
        for (size_t i = 0; i < connection->GetVertexList().GetCount(); ++i)
            points.push_back(connection->GetVertexList().PointAt(i));
        EXPECT_EQ(points, c.vertices) << c.what;
    }
}

TEST(FlowchartEditing, ResizedBlockReroutesItsConnectionEndsUntilOneLiesOnNoSide) {
    auto block = MakeBlock<NxActionBlock>(1, {0, 0, 96, 48});
    {
        ChartScene scene;
        scene.Add(*block);
        scene.Add(*MakeBlock<NxActionBlock>(2, {300, 0, 396, 48}));
        scene.Add(MakeConnection(3, 1, 1, 2, {{96, 24}, {300, 24}}));  // leaves the right side
        scene.Add(MakeConnection(4, 1, 2, 1, {{300, 30}, {104, 24}})); // ends 8 units right of it
        // The block still has its old rectangle, which decides the side an end lies on; the four
        // numbers give the new one. Both ends belong to the right side and land at its new middle,
        // x 192 and y 48.
        scene.doc.RerouteBlockConnections(*block, 0, 0, 192, 96);
        EXPECT_EQ(scene.StoredAs<NxConnection>(3)->GetVertexList().PointAt(0), (NxPoint{192, 48}));
        EXPECT_EQ(scene.StoredAs<NxConnection>(4)->GetVertexList().PointAt(1), (NxPoint{192, 48}));
    }

    // An end at (105, 24) lies on no side: the rerouting stops there, the later connection
    // keeps its vertices too.
    ChartScene fixture;
    fixture.Add(*block);
    fixture.Add(*MakeBlock<NxActionBlock>(2, {300, 0, 396, 48}));
    // Added before connection 3 on purpose. The connections are handled in stored order, so the
    // end that fits no side is met first, and connection 3 is never reached.
    fixture.Add(MakeConnection(4, 1, 2, 1, {{300, 30}, {105, 24}}));
    fixture.Add(MakeConnection(3, 1, 1, 2, {{96, 24}, {300, 24}}));
    fixture.doc.RerouteBlockConnections(*block, 0, 0, 192, 96);
    EXPECT_EQ(fixture.StoredAs<NxConnection>(4)->GetVertexList().PointAt(1), (NxPoint{105, 24}));
    EXPECT_EQ(fixture.StoredAs<NxConnection>(3)->GetVertexList().PointAt(0), (NxPoint{96, 24}));
}

// ---- Z-order ----

TEST(FlowchartEditing, ZOrderCommandsMoveTheSelectedGraphics) {
    // The order lists run from front to back. Bringing {3, 4} forward moves 3 past 2 and then 4
    // past 2, giving 1, 3, 4, 2. With {1, 2} the first is already in front, so only 2 moves, and
    // the pair changes places. Sending backward mirrors this at the other end.
    struct Case {
        const char* what;
        std::vector<int> selected;
        void (NxFlowchartDocument::*command)();
        std::vector<int> order;
    } cases[] = {
        {"to front: positions 3 and 7 become 1 and 2 in their order",
         {3, 7},
         &NxFlowchartDocument::OnBringToFront,
         {3, 7, 1, 2, 4, 5, 6, 8}},
        {"forward: the first two change places",
         {1, 2},
         &NxFlowchartDocument::OnBringForward,
         {2, 1, 3, 4, 5, 6, 7, 8}},
        {"forward: two behind an unselected one both move",
         {3, 4},
         &NxFlowchartDocument::OnBringForward,
         {1, 3, 4, 2, 5, 6, 7, 8}},
        {"to back: in their order", {2, 5}, &NxFlowchartDocument::OnSendToBack, {1, 3, 4, 6, 7, 8, 2, 5}},
        {"backward: the last two change places",
         {7, 8},
         &NxFlowchartDocument::OnSendBackward,
         {1, 2, 3, 4, 5, 6, 8, 7}},
    };
    for (const Case& c : cases) {
        ChartScene fixture;
        for (int id = 1; id <= 8; ++id)
            fixture.Add(*MakeBlock<NxActionBlock>(id, {0, 100 * id, 96, 100 * id + 48}));
        for (int id : c.selected)
            fixture.Select({id});
        (fixture.doc.*c.command)();
        EXPECT_EQ(fixture.Order(), c.order) << c.what;
        EXPECT_TRUE(fixture.doc.IsModified()) << c.what;
        // A new stacking order changes the document, so it counts as modified, but it does not
        // call for a compile.
        EXPECT_EQ(fixture.doc.needsCompileCalls, 0) << c.what;
    }
}

// ---- Creating and properties ----

TEST_F(ChartEditingTest, FirstBlockIsBlockZeroAtTheOriginWithTheDefaultSize) {
    // The first block gets id 0 and its name is made from that id. Deletion treats this id
    // specially and refuses it, so the numbering has to start here.
    EXPECT_EQ(doc.CreateBlock("", 0, {0, 0}), 1);
    auto block = StoredAs<NxActionBlock>(0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetNameRef(), "Block 0");
    // Read from the document's defaults and not written as numbers, so the test still holds when
    // the default size changes.
    const NxSize size = doc.GetDefaults().m_szActionBlock;
    EXPECT_EQ(block->GetRectBounding(), (NxRect{0, 0, size.cx, size.cy}));
    EXPECT_EQ(block->GetOwnerId(), kChartId);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.needsCompileCalls, 1);
}

TEST_F(ChartEditingTest, PropertiesMarkModifiedAfterEveryOkAndRepaintOnlyOnAChange) {
    RecordingView view;
    doc.AddView(&view);
    // Nothing has been set up to accept the dialog yet, so the command returns 0 and must leave
    // the document unmodified.
    EXPECT_EQ(doc.EditProperties(), 0);
    EXPECT_FALSE(doc.IsModified());

    app.hooks->defaultsAnswer = 1;
    // Accepts the dialog with the colour the grid already has. OK marks the document as modified
    // even so, but the view gets no update.
    app.hooks->chosenGridColor = doc.GetDefaults().m_crefGrid;
    EXPECT_EQ(doc.EditProperties(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.updates, 0);

    // Flipping the low eight bits gives a colour that is certain to differ from the current one.
    // This time the view is updated once, and the grid takes over the new colour.
    app.hooks->chosenGridColor = doc.GetDefaults().m_crefGrid ^ 0xFF;
    EXPECT_EQ(doc.EditProperties(), 1);
    EXPECT_EQ(view.updates, 1);
    EXPECT_EQ(doc.GetGrid().GetColor(), app.hooks->chosenGridColor);
    // The view is local to this test, while the document belongs to the fixture and lives longer.
    doc.RemoveView(&view);
}
