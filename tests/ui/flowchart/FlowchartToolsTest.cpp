// The drawing tools driven over a fixture chart through its document and a window of the
// test's own: selecting, the band, moving and resizing, connection ends, placing, connecting,
// text, pan, breakpoints, the placement outline on entering and leaving, and the feedback
// painted over the picture.

#include "core/NxOwnedAs.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxFlowchartViewSeam.h"
#include "charts/NxGraphicText.h"
#include "core/NxSelectionHandle.h"
#include "database/NxDataDude.h"
#include "fakes/NxTestDocumentFrame.h"
#include "platform/docview/NxView.h"
#include "platform/gdi/NxQtPainter.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxToolCursor.h"
#include "ui/flowchart/NxFlowchartToolHost.h"
#include "ui/flowchart/NxFlowchartTools.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/flowchart/QtTextWin.h"

#include <QPainter>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// AddBlock, Block and GraphicCount work with a scope id, and the first two take any id other than
// this one as belonging to a scope of kind 2, so the two ids must stay different.
constexpr int kChartId = 5;
constexpr int kSubroutineId = -9;

// Wraps a document class to count the calls that ask for a compile. Calls with 0 are passed on
// without being counted, and every call still reaches the wrapped class, so the document behaves
// as it would without the counter.
template <class Document> class Recording : public Document {
public:
    using Document::Document;
    void SetNeedsCompile(int needsCompile) override {
        needsCompileCalls += needsCompile ? 1 : 0;
        Document::SetNeedsCompile(needsCompile);
    }
    int needsCompileCalls = 0;
};

// The window the tools work in: 800 by 600 pixels of the chart as the database draws it with
// the tools' feedback over it, painted when grabbed. It records what the tools ask of it: the
// repaints of the feedback, the document's repaints (each one draws the graphics again), the
// pan's origin and where the bars stand. It is a view of the document, so the application finds it as the
// active view, and a widget, so the in-place editor opens in it.
class ToolHost : public QWidget, public NxView, public NxFlowchartViewSeam, public NxFlowchartToolHost {
public:
    // The tools get a reference to this window while it is still being built. They are the last
    // member, so the frame reference, the origin and the text edit they reach through it exist
    // before them and outlive them.
    explicit ToolHost(NxFrame& frame) : m_frame(frame), tools(*this) { resize(800, 600); }

    // ---- NxView ----
    NxFrame* GetParentFrame() const override { return &m_frame; }
    // Counts document updates and paints nothing itself. A test that sets the counter to 0 can
    // then tell whether an action made the document ask its views for a new picture.
    void OnUpdate(NxView*, int64_t, const NxRegion*) override { ++composed; }

    // ---- NxFlowchartViewSeam ----
    QObject* GetWindow() override { return this; }
    void CancelConnection() override { tools.CancelConnection(); }

    // ---- NxFlowchartToolHost ----
    NxFlowchartDocument* GetFlowchartDocument() const override {
        // The cast gives null when the view has no document or one of another kind, and paintEvent
        // relies on that to leave early.
        return dynamic_cast<NxFlowchartDocument*>(GetDocument());
    }
    float ZoomFactor() const override { return zoom; }
    NxPoint GetOrigin() const override { return origin; }
    void SetToolCursor(int) override {}
    // The capture is a plain flag that IsMouseHeld reads back. The real mouse is not grabbed, so a
    // test that presses without releasing does not block the desktop.
    void CaptureMouse(bool on) override { captured = on; }
    bool IsMouseHeld() const override { return captured; }
    NxRect ScreenArea() const override {
        // The window's area in screen coordinates, with right and bottom one past the last pixel:
        // a window 800 wide whose left edge is at 10 gives a right edge of 810.
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        return {topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height()};
    }
    void AutoScroll(bool, int) override {}
    void SetOrigin(NxPoint to) override { origin = to; }
    // Copies the origin at the moment of the call. A difference between bars and origin therefore
    // shows that the picture has moved and the scroll bars have not been told yet.
    void SyncScrollBars() override { bars = origin; }
    // Adds the region to what was asked for before and schedules no paint. A test clears the
    // record first and afterwards compares the whole sum with the places it expects.
    void RepaintOverlay(const QRegion& device) override { overlayPainted += device; }
    NxInPlaceTextEdit& TextEdit() override { return textEdit; }
    NxView& EditorView() override { return *this; }
    void EndOtherTextEdits() override {}

    NxFrame& m_frame;
    float zoom = 1.0f;
    NxPoint origin;
    NxPoint bars;
    bool captured = false;
    int composed = 0;
    QRegion overlayPainted;
    // Public, so that a test can put the window into the state of an open editor by setting the
    // fields, without opening one.
    NxInPlaceTextEdit textEdit;
    NxFlowchartTools tools;

protected:
    // The order of the layers matters: the background fills the whole window, the graphics go over
    // it, and the feedback comes last so that nothing covers it. The zoom and origin passed to
    // DrawGraphics are the same ones the tools read through the host.
    void paintEvent(QPaintEvent*) override {
        QPainter qt(this);
        NxQtPainter painter(qt);
        NxFlowchartDocument* document = GetFlowchartDocument();
        if (!document)
            return;
        painter.FillRect({0, 0, width(), height()},
                         NxBrush::Solid(document->GetDefaults().m_crefFlowchartBackground));
        NxGetApp()->GetDataDude().DrawGraphics(painter, document->GetScopeKind(), document->GetId(), zoom,
                                               origin.x, origin.y, /*showBlockIds=*/0);
        tools.DrawOverlay(painter);
    }
};

// A document window whose active view is the one given.
class ViewFrame : public NxFrame {
public:
    // Null until a test sets it, so a frame made without further steps has no active view.
    NxView* GetActiveView() const override { return m_pView; }
    NxView* m_pView = nullptr;
};

// The application with the active document window the test chooses.
class ToolsApp : public NxLumenApp {
public:
    // Null by default, which leaves the application without an active document window. A test that
    // points it at a local frame must set it back to null before that frame goes out of scope.
    NxFrame* GetActiveFrame() const override { return m_pActiveFrame; }
    NxFrame* m_pActiveFrame = nullptr;
};

class FlowchartToolsTest : public BasicDialogTest<ToolsApp> {
protected:
    // The scope goes into the database before the document is shown, so that the graphics added
    // later have a chart to belong to. The beep hook and the connection type chooser replace sound
    // and popup with counters; the chooser reads popupAnswer at the time of the question, so a
    // test may change the answer after this point.
    void SetUp() override {
        BasicDialogTest::SetUp();
        NxSetBeepHook([this](uint32_t) { ++beeps; });
        database().AddScope("Main", NxScopeChart, kChartId, nullptr);
        Show(chart, host);
        tools().SetConnectionTypeChooser([this] {
            ++popups;
            return popupAnswer;
        });
    }
    // The beep hook holds a pointer to this test object and must be gone before the object is. The
    // window is a later member than the chart and is destroyed first, so the chart has to drop its
    // view here or it would keep a pointer to a dead window.
    void TearDown() override {
        NxSetBeepHook({});
        chart.RemoveView(&host);
    }
    // Makes the document new, gives it a white background, attaches the window and lets the
    // pending show and paint events run. White matters to the test that looks for a drawn line: it
    // takes any other colour at the line's middle as proof.
    void Show(NxFlowchartDocument& document, ToolHost& window) {
        document.OnNewDocument();
        document.GetDefaults().m_crefFlowchartBackground = 0xFFFFFF;
        document.AddView(&window);
        window.show();
        QCoreApplication::processEvents();
    }
    NxDataDude& database() { return m_app.GetDataDude(); }
    NxFlowchartTools& tools() { return host.tools; }
    void UseTool(int tool) { m_app.SetCurrentTool(tool); }

    // Builds a block and stores it straight in the database, past the document, so the chart is
    // not marked by the setup. The type is an action block unless the caller names another.
    template <class Block = NxActionBlock> void AddBlock(int id, const NxRect& r, int scope = kChartId) {
        Block block;
        block.SetId(id);
        block.SetName("B" + std::to_string(id));
        block.SetColor(0x80C0FF);
        // The qualified name calls the base class's SetRect directly, even if the block type
        // overrides it. The tests depend on the exact rectangle, also for sizes such as 90 by 35
        // that a block's own rules might not accept.
        block.NxLumenBaseGraphic::SetRect(r.left, r.top, r.right, r.bottom);
        block.SetOwnerId(scope);
        database().AddGraphic(block, scope == kChartId ? NxScopeChart : 2, scope);
    }
    // Stores a connection with the given points and claims the source's exit as well, because the
    // two belong together in the data. The source block must already be in the chart, since
    // SetExit reads it back and changes it.
    void AddConnection(int id, int kind, int from, int to, std::initializer_list<NxPoint> points) {
        NxConnection connection;
        connection.SetId(id);
        connection.SetSourceKind(kind);
        connection.SetDestinationKind(1);
        connection.SetSourceBlockId(from);
        connection.SetDestinationBlockId(to);
        for (NxPoint p : points)
            connection.AddVertex(p.x, p.y);
        database().AddGraphic(connection, NxScopeChart, kChartId);
        // Kind 3 takes exit 2 and the other kinds take exit 1. A connection of kind 3 from block 4
        // thus leaves that block's exit 1 free.
        SetExit(from, kind == 3 ? 2 : 1);
    }
    // Changing the fetched block alone has no effect on the chart; the change counts once
    // UpdateGraphic writes it back.
    void SetExit(int id, int exit) {
        auto block = Block(id);
        block->SetExit(exit);
        database().UpdateGraphic(*block, NxScopeChart, kChartId);
    }
    // Reads the database at each call and hands the result to the caller, so it must be called
    // after the action under test; an object fetched earlier does not show later changes. The
    // result is null when the chart has no such graphic.
    std::unique_ptr<NxInstructionBlock> Block(int id, int scope = kChartId) {
        NxDataDude::GraphicCopy copy;
        database().FindGraphicById(copy, id, scope == kChartId ? NxScopeChart : 2, scope);
        return NxOwnedAs<NxInstructionBlock>(std::move(copy));
    }
    std::unique_ptr<NxConnection> Connection(int id) {
        NxDataDude::GraphicCopy copy;
        database().FindGraphicById(copy, id, NxScopeChart, kChartId);
        return NxOwnedAs<NxConnection>(std::move(copy));
    }
    NxRect RectOf(int id) {
        NxDataDude::GraphicCopy copy;
        database().FindGraphicById(copy, id, NxScopeChart, kChartId);
        // A graphic that is not found gives a default rectangle, so a comparison with real bounds
        // fails instead of crashing.
        return copy ? copy->GetRectBounding() : NxRect{};
    }
    int GraphicCount(int kind = NxScopeChart, int scope = kChartId) {
        int count = 0;
        database().GetGraphicCount(count, kind, scope);
        return count;
    }
    // Returns the ids as a set, so the expectations do not depend on the order in which graphics
    // were selected.
    std::set<int> Selected() {
        std::set<int> ids;
        auto* selection = chart.GetSelection();
        for (size_t i = 0; i < selection->GetCount(); ++i)
            ids.insert(selection->GetAt(i)->GetId());
        return ids;
    }
    // Gives the middle of a selection handle, the point to press for a resize. The handle comes
    // from the selection's own copy of the graphic, so the graphic must be selected first. The
    // number is compared with the handle's id and is not its position in the list.
    NxPoint HandleOf(int id, int number) {
        const NxLumenGraphic* copy = chart.GetSelection()->FindById(id);
        const auto& handles = copy->GetSelectionHandles();
        for (size_t i = 0; i < handles.GetCount(); ++i)
            if (handles.GetAt(i)->GetId() == number) {
                const NxRect r = handles.GetAt(i)->GetRectBounding();
                return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            }
        // Records the failure and goes on with a default point, as a helper with a return value
        // cannot use a fatal assertion.
        ADD_FAILURE() << "no handle " << number;
        return {};
    }

    // ---- The mouse, in window pixels, with the flags a window hands the tools ----
    static uint32_t FlagsOf(Qt::KeyboardModifiers modifiers, bool leftHeld) {
        // The button flag tells the tools whether the left button is down when the event arrives:
        // Press and Drag pass it, Release does not, since the button is already up by then.
        uint32_t flags = leftHeld ? NxFlowchartTools::MK_LBUTTON : 0;
        if (modifiers & Qt::ShiftModifier)
            flags |= NxFlowchartTools::MK_SHIFT;
        if (modifiers & Qt::ControlModifier)
            flags |= NxFlowchartTools::MK_CONTROL;
        return flags;
    }
    void Press(NxPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        tools().OnLButtonDown(FlagsOf(modifiers, true), at);
    }
    void Drag(NxPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        tools().OnMouseMove(FlagsOf(modifiers, true), at);
    }
    // A move with no button and no modifier, as opposed to Drag, which reports the left button
    // held.
    void Hover(NxPoint at) { tools().OnMouseMove(0, at); }
    // The target lets a test send the release to another window than the fixture's. No press has
    // to come before it.
    void Release(NxPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, ToolHost* target = nullptr) {
        (target ? target : &host)->tools.OnLButtonUp(FlagsOf(modifiers, false), at);
    }
    // A press and a release at one point with no move between them, which matters to the connect
    // tool: its start point otherwise comes from a move.
    void Click(NxPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Press(at, modifiers);
        Release(at, modifiers);
    }
    void DragFromTo(NxPoint from, NxPoint to) {
        Press(from);
        Drag(to);
        Release(to);
    }
    void Snapshot(const char* name) {
        // Lets pending events run first, so that the picture shows the state the test has just
        // reached.
        QCoreApplication::processEvents();
        WriteSnapshot(&host, ("FlowchartTools_" + std::string(name)).c_str());
    }

    // The order of these members is needed: the window keeps a reference to the frame, so the
    // frame is built before it and destroyed after it.
    Recording<CChartDoc> chart{kChartId};
    NxTestDocumentFrame frame;
    ToolHost host{frame};
    int beeps = 0;
    int popups = 0;
    // What the connection type popup answers: 1 picks the true exit of a condition block, -1
    // cancels.
    int popupAnswer = 1;
};

// ---- The select tool ----

TEST_F(FlowchartToolsTest, ClicksSelectAloneShiftTogglesAtThePressAndCtrlCyclesStackedGraphics) {
    // Blocks 1 and 2 share the area from (150, 120) to (196, 148). The point (110, 110) hits block
    // 1 alone, (160, 130) hits both, and block 3 stands apart from them.
    AddBlock(1, {100, 100, 196, 148});
    AddBlock(2, {150, 120, 246, 168}); // behind block 1 where they overlap
    AddBlock(3, {400, 100, 496, 148});
    Click({420, 120});
    EXPECT_EQ(Selected(), (std::set<int>{3}));
    Click({110, 110});
    EXPECT_EQ(Selected(), (std::set<int>{1})) << "a click selects alone";

    Press({420, 120}, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<int>{1, 3})) << "Shift toggles at the press";
    Release({420, 120}, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<int>{1, 3}));
    Click({420, 120}, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::set<int>{1}));

    // Block 1 is still selected from the Shift-clicks, so the first Ctrl-click steps to block 2
    // behind it, the second wraps to block 1 and the third goes to block 2 again.
    const NxPoint stacked{160, 130};
    const int expected[] = {2, 1, 2};
    for (int id : expected) {
        Click(stacked, Qt::ControlModifier);
        EXPECT_EQ(Selected(), (std::set<int>{id})) << "Ctrl-clicks step through and wrap";
    }
}

// Blocks 1, 2 and 3 start at the same corner and differ by one edge each, so a band ending at
// (201, 153) separates them: 200 and 140 lie inside, while a right edge of 201 or a bottom edge of
// 153 does not.
TEST_F(FlowchartToolsTest, ABandActsAsAClickUpTo3By3AndSelectsWhatLiesWhollyInside) {
    AddBlock(1, {110, 105, 200, 140}); // inside
    AddBlock(2, {110, 105, 201, 140}); // its right edge on the band's
    AddBlock(3, {110, 105, 150, 153}); // its bottom edge on the band's
    AddBlock(4, {300, 300, 396, 348});
    // Something has to be selected first, or the empty selection after the tiny band would prove
    // nothing.
    Click({320, 320});
    ASSERT_EQ(Selected(), (std::set<int>{4}));

    // The pointer at (298, 202) aligns to (296, 200), and one unit more gives the corner (297,
    // 201). The press at (296, 200) then leaves a band 1 wide and 1 high, which is below the limit
    // for a real band.
    Press({296, 200});
    Drag({298, 202});
    EXPECT_EQ(tools().GetDragRect(), (NxRect{296, 200, 297, 201})) << "one unit past the aligned pointer";
    Release({298, 202});
    EXPECT_TRUE(Selected().empty()) << "a band of 1 by 1 is a click on nothing";

    Press({99, 99});
    Drag({200, 152});
    EXPECT_EQ(tools().GetDragRect(), (NxRect{99, 99, 201, 153})) << "the start corner is not aligned";
    EXPECT_TRUE(tools().IsDragRectShown());
    Release({200, 152});
    EXPECT_EQ(Selected(), (std::set<int>{1})) << "right and bottom edges are outside the band";
    EXPECT_EQ(tools().GetDragState(), NxFlowchartTools::dragNone);

    // Dragged up and left, the pointer at 50 aligns to 48 and the extra unit goes the other way,
    // to 47. The press point 99 becomes the right and bottom edge.
    Press({99, 99});
    Drag({50, 50});
    EXPECT_EQ(tools().GetDragRect(), (NxRect{47, 47, 99, 99})) << "the band grows outward to the left too";
    Release({50, 50});
}

// Block 1 moves by (-13, 21), which puts its corner at (-13, 21). Alignment cuts towards zero to
// steps of 8: -13 becomes -8, not -16, and 21 becomes 16, not 24. The connection's first point
// moves by the aligned distance, from (96, 24) to (88, 40), not by the pointer's distance.
TEST_F(FlowchartToolsTest, AMoveAlignsTheBoundsAndCarriesOnlyTheAttachedEndOfAConnection) {
    AddBlock(1, {0, 0, 96, 48});
    AddBlock(2, {300, 100, 396, 148});
    AddBlock(3, {504, 104, 600, 152});
    AddConnection(10, 1, 1, 2, {{96, 24}, {150, 24}, {150, 124}, {300, 124}});
    Press({10, 10});
    Drag({-3, 31}); // the bounds' corner at (-13, 21)
    EXPECT_EQ(tools().GetDragRect(), (NxRect{-8, 16, 88, 64}));
    Release({-3, 31});
    EXPECT_EQ(RectOf(1), (NxRect{-8, 16, 88, 64}));
    const std::unique_ptr<NxConnection> connection = Connection(10);
    const NxVertexList& vertices = connection->GetVertexList();
    EXPECT_EQ(vertices.PointAt(0), (NxPoint{88, 40})) << "the attached end follows";
    EXPECT_EQ(vertices.PointAt(1), (NxPoint{150, 24})) << "bend points stay";
    EXPECT_EQ(vertices.PointAt(3), (NxPoint{300, 124}));
    EXPECT_TRUE(chart.IsModified());

    // The first move has already marked the document, so the flag is cleared to make the later
    // check speak about the second move alone.
    chart.SetModifiedFlag(0);
    Click({520, 120});
    Press({520, 120});
    // A move by 2 puts the corner at (506, 106), which aligns back to (504, 104). The block
    // therefore stays where it was although the pointer moved.
    Drag({522, 122});
    Release({522, 122});
    EXPECT_EQ(RectOf(3), (NxRect{504, 104, 600, 152})) << "nothing after alignment";
    EXPECT_TRUE(chart.IsModified()) << "a move still marks the document modified";

    // Block 1 now lies from (-8, 16) to (88, 64), so this point hits it and Shift adds it to the
    // selected block 3. The plain click that follows must reduce the two to one.
    Click({20, 40}, Qt::ShiftModifier);
    ASSERT_EQ(Selected(), (std::set<int>{1, 3}));
    Click({20, 40});
    EXPECT_EQ(Selected(), (std::set<int>{1})) << "a release at the press point is a click";
}

TEST_F(FlowchartToolsTest, AResizeKeepsTheOppositeEdgesAlignsTheSizeAndCutsItToTheLimits) {
    struct Row {
        const char* what;
        int handle;
        NxPoint to;
        // The rectangle shown during the drag: aligned, but not yet held to the smallest and
        // largest size.
        NxRect dragged;
        // The rectangle in the chart after the release, when the size limits have been applied.
        NxRect stored;
    };
    // A block's size is cut down to steps of 16: 40 becomes 32, 20 becomes 16, 3000 becomes 2992,
    // 130 becomes 128 and 90 becomes 80. The limits come later and move the dragged or the bottom
    // right edge: a top edge at 32 with height 16 keeps its top and gets its bottom at 64 instead
    // of 48.
    const Row rows[] = {
        {"top middle keeps the bottom, height 40 aligned to 32",
         5,
         {48, 8},
         {0, 16, 96, 48},
         {0, 16, 96, 48}},
        {"height 20 aligns to 16 and becomes 32 by the bottom edge",
         5,
         {48, 28},
         {0, 32, 96, 48},
         {0, 32, 96, 64}},
        {"width 3000 is cut to 2048 by the right edge", 6, {3000, 24}, {0, 0, 2992, 48}, {0, 0, 2048, 48}},
        {"bottom right aligns both", 3, {130, 90}, {0, 0, 128, 80}, {0, 0, 128, 80}},
    };
    int id = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row works on a new block at the same place. The block of the row before is removed
        // at the end of the loop, so the click at (10, 10) cannot hit an old one.
        AddBlock(id, {0, 0, 96, 48});
        Click({10, 10});
        ASSERT_EQ(Selected(), (std::set<int>{id}));
        Press(HandleOf(id, row.handle));
        EXPECT_EQ(tools().GetDragState(), NxFlowchartTools::dragResize);
        Drag(row.to);
        EXPECT_EQ(tools().GetDragRect(), row.dragged);
        Release(row.to);
        EXPECT_EQ(RectOf(id), row.stored);
        // The selection holds its own copy of the graphic. If the release updated the database
        // alone, the handles and the next drag would start from the old bounds.
        EXPECT_EQ(chart.GetSelection()->FindById(id)->GetRectBounding(), row.stored)
            << "the working copy too";
        // The selection is emptied before the block leaves the database, so that it keeps no copy
        // of a graphic that no longer exists.
        chart.ClearSelection();
        std::unique_ptr<NxLumenGraphic> removed;
        database().RemoveGraphic(removed, id, NxScopeChart, kChartId);
        ++id;
    }

    NxGraphicText text(NxRect{200, 200, 280, 240});
    text.SetId(20);
    text.SetName("Tank level");
    database().AddGraphic(text, NxScopeChart, kChartId);
    Click({210, 210});
    ASSERT_EQ(Selected(), (std::set<int>{20}));
    // Handle 3 is the bottom right corner. The pointer at (213, 205) makes the text 13 wide and 5
    // high, and steps of 8 leave 8 and 0: a text may shrink to no height during the drag, where a
    // block would be aligned to 16.
    Press(HandleOf(20, 3));
    Drag({213, 205});
    EXPECT_EQ(tools().GetDragRect(), (NxRect{200, 200, 208, 200})) << "a text's edge follows to 8";
    Release({213, 205});
    EXPECT_TRUE(chart.IsModified());
}

// ---- Connection ends ----

class ConnectionEndsTest : public FlowchartToolsTest {
protected:
    // Connection 10 runs from the right side of block 1 to the left side of block 2, and adding it
    // claims the exit of block 1. Block 3 has its one exit free and condition block 4 has both.
    // The click in the middle of the line selects the connection, which a press on one of its ends
    // needs to start a vertex drag.
    void SetUp() override {
        FlowchartToolsTest::SetUp();
        AddBlock(1, {0, 0, 96, 48});
        AddBlock(2, {200, 0, 296, 48});
        AddBlock(3, {0, 200, 96, 248});
        AddBlock<NxConditionBlock>(4, {200, 200, 296, 264});
        AddConnection(10, 1, 1, 2, {{96, 24}, {200, 24}});
        Click({150, 24});
        ASSERT_EQ(Selected(), (std::set<int>{10}));
    }
};

// The point (250, 30) lies in block 2, the connection's own destination. With two points there is
// no bend to lead a loop out of the block and back, so the end must not go there.
TEST_F(ConnectionEndsTest, TheSourceEndDroppedOnTheDestinationOfATwoPointConnectionIsRefused) {
    Press({96, 24});
    ASSERT_EQ(tools().GetDragState(), NxFlowchartTools::dragVertex);
    Drag({250, 30});
    // The refusal already shows during the drag, before the button is released.
    EXPECT_EQ(tools().GetCursorId(), NxCursorId::kNoEntry);
    Release({250, 30});
    const std::unique_ptr<NxConnection> connection = Connection(10);
    EXPECT_EQ(connection->GetSourceBlockId(), 1);
    EXPECT_EQ(connection->GetVertexList().PointAt(0), (NxPoint{96, 24})) << "unchanged";
    // HasFreeExit returns the free exits as a sum: 1 for the first, 2 for the second, 3 for both
    // and 0 for none. The refused drop must leave the exit claimed, as the connection still uses
    // it.
    EXPECT_EQ(Block(1)->HasFreeExit(), 0);
}

TEST_F(ConnectionEndsTest, TheSourceEndOnAnotherBlockWithAFreeExitMovesTheConnectionThere) {
    Press({96, 24});
    // The point lies just inside block 3's top edge. The end does not stay at the pointer but goes
    // to the middle of that edge, (48, 200).
    Drag({40, 205});
    EXPECT_EQ(tools().GetCursorId(), NxCursorId::kArrow);
    Release({40, 205});
    const std::unique_ptr<NxConnection> connection = Connection(10);
    EXPECT_EQ(connection->GetSourceBlockId(), 3);
    EXPECT_EQ(connection->GetSourceKind(), 1);
    EXPECT_EQ(connection->GetVertexList().PointAt(0), (NxPoint{48, 200})) << "the nearest connection point";
    EXPECT_EQ(Block(1)->HasFreeExit(), 1) << "the old exit is free";
    EXPECT_EQ(Block(3)->HasFreeExit(), 0) << "the new one is claimed";
    // The setup writes to the database directly and asks for no compile, so the one call counted
    // here comes from the move of the source end.
    EXPECT_EQ(chart.needsCompileCalls, 1);

    // A false exit frees exit 2 of its condition block.
    AddConnection(11, 3, 4, 2, {{248, 200}, {248, 48}});
    // Halfway along the new connection, clear of both blocks: block 2 ends at 48 and block 4
    // begins at 200. This selects connection 11 so that its source end can be dragged.
    Click({248, 120});
    Press({248, 200});
    // Block 1 can take the end because the first half of this test has freed its exit; the two
    // halves cannot change places.
    Drag({40, 20});
    Release({40, 20});
    EXPECT_EQ(Connection(11)->GetSourceBlockId(), 1);
    EXPECT_EQ(Block(4)->HasFreeExit(), 3);
}

// The release is on condition block 4, where both exits are free and the tools have to ask which
// one is meant. The answer -1 must leave everything as it was: the connection keeps block 1 as its
// source, no exit of block 4 is claimed and the exit of block 1 is not freed.
TEST_F(ConnectionEndsTest, ACancelledConnectionTypePopupAbandonsTheNewSource) {
    popupAnswer = -1;
    Press({96, 24});
    Drag({250, 230});
    Release({250, 230});
    EXPECT_EQ(popups, 1) << "both exits of the condition block are free";
    EXPECT_EQ(Connection(10)->GetSourceBlockId(), 1);
    EXPECT_EQ(Block(4)->HasFreeExit(), 3);
    EXPECT_EQ(Block(1)->HasFreeExit(), 0);
}

// ---- Placing and connecting ----

TEST_F(FlowchartToolsTest, APlacedBlockIsCentredOnTheAlignedPointerAndNamedByItsId) {
    UseTool(NxLumenApp::toolAction);
    // Fixes the id the placed block will get, so that the test can find it and check the name made
    // from it.
    chart.SetNextGraphicId(7);
    // No real pointer enters the window, so the test asks for the outline itself.
    tools().ShowPlacementOutline(NxLumenApp::toolAction, {100, 100});
    Hover({100, 100});
    Click({100, 100});
    const std::unique_ptr<NxInstructionBlock> block = Block(7);
    ASSERT_TRUE(block);
    // The pointer at 100 aligns to 96 in both directions. Half of 96 by 48 on each side gives left
    // 48, top 72, right 144 and bottom 120.
    EXPECT_EQ(block->GetRectBounding(), (NxRect{48, 72, 144, 120}));
    EXPECT_EQ(std::string(block->GetName()), "Block 7");
    EXPECT_EQ(chart.needsCompileCalls, 1);
    EXPECT_TRUE(chart.IsModified());
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolAction) << "the tool stays";
}

TEST_F(FlowchartToolsTest, TheConnectToolRefusesClaimsAskesDropsTheStartPointAndClosesLoops) {
    AddBlock(1, {0, 0, 96, 48});
    AddBlock(2, {200, 0, 296, 48});
    AddBlock<NxConditionBlock>(4, {200, 200, 296, 264});
    // Claims the one exit of action block 2 without adding a connection, so that it can serve as a
    // block that cannot be a source.
    SetExit(2, 1);
    UseTool(NxLumenApp::toolConnect);

    Click({150, 150});
    Click({250, 20});
    EXPECT_EQ(beeps, 2) << "empty space and a block without a free exit";
    Hover({250, 20});
    EXPECT_EQ(tools().GetCursorId(), NxCursorId::kNoEntry);

    // The popup answers 1, the true exit, which is claimed before any destination is known. What
    // remains is exit 2, and a cancel has to give exit 1 back or the block would lose it without
    // having a connection.
    Click({250, 230});
    EXPECT_EQ(popups, 1) << "a condition block with both exits free asks";
    EXPECT_EQ(Block(4)->HasFreeExit(), 2) << "the true exit is claimed at once";
    tools().CancelConnection();
    EXPECT_EQ(Block(4)->HasFreeExit(), 3) << "and freed by a cancel";

    // An action block has one exit, so the connection starts without a question. The second click
    // on the same block finds no bend point to build a loop with and beeps.
    Click({40, 20});
    ASSERT_EQ(tools().GetNewConnection().GetSourceBlockId(), 1);
    Click({40, 20});
    EXPECT_EQ(beeps, 3) << "the source with no bend point";
    // Leaving the source gives the connection its start point, and coming back over the source
    // takes it away. The next departure can then choose another side: out through the right first,
    // and here through the bottom at (48, 48).
    Hover({150, 24});
    EXPECT_EQ(tools().GetNewConnection().GetVertexList().GetCount(), 1u);
    Hover({50, 24});
    EXPECT_EQ(tools().GetNewConnection().GetVertexList().GetCount(), 0u) << "back over the source";
    Hover({48, 100});
    ASSERT_EQ(tools().GetNewConnection().GetVertexList().GetCount(), 1u);
    EXPECT_EQ(tools().GetNewConnection().GetVertexList().PointAt(0), (NxPoint{48, 48})) << "where it left";
    // A click in empty space adds a bend point. With it the click back on the source is accepted
    // as a destination, and the stored loop has three points: start, bend and end.
    Click({48, 100});
    Hover({50, 24});
    Click({50, 24});
    // Counted after the closing click, so the number takes in the three blocks and the stored
    // loop.
    const int before = GraphicCount();
    // A source id of -1 means that no connection is being drawn.
    EXPECT_EQ(tools().GetNewConnection().GetSourceBlockId(), -1)
        << "the connection is stored, the cycle restarts";
    NxDataDude::GraphicCopy last;
    database().GetLastGraphic(last, NxScopeChart, kChartId);
    const auto* loop = dynamic_cast<const NxConnection*>(last.get());
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetSourceBlockId(), 1);
    EXPECT_EQ(loop->GetDestinationBlockId(), 1);
    EXPECT_EQ(loop->GetVertexList().GetCount(), 3u);
    EXPECT_EQ(Block(1)->HasFreeExit(), 0);
    EXPECT_EQ(before, 4);
}

// The destination clicked straight after the exit question, the pointer never moved: the
// connection still gets its line, which shows, picks and deletes.
TEST_F(FlowchartToolsTest, ADestinationClickedWithoutAMoveStoresAConnectionWithItsLine) {
    AddBlock(0, {400, 0, 496, 48}); // every chart has its Block 0; the connection is no block 0
    AddBlock(1, {0, 0, 96, 48});
    AddBlock<NxConditionBlock>(4, {200, 200, 296, 264});
    UseTool(NxLumenApp::toolConnect);
    // The popup's answer claims the true exit. The destination is then clicked with no Hover in
    // between, so the start point that normally comes from leaving the source has to be made at
    // the second click.
    Click({250, 230});
    ASSERT_EQ(popups, 1);
    Click({40, 20});
    ASSERT_EQ(tools().GetNewConnection().GetSourceBlockId(), -1) << "the connection is stored";
    NxDataDude::GraphicCopy last;
    database().GetLastGraphic(last, NxScopeChart, kChartId);
    const auto* stored = dynamic_cast<const NxConnection*>(last.get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetDestinationBlockId(), 1);
    ASSERT_EQ(stored->GetVertexList().GetCount(), 2u);
    const NxPoint start = stored->GetVertexList().PointAt(0);
    const NxPoint end = stored->GetVertexList().PointAt(1);
    // Both ends are worked out from the clicked point: the start is the source's connection point
    // nearest to (40, 20), and the end is the destination's nearest to the same point.
    EXPECT_EQ(start, Block(4)->GetNearestConnectionPoint(40, 20)) << "out of the source towards the click";
    EXPECT_EQ(end, Block(1)->GetNearestConnectionPoint(40, 20));

    const NxPoint middle{(start.x + end.x) / 2, (start.y + end.y) / 2};
    Snapshot("ConnectionWithoutAMove");
    // The window is at zoom 1 and has not been panned, so chart positions can be read as window
    // pixels. The loop below looks at the 3 by 3 pixels around the middle, because integer
    // division and line drawing may differ by a pixel.
    const QImage shown = host.grab().toImage();
    bool drawn = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            drawn = drawn || shown.pixelColor(middle.x + dx, middle.y + dy) != QColor(Qt::white);
    EXPECT_TRUE(drawn) << "no line drawn between the blocks";

    const int id = stored->GetId();
    UseTool(NxLumenApp::toolSelect);
    Click(middle);
    EXPECT_EQ(Selected(), std::set<int>{id});
    // Deleting must do two things: remove the connection and release the exit it had claimed on
    // the source. Block 4 goes back from 2 to 3.
    chart.DeleteSelection();
    EXPECT_EQ(Connection(id), nullptr);
    EXPECT_EQ(Block(4)->HasFreeExit(), 3) << "both exits free again";
}

TEST_F(FlowchartToolsTest, AToolCommandEndsTheConnectionBeingDrawnInTheActiveView) {
    AddBlock(1, {0, 0, 96, 48});
    ViewFrame active;
    // The application has no pointer to the window itself; it finds it through the active frame
    // and that frame's active view. Without these two links the command could not reach the
    // connection being drawn.
    active.m_pView = &host;
    m_app.m_pActiveFrame = &active;
    UseTool(NxLumenApp::toolConnect);
    Click({40, 20});
    ASSERT_EQ(Block(1)->HasFreeExit(), 0);
    m_app.OnToolActionBlock();
    EXPECT_EQ(Block(1)->HasFreeExit(), 1) << "the claimed exit is free again";
    EXPECT_EQ(tools().GetNewConnection().GetSourceBlockId(), -1);
    // The frame is local to this test and the application outlives it, so the pointer is cleared
    // before the frame is destroyed.
    m_app.m_pActiveFrame = nullptr;
}

// ---- Text, pan, breakpoints ----

TEST_F(FlowchartToolsTest, TheTextToolDropsANewTextLeftEmpty) {
    UseTool(NxLumenApp::toolText);
    tools().ShowPlacementOutline(NxLumenApp::toolText, {300, 300});
    // The first click opens an editor for a new text, and the second, with nothing typed, closes
    // it. No graphic may be left in the chart.
    Click({300, 300});
    EXPECT_EQ(tools().OverlayRegion(), QRegion()) << "the editor takes the outline's place";
    Click({300, 300});
    EXPECT_EQ(GraphicCount(), 0);
    EXPECT_FALSE(tools().OverlayRegion().isEmpty()) << "the outline is back";

    // A stored text being edited in place is written back, not stored twice.
    NxGraphicText stored(NxRect{40, 40, 120, 80});
    stored.SetId(3);
    stored.SetName("Pump");
    database().AddGraphic(stored, NxScopeChart, kChartId);
    // Sets up by hand what an open editor on a stored text looks like: the window's text edit
    // holds its own copy with the same id, marked active and shown. The click must write that copy
    // back over graphic 3 and then let go of it.
    host.textEdit.text = std::make_unique<NxGraphicText>(stored);
    host.textEdit.active = 1;
    host.textEdit.editorShown = 1;
    Click({300, 300});
    EXPECT_EQ(GraphicCount(), 1);
    EXPECT_FALSE(host.textEdit.text);
    EXPECT_EQ(host.textEdit.editorShown, 0);
}

TEST_F(FlowchartToolsTest, TheTextEditorIsOnTheChartsBackground) {
    // Replaces the chart hooks so that a real Qt editor opens, which the cast below needs. This
    // has to happen before the click that opens the editor.
    m_app.GetUiHooks().SetCharts(std::make_unique<QtChartUiHooks>());
    chart.GetDefaults().m_crefFlowchartBackground = 0x402000; // 0x00BBGGRR: a dark blue
    chart.GetDefaults().m_crefText = 0xFFFFFF;
    UseTool(NxLumenApp::toolText);
    tools().ShowPlacementOutline(NxLumenApp::toolText, {300, 300});
    Click({300, 300});
    ASSERT_TRUE(host.textEdit.text);
    auto* handle = dynamic_cast<QtTextWinHandle*>(host.textEdit.text->GetEditor());
    ASSERT_NE(handle, nullptr);
    QTextEdit& editor = handle->Window()->Editor();
    // The chart's colour has blue in the high byte and red in the low one, the reverse of QColor's
    // arguments: 0x402000 is blue 0x40, green 0x20 and red 0x00.
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor(0x00, 0x20, 0x40));
    editor.insertPlainText("Light text");
    Snapshot("TextEditorOnADarkChart");
}

TEST_F(FlowchartToolsTest, PanningFollowsThePointerPixelForPixelAndSetsTheBarsAtTheRelease) {
    // At half size one window pixel covers two chart units. Moving the pointer 40 left and 20 up
    // therefore raises the origin by 80 and 40, which keeps the same chart point under the
    // pointer.
    host.zoom = 0.5f;
    const NxPoint origin = host.GetOrigin();
    const int bar = host.bars.x;
    UseTool(NxLumenApp::toolPan);
    Press({100, 100});
    Drag({60, 80});
    EXPECT_EQ(host.GetOrigin(), (NxPoint{origin.x + 80, origin.y + 40})) << "40 by 20 pixels at 50 percent";
    // During the drag the origin moves and the bars wait; the release brings them to the new
    // place.
    EXPECT_EQ(host.bars.x, bar);
    Release({60, 80});
    EXPECT_EQ(host.bars.x, origin.x + 80);
    EXPECT_EQ(tools().GetCursorId(), NxCursorId::kOpenHand);
}

TEST_F(FlowchartToolsTest, WithoutAnEngineTheBreakpointToolBeepsInAChartAndExplainsInASubroutine) {
    AddBlock(1, {0, 0, 96, 48});
    UseTool(NxLumenApp::toolBreakpoint);
    Click({10, 10});
    EXPECT_EQ(beeps, 1);

    // The subroutine is a scope of its own, of kind 2, and gets its own document, frame and
    // window. The current tool belongs to the application, so the second window works with the
    // breakpoint tool as well.
    database().AddScope("Sub", 2, kSubroutineId, nullptr);
    Recording<CSubroutineDoc> subroutine{kSubroutineId};
    NxTestDocumentFrame subroutineFrame;
    ToolHost subroutineHost(subroutineFrame);
    Show(subroutine, subroutineHost);
    // The release alone brings the message, with no press before it and no block at that point.
    Release({10, 10}, Qt::NoModifier, &subroutineHost);
    EXPECT_EQ(m_messages->Texts(), (std::vector<std::string>{"Breakpoints cannot be set in subroutines."}));

    // The Sync tool places nothing in a subroutine.
    UseTool(NxLumenApp::toolSync);
    subroutineHost.tools.ShowPlacementOutline(NxLumenApp::toolSync, {100, 100});
    Release({100, 100}, Qt::NoModifier, &subroutineHost);
    EXPECT_EQ(GraphicCount(2, kSubroutineId), 0);
    // The local window is destroyed before the document declared above it, so the document has to
    // drop it first.
    subroutine.RemoveView(&subroutineHost);
}

// ---- Entering and leaving ----

TEST_F(FlowchartToolsTest, EnteringShowsTheDefaultOutlineCentredAndLeavingErasesIt) {
    struct Row {
        const char* what;
        int tool;
        NxRect outline;
    };
    // The outline is centred on the raw pointer: 101 less half of 96 is 53, and 101 less half of
    // 48 is 77. Alignment to 96 would have given 48 and 72. The condition block is 64 high, so its
    // top is 101 less 32, which is 69.
    const Row rows[] = {
        {"action block 96 by 48, not aligned", NxLumenApp::toolAction, {53, 77, 149, 125}},
        {"condition block 96 by 64", NxLumenApp::toolCondition, {53, 69, 149, 133}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        UseTool(row.tool);
        tools().OnMouseEnterLeave(true, {101, 101});
        ASSERT_TRUE(tools().GetDragGraphic());
        EXPECT_EQ(tools().GetDragGraphic()->GetRectBounding(), row.outline);
        EXPECT_EQ(tools().GetCursorId(), NxCursorId::kCross);
        tools().OnMouseEnterLeave(false, {101, 101});
        EXPECT_FALSE(tools().GetDragGraphic());
        EXPECT_TRUE(tools().OverlayRegion().isEmpty());
    }

    // Entering again takes the defaults as they are now.
    UseTool(NxLumenApp::toolAction);
    // Changed after outlines have already been shown, so a size remembered from an earlier entry
    // would be noticed. With 128 by 64 the corner moves to 101 less 64 and 101 less 32, which are
    // 37 and 69.
    chart.GetDefaults().m_szActionBlock = {128, 64};
    tools().OnMouseEnterLeave(true, {101, 101});
    ASSERT_TRUE(tools().GetDragGraphic());
    EXPECT_EQ(tools().GetDragGraphic()->GetRectBounding(), (NxRect{37, 69, 165, 133})) << "changed defaults";

    UseTool(NxLumenApp::toolSelect);
    tools().OnMouseEnterLeave(true, {101, 101});
    EXPECT_FALSE(tools().GetDragGraphic()) << "the select tool clears it";
    EXPECT_EQ(tools().GetCursorId(), NxCursorId::kArrow);
}

TEST_F(FlowchartToolsTest, AnOpenTextEditorOrAHeldGrabKeepsTheOutlineOff) {
    UseTool(NxLumenApp::toolAction);
    // Only the flag is set and no editor is opened; the flag is what the tools go by here.
    host.textEdit.editorShown = 1;
    tools().OnMouseEnterLeave(true, {101, 101});
    EXPECT_TRUE(tools().GetDragGraphic()) << "the prototype still follows the pointer";
    EXPECT_TRUE(tools().OverlayRegion().isEmpty()) << "but no outline is drawn";
    tools().OnMouseEnterLeave(false, {101, 101});
    host.textEdit.editorShown = 0;

    UseTool(NxLumenApp::toolPan);
    // The press makes the pan hold the mouse. Changing the tool afterwards does not end that hold,
    // so entering with the action tool must not produce an outline.
    Press({300, 300});
    UseTool(NxLumenApp::toolAction);
    tools().OnMouseEnterLeave(true, {101, 101});
    EXPECT_FALSE(tools().GetDragGraphic()) << "nothing while the pan holds the mouse";
    // The pan tool is made current again so that the release goes to the tool that took the press
    // and ends the hold.
    UseTool(NxLumenApp::toolPan);
    Release({300, 300});
}

// ---- Feedback over the picture ----

TEST_F(FlowchartToolsTest, FeedbackRepaintsOnlyItsOldAndNewPlaceAndDrawsNoGraphic) {
    AddBlock(1, {200, 200, 296, 248});
    AddBlock(2, {400, 200, 496, 248});
    AddConnection(10, 1, 1, 2, {{296, 224}, {400, 224}});
    // Lets the paints caused by the setup run before anything is measured.
    QCoreApplication::processEvents();

    // Each step has a part that brings up the feedback and a part that moves it once more; the
    // measuring covers the second part.
    struct Step {
        const char* what;
        std::function<void()> before;
        std::function<void()> change;
    };
    // The steps build on one another: the second, third and fourth each begin by releasing the
    // button the step before left pressed, so they cannot be reordered or run alone.
    const Step steps[] = {
        {"RubberLine",
         [&] {
             Click({350, 224});
             Press({400, 224});
             Drag({420, 300});
         },
         [&] {
             Drag({450, 320});
         }},
        {"Band",
         [&] {
             Release({450, 320});
             Press({40, 40});
             Drag({100, 100});
         },
         [&] {
             Drag({140, 120});
         }},
        {"MoveFrame",
         [&] {
             Release({140, 120});
             Press({210, 210});
             Drag({260, 260});
         },
         [&] {
             Drag({300, 280});
         }},
        {"Outline",
         [&] {
             Release({300, 280});
             UseTool(NxLumenApp::toolCondition);
             tools().ShowPlacementOutline(NxLumenApp::toolCondition, {600, 400});
         },
         [&] {
             Hover({620, 430});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        QCoreApplication::processEvents();
        Snapshot(step.what);
        // The old place is read before the change and the new one after it. The recorded region
        // must equal the sum of the two: less would leave traces of the old feedback, more would
        // repaint parts of the picture for nothing.
        const QRegion before = tools().OverlayRegion();
        host.overlayPainted = QRegion();
        // The release at the start of a step may change the document and cause updates, so the
        // counter is cleared after that part.
        host.composed = 0;
        step.change();
        const QRegion expected = before + tools().OverlayRegion();
        // Updates waiting in the event queue are delivered before the count is checked, so a late
        // one is noticed too.
        QCoreApplication::processEvents();
        EXPECT_EQ(host.overlayPainted, expected);
        EXPECT_EQ(host.composed, 0) << "no graphic is drawn again";
    }
}

} // namespace
