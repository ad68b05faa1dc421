// The flowchart view on a large chart (5,000 blocks, 5,000 connections) in a viewport of
// 1600 x 1000 pixels: a full repaint at 100 percent, at 25 percent and fitted, and 200 line
// scrolls down at 100 percent. Baseline in the same run: a bare QPainter loop drawing the same
// visible primitives into a QImage of the viewport's size (for a scroll: the image's pixels moved
// and the uncovered strip drawn). Each repaint nine times in turn, timed in the processor time of
// the thread (the machine may be busy with other work); prints the medians and the medians of
// the paired ratios, and fails when a ratio is above 1.5 or a scroll step takes 16 ms or more.
//
// Then the select tool on the same chart: hovering (hit test and cursor choice) at 1,000 points
// of the viewport, a band over every graphic, and moving the 5,000 selected blocks by 8 units.
// Baseline in the same run: bare loops over the graphics' rectangles (point in rectangle until
// the first hit, rectangle in rectangle, offset). Fails when a hover takes 1 ms or more or is
// more than 3 times its baseline, or when the band or the move takes 1 s or more. Every figure
// is printed before the program answers.
//
//   FlowchartViewBench

#include "BenchVerdict.h"
#include "LargeChart.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "core/NxGrid.h"
#include "fakes/NxTestDocumentFrame.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxFlowchartTools.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kChartId = 0;
constexpr int kRuns = 9;
constexpr int kScrolls = 200;
constexpr double kGoalRatio = 1.5;
constexpr double kStepLimitMs = 16.0;
constexpr QSize kClient(1600, 1000);
constexpr int kHoverPoints = 1000;
constexpr double kHoverLimitMs = 1.0;
constexpr double kHoverGoalRatio = 3.0;
constexpr double kDragLimitMs = 1000.0;

double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

template <class Work> double Time(Work&& work) {
    const double start = ThreadMs();
    work();
    return ThreadMs() - start;
}

// The bare picture of the viewport: the background, then the visible primitives.
void DrawBare(QImage& image, float zoom, NxPoint origin, const QRect& area) {
    QPainter p(&image);
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    largechart::BareChart(zoom).Draw(p, zoom, origin, &area);
}

// Moves the image's rows up by dy pixels (what the screen does for a scroll).
void MoveRowsUp(QImage& image, int dy) {
    const qsizetype line = image.bytesPerLine();
    std::memmove(image.bits(), image.bits() + dy * line, static_cast<size_t>((image.height() - dy) * line));
}

BenchVerdict g_verdict;

void Report(const char* what, double view, double bare, double ratio) {
    std::printf("%-24s view %8.2f ms  bare QPainter %8.2f ms\n", what, view, bare);
    g_verdict.AtMost(std::string(what) + " / bare QPainter", ratio, kGoalRatio);
}

// The extents of the scope's graphics from the front to the back (the hit-test order).
std::vector<NxRect> Extents(NxDataDude& db, int kind, int scopeId) {
    std::vector<NxRect> extents;
    NxDataDude::GraphicCopy graphic;
    for (db.GetFirstGraphic(graphic, kind, scopeId); graphic; db.GetNextGraphic(graphic, kind, scopeId))
        extents.push_back(graphic->GetExtent());
    return extents;
}

// The bare hover: the first rectangle from the front that holds the point.
int BareHitTest(const std::vector<NxRect>& extents, NxPoint p) {
    for (size_t i = 0; i < extents.size(); ++i)
        if (extents[i].PtInRect(p))
            return static_cast<int>(i);
    return -1;
}

// The select tool over the chart: hover, band, move; each against its bare loop.
void BenchSelectTool(NxLumenApp& app, NxFlowchartView& view) {
    NxFlowchartTools& tools = view.GetTools();
    app.SetCurrentTool(NxLumenApp::toolSelect);
    std::vector<NxRect> extents = Extents(app.GetDataDude(), NxScopeChart, kChartId);

    // Hover at 100 percent: points spread over the viewport on blocks, bends and empty space.
    view.SetZoom(100);
    const NxPoint middle{6000, 2000};
    view.CenterOnPoint(&middle);
    std::vector<NxPoint> points;
    for (int i = 0; i < kHoverPoints; ++i)
        points.push_back({(i * 37) % kClient.width(), (i * 53) % kClient.height()});
    double hoverView = 0, hoverBare = 0, slowestHover = 0;
    int sink = 0;
    for (const NxPoint point : points) {
        const double spent = Time([&] { tools.OnMouseMove(0, point); });
        hoverView += spent;
        slowestHover = std::max(slowestHover, spent);
        hoverBare += Time([&] { sink += BareHitTest(extents, view.DeviceToLogical(point)); });
    }
    std::printf("%-24s view %8.4f ms  bare loop %8.4f ms  ratio %.2f  (slowest %.3f ms, mean of %d)\n",
                "hover", hoverView / kHoverPoints, hoverBare / kHoverPoints, hoverView / hoverBare,
                slowestHover, kHoverPoints);
    g_verdict.AtMost("slowest hover, ms", slowestHover, kHoverLimitMs);
    g_verdict.AtMost("hover / bare loop", hoverView / hoverBare, kHoverGoalRatio);

    // A band over everything, fitted: from the empty top-left corner to the bottom-right one.
    view.SetZoom(-1);
    const double band = Time([&] {
        tools.OnLButtonDown(NxFlowchartTools::MK_LBUTTON, {2, 2});
        tools.OnMouseMove(NxFlowchartTools::MK_LBUTTON, {kClient.width() / 2, kClient.height() / 2});
        tools.OnMouseMove(NxFlowchartTools::MK_LBUTTON, {kClient.width() - 2, kClient.height() - 2});
        tools.OnLButtonUp(0, {kClient.width() - 2, kClient.height() - 2});
    });
    const NxPoint bandFrom = view.DeviceToLogical({2, 2});
    const NxPoint bandTo = view.DeviceToLogical({kClient.width() - 2, kClient.height() - 2});
    const NxRect all{bandFrom.x, bandFrom.y, bandTo.x, bandTo.y};
    std::vector<char> inside(extents.size());
    const double bandBare = Time([&] {
        for (size_t i = 0; i < extents.size(); ++i)
            inside[i] = all.PtInRect(extents[i].TopLeft()) && all.PtInRect(extents[i].BottomRight()) ? 1 : 0;
    });
    const size_t selected = view.GetFlowchartDocument()->GetSelection()->GetCount();
    std::printf("%-24s view %8.2f ms  bare loop %8.4f ms  (%zu selected)\n", "band over everything", band,
                bandBare, selected);

    // The 5,000 blocks alone selected, moved by 8 units at 100 percent by dragging block 0.
    app.GetDataDude().SelectGraphicsByKind(1, view.GetFlowchartDocument(), NxScopeChart, kChartId);
    view.SetZoom(100);
    const NxPoint start{48, 24};
    view.CenterOnPoint(&start);
    const NxPoint grab = view.LogicalToDevice(start);
    const double move = Time([&] {
        tools.OnLButtonDown(NxFlowchartTools::MK_LBUTTON, grab);
        tools.OnMouseMove(NxFlowchartTools::MK_LBUTTON, {grab.x + 4, grab.y});
        tools.OnMouseMove(NxFlowchartTools::MK_LBUTTON, {grab.x + 8, grab.y});
        tools.OnLButtonUp(0, {grab.x + 8, grab.y});
    });
    const double moveBare = Time([&] {
        for (NxRect& extent : extents)
            extent.OffsetRect(8, 0);
    });
    NxDataDude::GraphicCopy first;
    app.GetDataDude().FindGraphicById(first, 0, NxScopeChart, kChartId);
    std::printf("%-24s view %8.2f ms  bare loop %8.4f ms  (block 0 now at x %d)\n", "move 5,000 blocks by 8",
                move, moveBare, first ? first->GetRectBounding().left : -1);
    g_verdict.AtMost("band, ms", band, kDragLimitMs);
    g_verdict.AtMost("move, ms", move, kDragLimitMs);
    if (sink == 42)
        std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    NxLumenApp app;
    app.GetDataDude().AddScope("Bench", NxScopeChart, kChartId, nullptr);
    largechart::Fill(app.GetDataDude(), NxScopeChart, kChartId);

    CChartDoc chart(kChartId);
    chart.OnNewDocument();
    chart.GetDefaults().m_bSmoothScrolling = 0;
    chart.GetDefaults().m_bDisplayBlockNumbers = 0;
    chart.GetGrid().SetVisible(0);
    NxTestDocumentFrame frame;
    NxFlowchartWnd host;
    NxFlowchartView* view = NxMakeFlowchartView(frame, chart);
    host.SetView(view);
    chart.AddView(view);
    host.SetReady();
    host.show();
    const QSize border = view->size() - view->viewport()->size();
    host.resize(kClient.width() + border.width(),
                kClient.height() + border.height() + host.GetDialogBar().height());
    QCoreApplication::processEvents();
    if (view->viewport()->size() != kClient) {
        std::fprintf(stderr, "FlowchartViewBench: the viewport is not %dx%d\n", kClient.width(),
                     kClient.height());
        return 1;
    }
    view->OnInitialUpdate();
    QImage image(kClient, QImage::Format_RGB32);
    const QRect all(QPoint(0, 0), kClient);

    std::printf("Flowchart view, %d blocks and %d connections, viewport %dx%d (medians of %d)\n",
                largechart::kBlocks, largechart::kBlocks, kClient.width(), kClient.height(), kRuns);
    struct Case {
        const char* what;
        int zoom;
    };
    for (const Case& c :
         {Case{"repaint at 100%", 100}, Case{"repaint at 25%", 25}, Case{"repaint fitted", -1}}) {
        view->SetZoom(c.zoom);
        const NxPoint centre{6000, 2000};
        view->CenterOnPoint(&centre);
        const float zoom = view->ZoomFactor();
        const NxPoint origin = view->GetOrigin();
        PairedRuns runs;
        for (int run = 0; run < kRuns; ++run) {
            const double repaint = Time([&] { view->viewport()->repaint(); });
            runs.Add(repaint, Time([&] { DrawBare(image, zoom, origin, all); }));
        }
        char label[64];
        std::snprintf(label, sizeof label, "%s (%d%%)", c.what, view->GetZoom());
        Report(label, runs.Ours(), runs.Baseline(), runs.Ratio());
    }

    // Line scrolls at 100 percent from the top of the chart.
    view->SetZoom(100);
    const NxPoint top{800, 500};
    view->CenterOnPoint(&top);
    view->viewport()->repaint();
    double totalView = 0, totalBare = 0, slowest = 0;
    for (int step = 0; step < kScrolls; ++step) {
        const NxPoint before = view->GetOrigin();
        const double spent = Time([&] { view->OnVScroll(NxFlowchartView::SB_LINEDOWN); });
        totalView += spent;
        slowest = std::max(slowest, spent);
        const int dy = view->GetOrigin().y - before.y;
        const NxPoint origin = view->GetOrigin();
        totalBare += Time([&] {
            MoveRowsUp(image, dy);
            DrawBare(image, 1.0f, origin, QRect(0, kClient.height() - dy, kClient.width(), dy));
        });
    }
    Report("200 line scrolls", totalView, totalBare, totalView / totalBare);
    g_verdict.AtMost("slowest scroll step, ms", slowest, kStepLimitMs);

    BenchSelectTool(app, *view);
    chart.RemoveView(view);
    return g_verdict.ExitCode();
}
