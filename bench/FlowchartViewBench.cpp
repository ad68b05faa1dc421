// The flowchart view on a large chart (5,000 blocks, 5,000 connections) in a viewport of
// 1600 x 1000 pixels: a full repaint at 100 percent, at 25 percent and fitted, and 200 line
// scrolls down at 100 percent. Baseline in the same run: a bare QPainter loop drawing the same
// visible primitives into a QImage of the viewport's size (for a scroll: the image's pixels moved
// and the uncovered strip drawn). Each repaint nine times in turn, timed in the processor time of
// the thread (the machine may be busy with other work); prints the best times and the ratios and
// fails when a ratio is above 1.5 or a scroll step takes 16 ms or more.
//
//   FlowchartViewBench

#include "LargeChart.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "core/NxGrid.h"
#include "fakes/NxTestDocumentFrame.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kChartId = 0;
constexpr int kRuns = 9;
constexpr int kScrolls = 200;
constexpr double kGoalRatio = 1.5;
constexpr double kStepLimitMs = 16.0;
constexpr QSize kClient(1600, 1000);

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

bool g_failed = false;

void Report(const char* what, double view, double bare) {
    const double ratio = view / bare;
    std::printf("%-24s view %8.2f ms  bare QPainter %8.2f ms  ratio %.2f\n", what, view, bare, ratio);
    if (ratio > kGoalRatio) {
        std::printf("  above the goal of %.1f\n", kGoalRatio);
        g_failed = true;
    }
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

    std::printf("Flowchart view, %d blocks and %d connections, viewport %dx%d (best of %d)\n",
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
        double bestView = 1e9, bestBare = 1e9;
        for (int run = 0; run < kRuns; ++run) {
            bestView = std::min(bestView, Time([&] { view->viewport()->repaint(); }));
            bestBare = std::min(bestBare, Time([&] { DrawBare(image, zoom, origin, all); }));
        }
        char label[64];
        std::snprintf(label, sizeof label, "%s (%d%%)", c.what, view->GetZoom());
        Report(label, bestView, bestBare);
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
    Report("200 line scrolls", totalView, totalBare);
    std::printf("slowest scroll step %.2f ms (limit %.0f ms)\n", slowest, kStepLimitMs);
    if (slowest >= kStepLimitMs)
        g_failed = true;
    chart.RemoveView(view);
    return g_failed ? 1 : 0;
}
