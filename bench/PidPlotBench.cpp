// Times the PID plot page taking 10,000 samples (a break every 1,000) and repainting, against
// the same points put in bare line series of one chart and repainting it. Offscreen; the goal
// is a ratio of at most 2. The page hands its points to the chart once per turn of the event
// loop; the plain way gathers each piece's points and hands them over with one replace().

#include "BenchFigures.h"

#include "items/pid/NxPidLoop.h"
#include "ui/controls/NxPlotControl.h"
#include "ui/inspect/NxDlgViewPidPlot.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QValueAxis>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 10000;
constexpr int kBreakEvery = 1000;
constexpr double kGoalRatio = 2.0;
constexpr double kStartDay = 20000.0;

struct Sample {
    float input;
    float setpoint;
    float output;
};

Sample SampleAt(int i) {
    return {50 + 20 * std::sin(i / 50.0f), 55, 25 + 10 * std::cos(i / 70.0f)};
}

NxDlgViewPidPlot::Record RecordOf(const Sample& sample) {
    NxDlgViewPidPlot::Record record{};
    std::memcpy(record.data() + NxDlgViewPidPlot::kInputOffset, &sample.input, 4);
    std::memcpy(record.data() + NxDlgViewPidPlot::kSetpointOffset, &sample.setpoint, 4);
    std::memcpy(record.data() + NxDlgViewPidPlot::kOutputOffset, &sample.output, 4);
    return record;
}

double RunPage() {
    NxPidLoop loop;
    loop.m_fInputUpperLimit = 100;
    loop.m_fOutputUpperLimit = 50;
    NxDlgViewPidPlot page(loop, nullptr);
    page.resize(640, 360);
    page.show();
    QApplication::processEvents();
    double now = kStartDay;
    page.Plot().SetClock([&now] { return now; });
    const double start = ThreadSeconds();
    for (int i = 0; i < kSamples; ++i) {
        now += NxPlotControl::kSecond;
        if (i > 0 && i % kBreakEvery == 0)
            page.AddBreak();
        page.AddValues(RecordOf(SampleAt(i)));
    }
    page.Plot().SetTimeSpan(kSamples * NxPlotControl::kSecond);
    QApplication::processEvents();
    page.repaint();
    (void)page.grab();
    return (ThreadSeconds() - start) * 1000.0;
}

// The plain way to the same chart: the points of each trace's pieces (a break ends a piece, as
// on the page) gathered, then one line series per piece, each filled with one replace().
double RunBare() {
    QChartView view;
    auto* chart = new QChart;
    auto* time = new QDateTimeAxis;
    auto* values = new QValueAxis;
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    view.setChart(chart);
    view.resize(640, 360);
    view.show();
    QApplication::processEvents();
    const double first = (kStartDay + NxPlotControl::kSecond) * 86400000.0;
    time->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)),
                   QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first + kSamples * 1000.0)));
    values->setRange(0, 100);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const double start = ThreadSeconds();
    std::vector<QList<QPointF>> pieces[3];
    for (int i = 0; i < kSamples; ++i) {
        if (i % kBreakEvery == 0)
            for (auto& trace : pieces)
                trace.emplace_back();
        const Sample sample = SampleAt(i);
        const double x = first + i * 1000.0;
        pieces[0].back().append(QPointF(x, sample.input));
        pieces[1].back().append(QPointF(x, sample.setpoint));
        pieces[2].back().append(QPointF(x, sample.output));
    }
    for (int trace = 0; trace < 3; ++trace)
        for (const QList<QPointF>& points : pieces[trace]) {
            auto* series = new QLineSeries;
            series->setPen(QPen(colours[trace], 1));
            chart->addSeries(series);
            series->attachAxis(time);
            series->attachAxis(values);
            series->replace(points);
        }
    QApplication::processEvents();
    view.repaint();
    (void)view.grab();
    return (ThreadSeconds() - start) * 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> pageTimes;
    std::vector<double> bareTimes;
    // In turn, so that both see the same load.
    for (int run = 0; run < 3; ++run) {
        pageTimes.push_back(RunPage());
        bareTimes.push_back(RunBare());
    }
    const double pageMs = Median(pageTimes);
    const double bareMs = Median(bareTimes);
    const double ratio = bareMs > 0 ? PairedRatio(pageTimes, bareTimes) : 0;
    std::printf("PidPlotBench: %d samples, a break every %d: plot page %.1f ms, bare line series %.1f ms, "
                "ratio %.4f (goal <= %.1f)\n",
                kSamples, kBreakEvery, pageMs, bareMs, ratio, kGoalRatio);
    if (ratio > kGoalRatio) {
        std::printf("PidPlotBench: goal not met\n");
        return 1;
    }
    return 0;
}
