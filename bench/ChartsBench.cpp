// Drawing and hit-testing a large chart: 5,000 action blocks and 5,000 connections in one
// chart scope (10,000 graphics).
//
// Drawing goes through the painter (NxQtPainter over QPainter) on a 3000 x 1000 image at zoom
// 0.25 (block names measured and drawn, numbers not, arrow heads drawn). Baseline in the same
// run: a bare QPainter loop of the same primitives (rectangle, name measured then drawn,
// polyline, arrow polygon) with the same coordinate mapping, pens, brushes and fonts, as a
// hand-written view would draw them: the difference is what the painter layer costs.
//
// Hit tests: the database's front-to-back hit test at a point that hits the back-most graphic
// (a walk over all 10,000) and at a point that hits nothing.
//
// Goal (exit code 1 when missed): drawing through the painter at most 1.25x the bare QPainter
// loop, in processor time.

#include "LargeChart.h"

#include "BenchGoals.h"
#include "platform/gdi/NxQtPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>


namespace {

using largechart::BlockRect;
using largechart::kBlocks;
constexpr int kChart = NxScopeChart;
constexpr int kChartId = 0;
constexpr float kZoom = 0.25f;

void EnsureGui() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ChartsBench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit its destructor would run after the Qt globals it still uses and
    // crash the program after the goals were decided.
    new QGuiApplication(argc, argv);
}

struct Chart {
    NxDataDude db;

    Chart() {
        db.AddScope("Bench", kChart, kChartId, nullptr);
        largechart::Fill(db, kChart, kChartId);
    }
};

Chart& TheChart() {
    static Chart chart;
    return chart;
}

void BM_DrawThroughPainter(benchmark::State& state) {
    EnsureGui();
    Chart& chart = TheChart();
    QImage image(3000, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter qpainter(&image);
        NxQtPainter painter(qpainter);
        chart.db.DrawGraphics(painter, kChart, kChartId, kZoom, 0, 0, 1);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kBlocks);
}
BENCHMARK(BM_DrawThroughPainter)->Unit(benchmark::kMillisecond);

// The same picture with QPainter calls written by hand.
void BM_DrawBareQPainter(benchmark::State& state) {
    EnsureGui();
    QImage image(3000, 1000, QImage::Format_RGB32);
    const largechart::BareChart bare(kZoom);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        benchmark::DoNotOptimize(bare.Draw(p, kZoom, {0, 0}));
    }
    state.SetItemsProcessed(state.iterations() * 2 * kBlocks);
}
BENCHMARK(BM_DrawBareQPainter)->Unit(benchmark::kMillisecond);

void BM_HitTestBackMost(benchmark::State& state) {
    Chart& chart = TheChart();
    // The last connection's bend lies under no block and is the back-most graphic.
    const NxRect from = BlockRect(kBlocks - 1);
    NxDataDude::GraphicCopy hit;
    for (auto _ : state) {
        chart.db.HitTestGraphic(hit, from.left + 48, from.bottom + 10, kChart, kChartId);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit || hit->GetId() != 2 * kBlocks - 1)
        state.SkipWithError("the hit test did not reach the back-most graphic");
}
BENCHMARK(BM_HitTestBackMost)->Unit(benchmark::kMicrosecond);

void BM_HitTestMiss(benchmark::State& state) {
    Chart& chart = TheChart();
    NxDataDude::GraphicCopy hit;
    for (auto _ : state) {
        chart.db.HitTestGraphic(hit, -1000, -1000, kChart, kChartId);
        benchmark::DoNotOptimize(hit);
    }
    if (hit)
        state.SkipWithError("a point outside the chart was hit");
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithGoals(
        argc, argv, {{"BM_DrawThroughPainter", "BM_DrawBareQPainter", "a bare QPainter loop", 1.25}});
}
