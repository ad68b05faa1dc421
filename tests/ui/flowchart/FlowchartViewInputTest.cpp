// The flowchart view's right button and context menu, keys, wheel, double click and middle
// button over a fixture chart; the pointer coming in and the tool commands reaching its tools.

#include "FlowchartViewFixture.h"

#include "charts/NxConditionBlock.h"
#include "charts/NxContinueBlock.h"
#include "ui/controls/NxBalloon.h"
#include "ui/flowchart/NxChartClipboard.h"
#include "ui/flowchart/NxChartContextMenu.h"
#include "ui/flowchart/NxFlowchartTools.h"
#include "ui/frame/NxMouseHook.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QWheelEvent>

#include <map>

namespace {

using namespace viewfixture;
using namespace NxCommandId;

// Drives a flowchart view with synthetic right clicks, keys, wheel turns and double clicks, then
// checks the popup, selection, origin, zoom, tool and stored graphics that result. Two seams
// replace what a test can't control: a key state with a settable Scroll Lock, and a popup shower
// that records the menu. Tests place graphics in the chart's database scope, send events in
// viewport pixels converted from logical points, and read fresh copies back. A graphic fetched
// before an event therefore doesn't show its effect, while the tools' connection is read by
// reference and does.
class TestKeys : public NxFlowchartView::KeyState {
public:
    explicit TestKeys(const NxFlowchartView& view) : m_view(view) {}
    bool IsScrollLockOn() const override { return scrollLock; }
    // Answers from the view's own record of Q, so a test holds Q by sending the key press and
    // release to the view; only Scroll Lock is set by hand.
    bool IsQHeld() const override { return m_view.IsQHeld() != 0; }
    bool scrollLock = false;

private:
    const NxFlowchartView& m_view;
};

// What a popup offered: each command's text, enabled and checked state.
struct Offered {
    bool enabled;
    bool checked;
};

class FlowchartViewInputTest : public FlowchartViewFixture {
protected:
    // The view owns the key state after the move, so m_keys is a borrowed pointer, valid only
    // while the view keeps that object.
    void SetUp() override {
        FlowchartViewFixture::SetUp();
        auto keys = std::make_unique<TestKeys>(*view);
        m_keys = keys.get();
        view->SetKeyState(std::move(keys));
        // Records the popup and returns without showing it, so the click that raised it runs to
        // its end inside sendEvent. A click that raises no popup leaves popupName and offered as
        // the last popup set them.
        view->SetPopupShower([this](QMenu& menu, QPoint) {
            popupName = menu.objectName().toStdString();
            offered.clear();
            Collect(menu);
            if (snapshot) {
                // The menu is not shown here, so it is given its size before the picture is taken.
                menu.adjustSize();
                WriteSnapshot(&menu, snapshot);
            }
        });
    }
    // Flattens the menu tree: a submenu contributes its entries but not its own title, and actions
    // without a commandId, such as separators, are skipped. An id met twice keeps the state met
    // last.
    void Collect(QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->menu())
                Collect(*action->menu());
            else if (action->property("commandId").isValid())
                offered[action->property("commandId").toUInt()] = {action->isEnabled(), action->isChecked()};
        }
    }
    // Takes a logical point and converts it for each event, so the release still hits the same
    // spot of the chart if the press scrolled the view. The release passes NoButton as the held
    // buttons because Qt gives the state after the event.
    void RightClick(NxPoint logical) {
        Mouse(QEvent::MouseButtonPress, DeviceOf(logical), Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, DeviceOf(logical), Qt::RightButton, Qt::NoButton);
    }
    void LeftClick(NxPoint logical) {
        Mouse(QEvent::MouseButtonPress, DeviceOf(logical), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, DeviceOf(logical), Qt::LeftButton, Qt::NoButton);
    }
    // Turns the wheel over the middle of the 800 x 600 view. Qt counts 120 for one notch of a
    // common wheel, positive when turned away from the user.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(400, 300);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    // False both for a grayed command and for one the popup lacks; tests that must tell these
    // apart use offered.count. The count comes first because operator[] would insert the missing
    // id.
    bool Enabled(uint32_t id) { return offered.count(id) && offered[id].enabled; }

    TestKeys* m_keys = nullptr;
    std::string popupName;
    std::map<uint32_t, Offered> offered;
    // Name of the picture written for each popup while it is set; null writes none, so tests set
    // it around a single click.
    const char* snapshot = nullptr;
};

// ---- Context menu ----

TEST_F(FlowchartViewInputTest, TheRightButtonChoosesThePopupBySelectionAndMode) {
    // The clicks below aim at these rectangles: {48, 224} is the middle of block 4, {248, 24} of
    // block 2, and {150, 24} lies on the connection between x 96 and 200.
    AddBlock(1, {0, 0, 96, 48});
    AddBlock(2, {200, 0, 296, 48});
    AddBlock(3, {400, 0, 496, 48});
    AddBlock(4, {0, 200, 96, 248});
    AddBlock<NxConditionBlock>(5, {200, 200, 296, 264});
    AddText(6, {400, 200, 500, 240}, "Note");
    AddConnection(7, 1, 1, 2, {{96, 24}, {200, 24}});
    SelectOnly({1, 2, 3});
    RightClick({48, 224});
    EXPECT_EQ(popupName, "chartPopup0") << "an unselected block becomes the selection";
    EXPECT_EQ(Selected(), (std::set<int>{4}));
    SelectOnly({1, 2, 3});
    snapshot = "FlowchartContextMenu_Multiple";
    RightClick({248, 24});
    snapshot = nullptr;
    EXPECT_EQ(popupName, "chartPopup4") << "a selected block keeps the selection";
    EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3}));
    EXPECT_FALSE(Enabled(kSetAsDefault)) << "grayed in popup 4";

    const struct {
        NxPoint at;
        const char* popup;
    } cases[] = {{{248, 232}, "chartPopup1"}, {{450, 220}, "chartPopup2"}, {{150, 24}, "chartPopup3"},
                 {{1000, 1000}, "chartPopup5"}};
    // Each expected name differs from the one before it, so a click that raised no popup would
    // fail on the name left over. {1000, 1000} is clear of every graphic.
    for (const auto& c : cases) {
        RightClick(c.at);
        EXPECT_EQ(popupName, c.popup);
    }
    // In Debug mode a block and a connection get popups of their own, 6 and 7, in place of those
    // seen above.
    chart.SetMode(NxFlowchartDocument::modeDebug);
    RightClick({48, 24});
    EXPECT_EQ(popupName, "chartPopup6");
    RightClick({150, 24});
    EXPECT_EQ(popupName, "chartPopup7");
    chart.SetMode(NxFlowchartDocument::modeConfigure);
}

TEST_F(FlowchartViewInputTest, PopupEntriesFollowTheBlocksExitsTheGridAndTheClipboard) {
    AddBlock(1, {0, 0, 96, 48});
    AddBlock<NxConditionBlock>(2, {0, 200, 96, 264});
    AddBlock(3, {200, 200, 296, 248});
    AddBlock<NxContinueBlock>(4, {400, 0, 496, 48});
    AddText(6, {400, 200, 500, 240}, "Note");
    AddConnection(7, 1, 1, 2, {{48, 48}, {48, 200}});
    // Kind 2 leaves by the true exit. AddConnection marks exit 1 as used for it, and would mark
    // exit 2 for kind 3, so only the true destination can be followed. The source block must
    // already be stored, or no exit is marked.
    AddConnection(8, 2, 2, 3, {{96, 232}, {200, 224}});
    // A continue block names its target by id and needs no connection. Graphic returns a copy, so
    // the change counts only after UpdateGraphic.
    auto jump = Graphic<NxContinueBlock>(4);
    jump->SetTarget(1);
    jump->SetExitUsed(1);
    database().UpdateGraphic(*jump, NxScopeChart, kChartId);
    // The clipboard is shared by the whole application, so graphics left on it would enable Paste.
    QApplication::clipboard()->clear();

    RightClick({248, 232});
    snapshot = "FlowchartContextMenu_Condition";
    RightClick({48, 232});
    snapshot = nullptr;
    EXPECT_EQ(popupName, "chartPopup1");
    EXPECT_TRUE(Enabled(kGotoTrueDestination));
    EXPECT_FALSE(Enabled(kGotoFalseDestination)) << "only the true exit is used";
    EXPECT_TRUE(Enabled(kGotoSource));
    EXPECT_FALSE(Enabled(kPaste)) << "no graphics on the clipboard";
    // A missing entry would be inserted here as unchecked, so the check also fails if the command
    // is not offered.
    EXPECT_TRUE(offered[kJustifyLeft].checked);

    RightClick({448, 24});
    EXPECT_EQ(popupName, "chartPopup0");
    EXPECT_TRUE(Enabled(kGotoDestination)) << "a continue block with a target";
    EXPECT_FALSE(Enabled(kSelectConnections)) << "nothing points at it";
    EXPECT_FALSE(Enabled(kGotoSource));

    chart.GetDefaults().m_bDisplayGrid = 1;
    chart.GetDefaults().m_bDisplayBlockNumbers = 0;
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(NxChartClipboard::kMimeType, QByteArray("x"));
    QApplication::clipboard()->setMimeData(data);
    RightClick({450, 220});
    // Of each show and hide pair the popup holds only the command that changes the present state:
    // the grid is on, so Hide is offered; the block numbers are off, so Show is. Counting ids
    // proves the other one absent, not just grayed.
    EXPECT_EQ(offered.count(kShowGrid), 0u);
    EXPECT_EQ(offered.count(kHideGrid), 1u);
    EXPECT_EQ(offered.count(kShowBlockId), 1u);
    EXPECT_EQ(offered.count(kHideBlockId), 0u);
    EXPECT_EQ(offered.count(kSelectSyncBlocks), 0u) << "no redundancy option";
    // GetStrategyDoc hands out this same document, so the next popup sees the new flag without
    // reopening anything.
    m_app.m_Strategy.AddFeatureFlags(0x40);
    RightClick({450, 220});
    EXPECT_EQ(offered.count(kSelectSyncBlocks), 1u);
    QApplication::clipboard()->clear();
}

TEST_F(FlowchartViewInputTest, TheConnectToolsRightButtonTakesBackABendThenCancels) {
    AddBlock(1, {0, 0, 96, 48});
    m_app.SetCurrentTool(NxLumenApp::toolConnect);
    // The first click on the block starts the connection and claims the block's exit in the
    // database at once, before any destination exists.
    LeftClick({48, 24});
    ASSERT_EQ(Graphic<NxInstructionBlock>(1)->HasFreeExit(), 0) << "the exit is claimed";
    Mouse(QEvent::MouseMove, DeviceOf({48, 120}), Qt::NoButton, Qt::NoButton);
    LeftClick({48, 120});
    // A reference to the tools' own connection, so the counts below follow each click. The 2
    // vertices are the start and the bend at {48, 120}.
    const NxConnection& drawn = view->GetTools().GetNewConnection();
    ASSERT_EQ(drawn.GetVertexList().GetCount(), 2u);
    RightClick({48, 120});
    EXPECT_EQ(drawn.GetVertexList().GetCount(), 1u);
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolConnect);
    // With only the start left there is no bend to take back, so this click gives up the
    // connection, frees the exit and returns to the select tool.
    RightClick({48, 120});
    EXPECT_EQ(drawn.GetSourceBlockId(), -1);
    EXPECT_EQ(Graphic<NxInstructionBlock>(1)->HasFreeExit(), 1) << "the exit is free again";
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolSelect);
}

// ---- The tools' window ----

TEST_F(FlowchartViewInputTest, TheMouseHookShowsThePlacementOutlineUnderThePointer) {
    m_app.SetCurrentTool(NxLumenApp::toolAction);
    chart.GetDefaults().m_szActionBlock = {128, 64};
    // The track event carries no position, so the real cursor is put where the outline is
    // expected.
    QCursor::setPos(view->viewport()->mapToGlobal(QPoint(101, 101)));
    NxMouseTrackEvent entered(true, nullptr);
    QCoreApplication::sendEvent(view->viewport(), &entered);
    const NxLumenGraphic* outline = view->GetTools().GetDragGraphic();
    ASSERT_TRUE(outline);
    const NxPoint pointer = view->DeviceToLogical({101, 101});
    // The outline is centred on the pointer and not snapped to a grid: for a 128 x 64 block and a
    // logical x of 101 it spans 37 to 165.
    EXPECT_EQ(outline->GetRectBounding(),
              (NxRect{pointer.x - 64, pointer.y - 32, pointer.x + 64, pointer.y + 32}));
}

TEST_F(FlowchartViewInputTest, AToolCommandEndsTheConnectionTheActiveViewIsDrawing) {
    AddBlock(1, {0, 0, 96, 48});
    m_app.SetCurrentTool(NxLumenApp::toolConnect);
    LeftClick({48, 24});
    ASSERT_EQ(Graphic<NxInstructionBlock>(1)->HasFreeExit(), 0);
    // Calls the command, not SetCurrentTool: choosing a tool by command abandons the connection,
    // whereas the pan tool held with Space lets it go on.
    m_app.OnToolActionBlock();
    EXPECT_EQ(Graphic<NxInstructionBlock>(1)->HasFreeExit(), 1) << "the claimed exit is free again";
    EXPECT_EQ(view->GetTools().GetNewConnection().GetSourceBlockId(), -1);
}

// ---- Keys and wheel ----

TEST_F(FlowchartViewInputTest, KeysNudgeZoomPlaceAndSelect) {
    AddBlock(1, {0, 0, 96, 48});
    AddBlock(2, {200, 0, 296, 48});
    // Lies far outside an 800 x 600 view, so fitting the chart has to zoom out and the top-left
    // and bottom-right places differ.
    AddBlock(3, {3000, 3000, 3096, 3048});
    AddConnection(7, 1, 1, 2, {{96, 24}, {200, 24}});
    SelectOnly({1});
    Tap(Qt::Key_Right);
    EXPECT_EQ(Graphic(1)->GetRectBounding().left, 8);
    Tap(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Graphic(1)->GetRectBounding().top, 16) << "Shift: 16, not aligned further";
    // The connection started at {96, 24}; 8 to the right and 16 down give {104, 40}, although only
    // the block was selected.
    EXPECT_EQ(Graphic<NxConnection>(7)->GetVertexList().PointAt(0), (NxPoint{104, 40})) << "the end follows";
    EXPECT_TRUE(chart.IsModified());

    Tap(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3, 7}));
    view->SetZoom(50);
    Tap(Qt::Key_Z);
    EXPECT_EQ(view->GetZoom(), 100);
    // Shift doubles the zoom step: 100 + 40 is 140, and the plain minus below takes off 20 to give
    // 120.
    Tap(Qt::Key_Plus, Qt::ShiftModifier, "+");
    EXPECT_EQ(view->GetZoom(), 140);
    Tap(Qt::Key_Minus, Qt::NoModifier, "-");
    EXPECT_EQ(view->GetZoom(), 120);
    Tap(Qt::Key_F);
    EXPECT_LE(view->GetZoom(), 100);
    view->SetZoom(100);

    // The keypad's 7 is the top-left place, 3 the bottom-right; '0' and G the block 0 and centre.
    Tap(Qt::Key_7, Qt::KeypadModifier);
    const NxPoint topLeft = view->GetOrigin();
    // Moves away first, so that the return to topLeft below proves that position 0 is the same
    // place as the keypad's 7.
    Tap(Qt::Key_3, Qt::KeypadModifier);
    EXPECT_NE(view->GetOrigin(), topLeft);
    view->MoveToPosition(0);
    EXPECT_EQ(view->GetOrigin(), topLeft);

    SelectOnly({7});
    Tap(Qt::Key_Delete);
    EXPECT_FALSE(Graphic(7)) << "Delete removes the selection";
}

TEST_F(FlowchartViewInputTest, ScrollLockTurnsTheArrowsIntoScrolling) {
    AddBlock(1, {0, 0, 96, 48});
    SelectOnly({1});
    m_keys->scrollLock = true;
    const NxPoint before = view->GetOrigin();
    Tap(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Graphic(1)->GetRectBounding().left, 0) << "nothing moves";
    // Shift scrolls by the full logical width of the view, a plain arrow by a tenth of its size;
    // at 100 percent zoom that is 800 across and 60 down.
    EXPECT_EQ(view->GetOrigin().x, before.x + view->GetLogicalClientSize().cx) << "a page right";
    Tap(Qt::Key_Down);
    EXPECT_EQ(view->GetOrigin().y, before.y + view->GetLogicalClientSize().cy / 10) << "a line down";
    m_app.SetCurrentTool(NxLumenApp::toolConnect);
    Key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolConnect) << "Space does nothing under Scroll Lock";
}

TEST_F(FlowchartViewInputTest, SpacePansUntilReleasedAndEscEndsTheTool) {
    AddBlock(1, {0, 0, 96, 48});
    m_app.SetCurrentTool(NxLumenApp::toolConnect);
    LeftClick({48, 24});
    ASSERT_NE(view->GetTools().GetNewConnection().GetSourceBlockId(), -1);
    Key(QEvent::KeyPress, Qt::Key_Space);
    // A held key repeats its press. The repeat must not count as a new one, or the release would
    // return to the pan tool instead of the connect tool.
    Key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, {}, /*autoRepeat=*/true);
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolPan);
    const NxPoint before = view->GetOrigin();
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {250, 280}, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {250, 280}, Qt::LeftButton, Qt::NoButton);
    // The chart follows the hand: dragging 50 left and 20 up moves the origin 50 right and 20
    // down.
    EXPECT_EQ(view->GetOrigin(), (NxPoint{before.x + 50, before.y + 20}));
    Key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolConnect);
    EXPECT_NE(view->GetTools().GetNewConnection().GetSourceBlockId(), -1) << "the connection goes on";
    // Only the release is sent, and it is enough to end the tool and free the claimed exit.
    Key(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(m_app.GetCurrentTool(), NxLumenApp::toolSelect);
    EXPECT_EQ(Graphic<NxInstructionBlock>(1)->HasFreeExit(), 1);
}

TEST_F(FlowchartViewInputTest, TheWheelActsOnWholeStepsAndCtrlZooms) {
    const NxPoint before = view->GetOrigin();
    // Measured before the zoom changes, since the logical size of the view depends on it; the
    // scrolling checks come first for the same reason.
    const int line = view->GetLogicalClientSize().cy / 10;
    Wheel(-120);
    EXPECT_EQ(view->GetOrigin().y, before.y + line);
    Wheel(60);
    EXPECT_EQ(view->GetOrigin().y, before.y + line) << "half a step alone does nothing";
    Wheel(60);
    EXPECT_EQ(view->GetOrigin().y, before.y) << "two halves make a step";
    // Shift turns the wheel sideways: a forward step moves the origin left by a tenth of the
    // width.
    Wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(view->GetOrigin().x, before.x - view->GetLogicalClientSize().cx / 10);
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->GetZoom(), 95) << "forward zooms out";
    Wheel(-120, Qt::ControlModifier);
    EXPECT_GT(view->GetZoom(), 95) << "backward zooms in";
}

// ---- Double click and middle button ----

TEST_F(FlowchartViewInputTest, DoubleClicksEditTextsInPlaceAndOpenBlockEditorsAlsoInDebugMode) {
    AddText(6, {400, 200, 500, 240}, "Note");
    AddBlock<NxContinueBlock>(4, {0, 0, 96, 48});
    AddBlock(1, {0, 200, 96, 248});
    Mouse(QEvent::MouseButtonDblClick, DeviceOf({450, 220}), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Graphic<NxGraphicText>(6)->IsEditing());
    // Closes the in-place editor so that the next double click starts with no edit open.
    view->EndTextEdit();

    // A continue block's editor is its destination chooser; in Debug mode it opens unselected.
    int opened = 0;
    // Set up before the double click, because the dialog runs inside it and sendEvent returns only
    // once the dialog is closed.
    WhenModal([&opened](QWidget* modal) {
        ++opened;
        qobject_cast<QDialog*>(modal)->reject();
    });
    chart.SetMode(NxFlowchartDocument::modeDebug);
    Mouse(QEvent::MouseButtonDblClick, DeviceOf({48, 24}), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Selected().empty());
    chart.SetMode(NxFlowchartDocument::modeConfigure);

    // The connect tool re-targets a continue block.
    m_app.SetCurrentTool(NxLumenApp::toolConnect);
    // Accepts the chooser without picking anything. Block 1 is the only other block in the chart,
    // and it becomes the target.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    Mouse(QEvent::MouseButtonDblClick, DeviceOf({48, 24}), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Graphic<NxContinueBlock>(4)->GetTarget(), 1);
    // The counter rises only for calls that ask for a compile, not for those that clear the need.
    EXPECT_GT(chart.needsCompileCalls, 0);
}

TEST_F(FlowchartViewInputTest, TheMiddleButtonOrQShowsTheBlocksCodePreview) {
    AddBlock(7, {0, 0, 96, 48}, "Pump");
    AddText(6, {400, 200, 500, 240}, "Note");
    Mouse(QEvent::MouseButtonPress, DeviceOf({450, 220}), Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(CurrentBalloon(), nullptr) << "no preview for a text";
    Mouse(QEvent::MouseButtonPress, DeviceOf({48, 24}), Qt::MiddleButton, Qt::MiddleButton);
    ASSERT_NE(CurrentBalloon(), nullptr);
    EXPECT_EQ(GetBalloonTitle(), "Code Preview for Block #7 - \"Pump\"");
    // The first balloon must be gone before the second part, or its title would satisfy the checks
    // there.
    CurrentBalloon()->close();
    QCoreApplication::processEvents();

    // With Q held, the left button does the middle button's work; Q is released only after the
    // whole click.
    Key(QEvent::KeyPress, Qt::Key_Q);
    Mouse(QEvent::MouseButtonPress, DeviceOf({48, 24}), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, DeviceOf({48, 24}), Qt::LeftButton, Qt::NoButton);
    Key(QEvent::KeyRelease, Qt::Key_Q);
    ASSERT_NE(CurrentBalloon(), nullptr);
    EXPECT_EQ(GetBalloonTitle(), "Code Preview for Block #7 - \"Pump\"");
    EXPECT_TRUE(Selected().empty()) << "the press with Q selects nothing";
}

} // namespace
