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

#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "core/NxLumenDefaults.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxQtPainter.h"
#include "platform/text/NxCodePage.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kBlocks = 5000;
constexpr int kColumns = 100;
constexpr int kChart = NxScopeChart;
constexpr int kChartId = 0;
constexpr float kZoom = 0.25f;
constexpr NxColorRef kBlockColor = NxRGB(128, 192, 255);

void EnsureGui() {
    static std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ChartsBench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

NxRect BlockRect(int i) {
    const int x = (i % kColumns) * 120;
    const int y = (i / kColumns) * 80;
    return {x, y, x + 96, y + 48};
}

// Block i (id 2i) and the connection from block i to block i + 1 (id 2i + 1), from the bottom
// of one through a bend to the top of the next.
struct Chart {
    NxDataDude db;

    Chart() {
        db.AddScope("Bench", kChart, kChartId, nullptr);
        for (int i = 0; i < kBlocks; ++i) {
            NxActionBlock block(BlockRect(i), NxLumenDefaults::FactoryFont(), 0, 1, kBlockColor);
            block.SetId(2 * i);
            block.SetName("Block " + std::to_string(i));
            db.AddGraphic(block, kChart, kChartId);
        }
        for (int i = 0; i < kBlocks; ++i) {
            const NxRect from = BlockRect(i);
            const NxRect to = BlockRect((i + 1) % kBlocks);
            NxConnection connection;
            connection.SetId(2 * i + 1);
            connection.SetSourceKind(1);
            connection.SetSourceBlockId(2 * i);
            connection.SetDestinationKind(1);
            connection.SetDestinationBlockId(2 * ((i + 1) % kBlocks));
            connection.AddVertex(from.left + 48, from.bottom);
            connection.AddVertex(from.left + 48, from.bottom + 16);
            connection.AddVertex(to.left + 48, to.top);
            db.AddGraphic(connection, kChart, kChartId);
        }
    }
};

Chart& TheChart() {
    static Chart chart;
    return chart;
}

QColor ToQColor(NxColorRef c) {
    return QColor(NxRedOf(c), NxGreenOf(c), NxBlueOf(c));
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
    const QColor fill = ToQColor(kBlockColor);
    const QPen outline(ToQColor(AverageColor(kBlockColor, 0)), 0);
    const QPen line(Qt::black, 0);
    const QBrush arrowFill(ToQColor(AverageColor(0, 0xFFFFFF)));
    QFont font("Arial");
    font.setPixelSize(2);
    font.setBold(true);
    const QFontMetrics metrics(font);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        // Connections are drawn first: the scope's list holds them behind the blocks.
        for (int i = kBlocks - 1; i >= 0; --i) {
            const NxRect from = BlockRect(i);
            const NxRect to = BlockRect((i + 1) % kBlocks);
            NxPoint points[3] = {
                {from.left + 48, from.bottom}, {from.left + 48, from.bottom + 16}, {to.left + 48, to.top}};
            LogicalToDevicePoints(points, 3, kZoom, 0, 0);
            QPolygon polyline(3);
            for (int k = 0; k < 3; ++k)
                polyline.setPoint(k, points[k].x, points[k].y);
            p.setPen(line);
            p.drawPolyline(polyline);
            const NxPoint tip{to.left + 48, to.top};
            const double angle =
                std::atan2(static_cast<double>(from.bottom + 16 - tip.y), from.left + 48 - tip.x);
            NxPoint head[3] = {tip,
                               {tip.x + static_cast<int>(std::cos(angle - 0.436) * 12),
                                tip.y + static_cast<int>(std::sin(angle - 0.436) * 12)},
                               {tip.x + static_cast<int>(std::cos(angle + 0.436) * 12),
                                tip.y + static_cast<int>(std::sin(angle + 0.436) * 12)}};
            LogicalToDevicePoints(head, 3, kZoom, 0, 0);
            QPolygon arrow(3);
            for (int k = 0; k < 3; ++k)
                arrow.setPoint(k, head[k].x, head[k].y);
            p.setBrush(arrowFill);
            p.drawPolygon(arrow, Qt::OddEvenFill);
        }
        for (int i = kBlocks - 1; i >= 0; --i) {
            const NxRect r = LogicalToDeviceRect(BlockRect(i), kZoom, 0, 0);
            p.setPen(outline);
            p.setBrush(fill);
            p.drawRect(QRect(r.left, r.top, r.Width(), r.Height()));
            NxRect text = BlockRect(i);
            text.InflateRect(-1, -1);
            const NxRect t = LogicalToDeviceRect(text, kZoom, 0, 0);
            const QString name = NxCodePage::ToQString("Block " + std::to_string(i));
            // The blocks measure a name to choose between one line and a wrapped text.
            benchmark::DoNotOptimize(metrics.horizontalAdvance(name));
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRect(t.left, t.top, t.Width(), t.Height()),
                       Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, name);
        }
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
