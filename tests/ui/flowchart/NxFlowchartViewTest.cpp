// The flowchart view: coordinates, zoom steps and fitting, scrolling with its limits and pacing,
// the nine places and the host's commands, the buffered paint (background, grid, block ids,
// selection), region repaints, and the debugger's step positions.

#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxFlowchartWndSeam.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "fakes/NxRecordingPainter.h"
#include "fakes/NxTestDocumentFrame.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/gdi/NxRegion.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The id joins three things that must agree: the scope SetUp adds to the database, the document
// under test, and the graphics the tests store. A block stored under another id would not belong
// to this chart.
constexpr int kChartId = 5;

// The chart document with the view state a chart file would have restored.
class StoredChart : public CChartDoc {
public:
    using CChartDoc::CChartDoc;
    // Writes the document's fields directly, so it has effect only when called before the view's
    // OnInitialUpdate, which takes zoom, origin and placement from them.
    void SetStoredView(int zoom, NxPoint origin, int placementRight) {
        m_nZoom = zoom;
        m_ptScrollOrigin = origin;
        m_Placement.rcNormalPosition.right = placementRight;
    }
};

// The view with its composed areas recorded.
class RecordingView : public NxFlowchartView {
public:
    using NxFlowchartView::NxFlowchartView;
    // Records the area and then passes the call on, so the recorded view still paints real pixels
    // and the picture tests can use the same class.
    void DrawArea(NxPainter& painter, const NxRect& area, bool withoutBuffer) override {
        areas.push_back(area);
        NxFlowchartView::DrawArea(painter, area, withoutBuffer);
    }
    // The qualified call goes past the recording override, so composing into a test's own painter
    // leaves the areas list as it was.
    void Compose(NxPainter& painter, const NxRect& area) { NxFlowchartView::DrawArea(painter, area, false); }
    // Device rectangles as they were composed, margin included. The list only grows, so a test
    // clears it just before the step it wants to measure.
    std::vector<NxRect> areas;
};

// The debug bar's side of the window: every status the document shows.
class RecordingWnd : public NxFlowchartWndSeam {
public:
    // Keeps the status number alone, in order of arrival; text and document are ignored because
    // the step tests check order and count.
    void ShowDebugStatus(const NxLumenString&, uint32_t status, NxFlowchartDocument*) override {
        statuses.push_back(status);
    }
    std::vector<uint32_t> statuses;
};

// Members are destroyed in reverse order of declaration: the host goes first and takes its child
// view along, while the frame and the chart the view refers to are still alive. Keep the chart and
// the frame declared before the host.
class FlowchartViewTest : public DialogTest {
protected:
    // The base SetUp comes first because the database is reached through its application object.
    // The size is set last, since SetClient measures the difference between the view and its
    // viewport and needs the window laid out. White background and black grid dots are fixed here
    // so that pixel checks do not depend on defaults.
    void SetUp() override {
        DialogTest::SetUp();
        database().AddScope("Main", NxScopeChart, kChartId, nullptr);
        chart.GetDefaults().m_crefFlowchartBackground = 0xFFFFFF;
        chart.GetGrid().SetColor(0x000000);
        chart.GetGrid().SetVisible(1);
        host.SetView(view);
        chart.AddView(view);
        host.SetReady();
        host.show();
        SetClient(800, 600);
    }
    // The view is deleted only later, with the host, so it is taken off the chart's list here
    // while both still exist.
    void TearDown() override { chart.RemoveView(view); }
    NxDataDude& database() { return m_app.GetDataDude(); }
    // The block is a local that ends with this call, so a test that wants to change it later must
    // go through the database by id, as the selection test does with FindGraphicById and
    // UpdateGraphic.
    void AddBlock(int id, const NxRect& rect) {
        NxActionBlock block;
        block.SetId(id);
        block.SetName("Block");
        block.SetColor(0x80FFFF);
        block.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        database().AddGraphic(block, NxScopeChart, kChartId);
    }
    // Sizes the window so that the viewport has exactly this size.
    void SetClient(int width, int height) {
        // What the view needs around its viewport is measured, not assumed, and the dialog bar's
        // height is added because the bar shares the host's client area. The events must run
        // before the check, or the old size would still be seen. A failed ASSERT here leaves only
        // this helper, not the calling test.
        const QSize frame = view->size() - view->viewport()->size();
        host.resize(width + frame.width(), height + frame.height() + host.GetDialogBar().height());
        QCoreApplication::processEvents();
        ASSERT_EQ(view->viewport()->size(), QSize(width, height));
    }
    // The stored values must be in place before OnInitialUpdate reads them. By default the view
    // starts at 100 percent with its origin at (0, 0), which the scroll tests count from.
    void Initialize(int zoom = 100, NxPoint origin = {}, int placementRight = 0) {
        chart.SetStoredView(zoom, origin, placementRight);
        view->OnInitialUpdate();
    }
    // Pending resizes, updates and posted events are handled first, so the grabbed picture shows
    // the state after everything the test has asked for.
    QImage Picture() {
        QCoreApplication::processEvents();
        return view->viewport()->grab().toImage();
    }
    // Asks the view as a menu or toolbar would: the view fills in the command object and the
    // answer is read back from it.
    bool State(uint32_t id) {
        NxCmdUI ui(id);
        view->OnUpdateCommand(ui);
        return ui.m_bEnabled;
    }

    StoredChart chart{kChartId};
    NxTestDocumentFrame frame;
    NxFlowchartWnd host;
    RecordingView* view = new RecordingView(frame); // the host's child
};

// ---- Coordinates ----

TEST_F(FlowchartViewTest, ConversionsAndCentringFollowTheirRules) {
    Initialize();
    struct Row {
        const char* what;
        int zoom;
        int device;
        int logical;
    };
    // The expected values fit adding a half and then dropping the fraction. At 50 percent, -3
    // pixels are -6 units, -5.5 with the half, and so -5; at 200 percent, -5 pixels are -2.5, then
    // -2. Positive 3 at 50 percent gives 6.5 and so 6.
    const Row conversions[] = {
        {"50% +3 pixels", 50, 3, 6},
        {"50% -3 pixels rounds toward zero", 50, -3, -5},
        {"200% -3 pixels", 200, -3, -1},
        {"200% -5 pixels", 200, -5, -2},
    };
    for (const Row& row : conversions) {
        SCOPED_TRACE(row.what);
        view->SetZoom(row.zoom);
        // Read again after each zoom, because changing the zoom may move the origin; only the
        // distance from it is compared.
        const NxPoint origin = view->GetOrigin();
        EXPECT_EQ(view->DeviceToLogical({row.device, row.device}).x - origin.x, row.logical);
    }

    view->SetZoom(100);
    struct Centre {
        const char* what;
        int x;
        int origin;
    };
    // Half of the 800 pixel page is 400. 31900 - 400 would be 31500 but is held at 32000 - 800 =
    // 31200; -31900 - 400 = -32300 is kept although it lies beyond -32000; 1000 - 400 = 600 needs
    // no limit.
    const Centre centres[] = {{"near the right end the plane's end holds", 31900, 31200},
                              {"near the left end nothing holds", -31900, -32300},
                              {"in the middle", 1000, 600}};
    for (const Centre& row : centres) {
        SCOPED_TRACE(row.what);
        const NxPoint point{row.x, 0};
        view->CenterOnPoint(&point);
        EXPECT_EQ(view->GetOrigin().x, row.origin);
    }
    EXPECT_EQ(view->horizontalScrollBar()->pageStep(), 800);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 31200);
}

TEST_F(FlowchartViewTest, AGraphicIsInViewOnlyWithBothCornersInsideTheVisibleRectangle) {
    Initialize();
    struct Row {
        const char* what;
        NxRect rect;
        int inView;
    };
    // At 100 percent from origin (0, 0) the view shows 0 to 800 by 0 to 600, with right and bottom
    // edges excluded: a corner at 799, 599 is inside, one at x = 800 or y = 600 is not. A graphic
    // that is partly visible therefore counts as not in view.
    const Row rows[] = {
        {"inside", {100, 100, 799, 599}, 1},
        {"on the right edge", {100, 100, 800, 200}, 0},
        {"on the bottom edge", {100, 100, 200, 600}, 0},
        {"left of the view", {-10, 100, 200, 200}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NxActionBlock block;
        block.SetRect(row.rect.left, row.rect.top, row.rect.right, row.rect.bottom);
        EXPECT_EQ(view->IsGraphicInView(&block), row.inView);
    }
    // No graphic is a valid question and is answered with 0.
    EXPECT_EQ(view->IsGraphicInView(nullptr), 0);
}

TEST_F(FlowchartViewTest, StoredViewIsTakenAndAStoredZoomAbove200Fits) {
    AddBlock(0, {1000, 1000, 1100, 1060});
    // Block 0 exists, yet the origin stays at (0, 0): a placement with a right edge of 500 counts
    // as stored and wins over centring on the block.
    Initialize(100, {0, 0}, /*placementRight=*/500);
    EXPECT_EQ(view->GetZoom(), 100);
    EXPECT_EQ(view->GetOrigin(), (NxPoint{0, 0})) << "a stored placement keeps the stored origin";

    // Each further view lives on the stack, so it must be taken off the chart before it goes out
    // of scope; the chart would otherwise keep a pointer to a destroyed view.
    RecordingView second(frame);
    chart.AddView(&second);
    second.resize(view->size());
    second.show();
    // 300 is beyond the largest zoom. It is not cut to 200, as SetZoom does with 500, but asks for
    // a fit, which shows as -1 until the view has painted once. The grab forces that first paint.
    chart.SetStoredView(300, {0, 0}, -1);
    second.OnInitialUpdate();
    EXPECT_EQ(second.GetZoom(), -1) << "the fit waits for the first paint";
    second.viewport()->grab();
    EXPECT_EQ(second.GetZoom(), 100) << "a small chart fits at 100 percent at most";
    // The middle of block 0: (1000 + 1100) / 2 = 1050 and (1000 + 1060) / 2 = 1030.
    EXPECT_EQ(second.GetViewCenter(), (NxPoint{1050, 1030}));
    chart.RemoveView(&second);

    RecordingView third(frame);
    chart.AddView(&third);
    third.resize(view->size());
    third.show();
    chart.SetStoredView(100, {0, 0}, -1);
    third.OnInitialUpdate();
    EXPECT_EQ(third.GetViewCenter(), (NxPoint{1050, 1030})) << "without a placement block 0 is centred";
    chart.RemoveView(&third);
}

// ---- Zoom ----

TEST_F(FlowchartViewTest, ZoomStepsFollowTheirTable) {
    Initialize();
    std::vector<int> zooms;
    for (int i = 0; i < 3; ++i) {
        view->OnZoomIn();
        zooms.push_back(view->GetZoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{140, 180, 200}));
    zooms.clear();
    for (int i = 0; i < 6; ++i) {
        view->OnZoomOut();
        zooms.push_back(view->GetZoom());
    }
    EXPECT_EQ(zooms, (std::vector<int>{180, 160, 140, 120, 100, 95}));

    struct Row {
        const char* what;
        int from;
        int in;
        int out;
    };
    // The rows fit one rule: drop to a multiple of 2, 5 or 20 depending on the range, then go two
    // such steps in or one out. 37 drops to 35 and gives 45 or 30; 101 drops to 100 and gives 140
    // or 80; 11 drops to 10 and gives 14 or 8. Going out from 1 stays at 1, so the zoom never
    // reaches 0.
    const Row rows[] = {{"11", 11, 14, 8}, {"21", 21, 30, 15}, {"101", 101, 140, 80}, {"1", 1, 2, 1},
                        {"10", 10, 14, 9}, {"37", 37, 45, 30}, {"95", 95, 105, 90}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(NxFlowchartView::ZoomInStep(row.from), row.in);
        EXPECT_EQ(NxFlowchartView::ZoomOutStep(row.from), row.out);
    }
    view->SetZoom(500);
    EXPECT_EQ(view->GetZoom(), 200);
    // The box in the host's bar must show the zoom that was taken, 200, and not the 500 that was
    // asked for.
    EXPECT_EQ(Control<QComboBox>(host.GetDialogBar(), CLumDialogBar::kZoomBox)->currentText().trimmed(),
              "200%");
}

TEST_F(FlowchartViewTest, ZoomCommandsAreEnabledByTheirLimits) {
    Initialize();
    struct Row {
        int zoom;
        bool in;
        bool out;
        bool reset;
    };
    // Each row sits on or beside a limit: 200 stops zooming in, 10 stops zooming out although 11
    // still allows it, and 100 leaves nothing to reset.
    for (const Row& row : {Row{200, false, true, true}, Row{100, true, true, false},
                           Row{10, true, false, true}, Row{11, true, true, true}}) {
        SCOPED_TRACE(row.zoom);
        view->SetZoom(row.zoom);
        EXPECT_EQ(State(NxFlowchartView::kCmdZoomIn), row.in);
        EXPECT_EQ(State(NxFlowchartView::kCmdZoomOut), row.out);
        EXPECT_EQ(State(NxFlowchartView::kCmdZoomReset), row.reset);
    }
    view->SetZoom(10);
    // The lower limit lives only in the command's enabled state; OnCommand does not check it and
    // steps from 10 to 9.
    EXPECT_TRUE(view->OnCommand(NxFlowchartView::kCmdZoomOut)) << "the command itself goes below 10";
    EXPECT_EQ(view->GetZoom(), 9);
    EXPECT_TRUE(view->OnCommand(NxFlowchartView::kCmdZoomReset));
    EXPECT_EQ(view->GetZoom(), 100);
}

TEST_F(FlowchartViewTest, AnUnchangedZoomRepaintsNothing) {
    Initialize();
    view->SetZoom(200);
    view->areas.clear();
    view->SetZoom(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->areas.empty());
    // No events are processed between this call and the check, so the recorded area proves that
    // the paint happens inside SetZoom.
    view->SetZoom(150);
    EXPECT_FALSE(view->areas.empty()) << "a new zoom repaints at once";
}

TEST_F(FlowchartViewTest, FitShowsTheGraphicsWithTheirMarginAtMost100AndAtLeast1Percent) {
    Initialize();
    view->SetZoom(-1);
    EXPECT_EQ(view->GetZoom(), 100) << "an empty chart";
    EXPECT_EQ(view->GetViewCenter(), (NxPoint{0, 0}));

    // With 64 units of margin on each side the extent is 2064 by 1264. The width allows 80000 /
    // 2064 = 38 percent and the height 60000 / 1264 = 47; the smaller one is taken so that both
    // directions fit.
    AddBlock(1, {0, 0, 1936, 1136});
    NxRect extent;
    database().GetGraphicsBounds(extent, NxScopeChart, kChartId);
    extent.InflateRect(64, 64);
    view->SetZoom(-1);
    EXPECT_EQ(view->GetZoom(), std::min(800 * 100 / extent.Width(), 600 * 100 / extent.Height()));
    EXPECT_LE(view->GetZoom(), 40);
    const NxPoint center = view->GetViewCenter();
    // Each centring rounds half a logical client size up once.
    EXPECT_NEAR(center.x, (extent.left + extent.right) / 2, 2);
    EXPECT_NEAR(center.y, (extent.top + extent.bottom) / 2, 2);

    // The extent is now 62128 units each way, so the height gives 60000 / 62128 = 0 in whole
    // numbers. The fit must raise that to 1, because coordinates are divided by the zoom.
    AddBlock(2, {-31000, -31000, 31000, 31000});
    view->SetZoom(-1);
    EXPECT_EQ(view->GetZoom(), 1) << "never 0";
}

// ---- Scrolling ----

TEST_F(FlowchartViewTest, ScrollCodesMoveByTheirAmountsWithinThePlane) {
    // A width of 805 is no multiple of ten, so the line step shows its rounding, 805 / 10 = 80,
    // and the right limit, 32000 - 805 = 31195, differs from the one for a width of 800.
    SetClient(805, 600);
    Initialize();
    struct Row {
        const char* what;
        bool horizontal;
        int code;
        int track;
        int x;
        int y;
    };
    // The rows build on each other: every one starts at the origin the row before left, so their
    // order matters. The bottom is 32000 - 600 = 31400, and the thumb row sets the position itself
    // instead of adding to it. Left and right use the same codes as up and down.
    const Row rows[] = {
        {"line right: a tenth of the page", true, NxFlowchartView::SB_LINEDOWN, 0, 80, 0},
        {"line left", true, NxFlowchartView::SB_LINEUP, 0, 0, 0},
        {"page down", false, NxFlowchartView::SB_PAGEDOWN, 0, 0, 600},
        {"bottom: the plane's end less the page", false, NxFlowchartView::SB_BOTTOM, 0, 0, 31400},
        {"top", false, NxFlowchartView::SB_TOP, 0, 0, -32000},
        {"thumb", true, NxFlowchartView::SB_THUMBTRACK, 1234, 1234, -32000},
        {"end of scroll does nothing", true, NxFlowchartView::SB_ENDSCROLL, 0, 1234, -32000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.horizontal)
            view->OnHScroll(row.code, row.track);
        else
            view->OnVScroll(row.code, row.track);
        EXPECT_EQ(view->GetOrigin(), (NxPoint{row.x, row.y}));
    }
    EXPECT_EQ(view->verticalScrollBar()->value(), -32000);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 1234);

    // The amounts move the picture, so a negative x moves the origin to the right: 1234 + 31000 =
    // 32234 is held at 31195. Going up by 100 from -32000 has no room left.
    view->ScrollBy(-31000, 100);
    EXPECT_EQ(view->GetOrigin(), (NxPoint{31195, -32000})) << "held at 32000 less the page, and at -32000";
}

TEST_F(FlowchartViewTest, SmoothLineScrollTakesTenStepsAtLeast20MillisecondsApart) {
    SetClient(805, 600);
    Initialize();
    chart.GetDefaults().m_bSmoothScrolling = 1;
    int64_t now = 0;
    std::vector<std::pair<int64_t, int>> waits; // time and origin at each wait
    // A false clock that moves only when the view waits, by exactly the time asked for, makes the
    // pacing exact and the test instant. Both functions refer to locals of this test, so no smooth
    // scroll may run once it has ended.
    view->SetScrollPacing([&now] { return now; },
                          [&](int milliseconds) {
                              waits.emplace_back(now, view->GetOrigin().x);
                              now += milliseconds;
                          });
    view->OnHScroll(NxFlowchartView::SB_LINEDOWN);
    EXPECT_EQ(view->GetOrigin().x, 80);
    // Ten steps of 8 units make the 80 of a line, with a wait only between steps, so nine waits.
    // The first comes at time 0 with the origin at 8, the second at 20 with 16, the last at 160
    // with 72.
    ASSERT_EQ(waits.size(), 9u);
    for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i].first, static_cast<int64_t>(20 * i));
        EXPECT_EQ(waits[i].second, static_cast<int>(8 * (i + 1)));
    }
}

TEST_F(FlowchartViewTest, ScrollingMovesThePixelsAndPaintsOnlyTheUncoveredStrip) {
    Initialize();
    AddBlock(1, {100, 100, 300, 200});
    QCoreApplication::processEvents();
    // The kept picture must be complete before the scroll, since its pixels are what gets moved.
    view->repaint();
    view->areas.clear();
    // Moving the picture 40 pixels left uncovers 760 to 800. The one area composed may reach 20
    // pixels beyond on each side, so it ends at 820 and is at most 80 wide.
    view->ScrollBy(-40, 0);
    ASSERT_EQ(view->areas.size(), 1u);
    EXPECT_EQ(view->areas[0].right, 800 + 20);
    EXPECT_LE(view->areas[0].Width(), 40 + 2 * 20) << "the uncovered strip and the margin";
    // Taken before the full repaint below. In the other order both pictures would come from the
    // fresh paint and the moved pixels would never be compared.
    const QImage picture = Picture();
    const QImage whole = [&] {
        view->repaint();
        return view->viewport()->grab().toImage();
    }();
    EXPECT_EQ(picture, whole) << "moved pixels and a fresh paint agree";
}

// ---- The nine places and the host's commands ----

TEST_F(FlowchartViewTest, HostCommandsZoomAndMoveToTheNinePlaces) {
    SetClient(500, 400);
    Initialize();
    AddBlock(1, {0, 0, 1000, 800}); // extent -64..1064 x -64..864, centre (500, 400)
    struct Row {
        int command;
        NxPoint origin;
    };
    // The commands run row by row from the top left. With a 500 by 400 view, the left column
    // starts at -64, the middle at 500 - 250 = 250 and the right at 1064 - 500 = 564; the rows
    // start at -64, 400 - 200 = 200 and 864 - 400 = 464.
    const Row rows[] = {{5100, {-64, -64}}, {5101, {250, -64}}, {5102, {564, -64}},
                        {5103, {-64, 200}}, {5104, {250, 200}}, {5105, {564, 200}},
                        {5106, {-64, 464}}, {5107, {250, 464}}, {5108, {564, 464}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_TRUE(host.OnCommand(row.command));
        EXPECT_EQ(view->GetOrigin(), row.origin);
    }
    // The zoom is the command's distance from 5200, here 75. A distance of 0 means fit: the width
    // would allow 50000 / 1128 = 44, so the height's 43 decides. 5300 is the last one handled, and
    // 5301 is reported as not handled.
    EXPECT_TRUE(host.OnCommand(5275));
    EXPECT_EQ(view->GetZoom(), 75);
    EXPECT_TRUE(host.OnCommand(5200));
    EXPECT_EQ(view->GetZoom(), 43) << "5200 fits: 400 * 100 / 928";
    EXPECT_TRUE(host.OnCommand(5300));
    EXPECT_EQ(view->GetZoom(), 100);
    EXPECT_FALSE(host.OnCommand(5301));

    host.SetView(nullptr);
    EXPECT_TRUE(host.OnCommand(5150 + 50)) << "without a view the command does nothing";
    host.SetView(view);
}

// ---- Pictures ----

TEST_F(FlowchartViewTest, PaintShowsBackgroundGridFromQuarterZoomAndSelection) {
    // The chart's colours hold red in the lowest byte, so 0xE0F0FF is red FF, green F0, blue E0,
    // while QColor takes red first.
    chart.GetDefaults().m_crefFlowchartBackground = 0xE0F0FF; // a light orange
    Initialize();
    const QColor background(0xFF, 0xF0, 0xE0);
    struct Row {
        const char* what;
        int zoom;
        QColor atDot;
    };
    for (const Row& row : {Row{"25%: grid", 25, Qt::black}, Row{"24%: no grid", 24, background}}) {
        SCOPED_TRACE(row.what);
        view->SetZoom(row.zoom);
        // The first grid point right and below the top-left corner.
        const NxPoint origin = view->GetOrigin();
        // Grid points lie on multiples of 16 units. Whole-number division cuts toward zero, and
        // adding 2 keeps the point beyond the corner for either sign: 100 gives 128, -100 gives
        // -64.
        const auto next = [](int v) { return (v / 16 + 2) * 16; };
        const NxPoint dot = view->LogicalToDevice({next(origin.x), next(origin.y)});
        const QImage picture = Picture();
        EXPECT_EQ(picture.pixelColor(dot.x, dot.y), row.atDot);
        // At 25 percent the dots are 4 pixels apart, so 2 pixels further each way lies midway
        // between them and must show plain background.
        EXPECT_EQ(picture.pixelColor(dot.x + 2, dot.y + 2), background);
    }

    view->SetZoom(100);
    AddBlock(3, {64, 64, 256, 160});
    // The lookup fills a copy. Selecting it changes nothing on the chart until UpdateGraphic
    // writes it back, and the test then asks for the repaint itself.
    NxDataDude::GraphicCopy block;
    database().FindGraphicById(block, 3, NxScopeChart, kChartId);
    block->Select(1, &chart);
    database().UpdateGraphic(*block, NxScopeChart, kChartId);
    view->viewport()->update();
    const QImage picture = Picture();
    const NxPoint corner = view->LogicalToDevice({64, 64});
    const QColor handle = picture.pixelColor(corner.x, corner.y);
    EXPECT_NE(handle, background) << "a selection handle at the corner";
    // 20 units into the block is past the handle and within the fill, so the two checks together
    // show that something other than background or block was drawn at the corner.
    EXPECT_NE(handle, picture.pixelColor(corner.x + 20, corner.y + 20)) << "not the block's fill";
    WriteSnapshot(&host, "FlowchartView_Selection");
}

TEST_F(FlowchartViewTest, BlockIdsShowFromHalfZoom) {
    Initialize();
    AddBlock(7, {64, 64, 256, 160});
    for (const auto& [zoom, shown] : {std::pair{50, true}, std::pair{49, false}}) {
        SCOPED_TRACE(zoom);
        view->SetZoom(zoom);
        // A recording painter is asked for its text calls instead of comparing pixels. The block's
        // name is \"Block\", so a drawn \"7\" can only be its id. The clip box stands for the
        // whole viewport.
        NxRecordingPainter painter;
        painter.m_clipBox = {0, 0, 800, 600};
        view->Compose(painter, painter.m_clipBox);
        EXPECT_EQ(!painter.Matching("DrawText \"7\"").empty(), shown);
    }
}

TEST_F(FlowchartViewTest, ARegionRepaintsItsRectanglesAndNoRegionRepaintsAll) {
    Initialize();
    view->SetZoom(50);
    const NxPoint origin = view->GetOrigin();
    QCoreApplication::processEvents();
    view->areas.clear();
    NxRegion region;
    // The region is in logical units from the origin. At 50 percent, 100 to 200 becomes pixels 50
    // to 100 and 100 to 140 becomes 50 to 70, each then widened by the 20 pixel margin.
    region.Union({origin.x + 100, origin.y + 100, origin.x + 200, origin.y + 140});
    region.Union({origin.x + 1000, origin.y + 800, origin.x + 1040, origin.y + 840});
    chart.UpdateAllViews(nullptr, 0, &region);
    QCoreApplication::processEvents();
    std::vector<NxRect> expected{{50 - 20, 50 - 20, 100 + 20, 70 + 20},
                                 {500 - 20, 400 - 20, 520 + 20, 420 + 20}};
    auto areas = view->areas;
    // The order in which the two rectangles are painted is left open, so they are sorted by their
    // left edge before comparing.
    std::sort(areas.begin(), areas.end(), [](const NxRect& a, const NxRect& b) { return a.left < b.left; });
    EXPECT_EQ(areas, expected);

    view->areas.clear();
    chart.UpdateAllViews(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->areas, (std::vector<NxRect>{{-20, -20, 820, 620}}));
}

// A window partly covered by another is painted in the rectangles left showing; each must show
// its own part of the chart, not what an earlier rectangle composed.
TEST_F(FlowchartViewTest, APartlyCoveredViewPaintsEachRectangleWithItsOwnPart) {
    Initialize();
    AddBlock(3, {64, 64, 256, 160});
    const QImage whole = Picture();
    QImage part(whole.size(), QImage::Format_RGB32);
    // An L shape: the full width above, and only the left 350 pixels below. Qt splits it into two
    // rectangles, so the view has to compose more than one part in a single paint.
    const QRegion showing = QRegion(0, 0, 800, 300) + QRegion(0, 300, 350, 300);
    view->viewport()->render(&part, QPoint(), showing);
    int differing = 0;
    // Only pixels inside the shown rectangles are compared; the rest of the picture was never
    // filled and holds undefined values.
    for (const QRect& rect : showing)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                differing += part.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// Small areas are composed from the graphics near them alone, straight in the kept picture: a
// chart large enough for the store's grid, with the graphics that draw beyond their rectangle
// (breakpoint frames, selection squares, a connection whose end was dragged past its
// rectangle, straight connections whose rectangle has no area) and names clipped to a shape,
// must come out as the same pixels as when every graphic draws.
TEST_F(FlowchartViewTest, RepaintsOfSmallAreasGiveThePictureOfEveryGraphicDrawn) {
    // The comparison picture is a plain fill with the graphics on top, so grid dots would show as
    // differences.
    chart.GetGrid().SetVisible(0);
    Initialize();
    // Ten columns by six rows, beginning left of and above the view and running past its right
    // edge, so graphics cut by the border are covered too. The properties follow different
    // remainders of i and so meet in many combinations: number 10 is a condition with a
    // breakpoint, number 6 a selected condition.
    for (int i = 0; i < 60; ++i) {
        const int x = (i % 10) * 136 - 40;
        const int y = (i / 10) * 104 - 24;
        // Every fourth a condition: its name is drawn clipped to its diamond.
        std::unique_ptr<NxInstructionBlock> block;
        if (i % 4 == 2)
            block = std::make_unique<NxConditionBlock>();
        else
            block = std::make_unique<NxActionBlock>();
        // Blocks take the even ids and connections the odd ones, so the two never collide in the
        // shared scope.
        block->SetId(2 * i);
        block->SetName(i % 4 == 2 ? "A condition named at length" : "Block");
        block->SetColor(0x80FFFF);
        block->SetRect(x, y, x + 96, y + 48);
        if (i % 7 == 3)
            block->SetBreakpointFlags(NxInstructionBlock::kBlockBreakpoint);
        if (i % 5 == 1)
            block->Select(1, &chart);
        database().AddGraphic(*block, NxScopeChart, kChartId);
        NxConnection connection; // to the right neighbour, straight
        connection.SetId(2 * i + 1);
        connection.AddVertex(x + 96, y + 24);
        connection.AddVertex(x + 136, y + 24);
        if (i % 6 == 2)
            connection.MoveVertex(1, x + 190, y + 70, nullptr); // the rectangle stays behind
        if (i % 4 == 0)
            connection.Select(1, &chart);
        database().AddGraphic(connection, NxScopeChart, kChartId);
    }
    // The reference: the database draws the chart over plain white, with no area given and without
    // the view's buffer. It uses the view's present origin and zoom, so it must be made after each
    // SetZoom.
    const auto everyGraphic = [&] {
        QImage picture(view->viewport()->size(), QImage::Format_RGB32);
        QPainter screen(&picture);
        NxQtPainter painter(screen);
        painter.FillRect({0, 0, picture.width(), picture.height()}, NxBrush::Solid(0xFFFFFF));
        const NxPoint origin = view->GetOrigin();
        database().DrawGraphics(painter, NxScopeChart, kChartId, view->ZoomFactor(), origin.x, origin.y,
                                chart.GetDefaults().m_bDisplayBlockNumbers);
        return picture;
    };
    const auto shown = [&] { return Picture().convertToFormat(QImage::Format_RGB32); };
    // The picture the view keeps after the repaints asked for (the grab itself recomposes
    // nothing: it repaints only the tools' feedback).
    const auto kept = [&] {
        QCoreApplication::processEvents();
        view->RepaintOverlay(QRegion(view->viewport()->rect()));
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const int zoom : {100, 200, 50, 30}) {
        SCOPED_TRACE(zoom);
        view->SetZoom(zoom);
        const QImage expected = everyGraphic();
        chart.UpdateAllViews(nullptr);
        EXPECT_TRUE(shown() == expected) << "the whole view";
        // Strips of two pixels 150 apart, composed each with its margin, their edges moved a few
        // pixels from round to round across every graphic's edges, in both directions.
        for (const bool across : {true, false})
            for (int shift = 0; shift < 150; shift += 3) {
                NxRegion strips;
                // Two pixels plus 20 of margin on each side make 42, far less than the 150 between
                // strips, so neighbours do not merge. Across the height of 600 there are four for
                // every shift: 0, 150, 300, 450 up to 147, 297, 447, 597. Down the width of 800
                // there are five or six.
                for (int at = shift; at < (across ? 600 : 800); at += 150) {
                    const NxPoint from = view->DeviceToLogical(across ? NxPoint{0, at} : NxPoint{at, 0});
                    const NxPoint to = view->DeviceToLogical(across ? NxPoint{800, at + 2} : NxPoint{at + 2, 600});
                    strips.Union({from.x, from.y, to.x, to.y});
                }
                QCoreApplication::processEvents(); // what the last picture left to paint
                view->areas.clear();
                chart.UpdateAllViews(nullptr, 0, &strips);
                ASSERT_TRUE(kept() == expected) << (across ? "strips across, " : "strips down, ") << shift;
                ASSERT_GE(view->areas.size(), 4u) << "each strip composed on its own";
            }
        if (zoom == 100)
            WriteSnapshot(&host, "FlowchartView_SmallAreas");
    }
}

// ---- Step positions of the debugger ----

TEST_F(FlowchartViewTest, StepPositionsPostedFromAThreadAreHandledInOrder) {
    Initialize();
    RecordingWnd wnd;
    chart.SetFlowchartWnd(&wnd);
    chart.SetMode(NxFlowchartDocument::modeDebug);
    view->m_bStatusWanted = 0;
    std::thread debugger([this] {
        for (uint32_t status : {0x100u, 0x200u, 0x300u})
            NxPostDebugEvent(view->GetWindow(), WM_DEBUG_CHART_STATUS, nullptr, status);
    });
    // The join guarantees that all three events are queued. sendPostedEvents then delivers just
    // this kind to the view, on the test's own thread, without running the event loop.
    debugger.join();
    QCoreApplication::sendPostedEvents(view, WM_DEBUG_CHART_STATUS);
    EXPECT_EQ(wnd.statuses, (std::vector<uint32_t>{0x100, 0x200, 0x300}));
    EXPECT_EQ(view->m_bStatusWanted.load(), 1) << "ready for the next one";
    // The recording window is a local and ends before the chart, so the chart must let go of it
    // here.
    chart.SetMode(NxFlowchartDocument::modeConfigure);
    chart.SetFlowchartWnd(nullptr);
}

// Counts the records that exist through a counter owned by the test, which must outlive every
// record. A plain int is enough because the posting thread is joined before the test reads it or
// any record is freed.
struct CountedRecord : NxBlockPositionRecord {
    explicit CountedRecord(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountedRecord() override { --m_alive; }
    int& m_alive;
};

TEST_F(FlowchartViewTest, AViewDestroyedWithPositionsQueuedFreesThemUnhandled) {
    RecordingWnd wnd;
    chart.SetFlowchartWnd(&wnd);
    int alive = 0;
    {
        // The inner scope ends the view while three events still wait for it. Each event owns its
        // record, so dropping the events must bring the counter back to 0, and no status may reach
        // the window.
        NxFlowchartView doomed(frame);
        chart.AddView(&doomed);
        std::thread debugger([&] {
            for (int i = 0; i < 3; ++i)
                NxPostDebugEvent(doomed.GetWindow(), WM_DEBUG_CHART_STATUS,
                                 std::make_unique<CountedRecord>(alive), 1);
        });
        debugger.join();
        EXPECT_EQ(alive, 3);
        chart.RemoveView(&doomed);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(wnd.statuses.empty());
    chart.SetFlowchartWnd(nullptr);
}

} // namespace
