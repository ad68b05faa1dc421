// Times the PID plot page taking 10,000 samples (a break every 1,000) and repainting, against
// appending the same points to bare line series of one chart and repainting it. Offscreen;
// the goal is a ratio of at most 2. The page hands its points to the chart once per turn of the
// event loop; the bare series take them one at a time, as a plain program would.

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

double RunBare() {
    QChartView view;
    auto* chart = new QChart;
    auto* time = new QDateTimeAxis;
    auto* values = new QValueAxis;
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    std::vector<QLineSeries*> series;
    for (int i = 0; i < 3; ++i) {
        series.push_back(new QLineSeries);
        chart->addSeries(series.back());
        series.back()->attachAxis(time);
        series.back()->attachAxis(values);
    }
    view.setChart(chart);
    view.resize(640, 360);
    view.show();
    QApplication::processEvents();
    const double first = (kStartDay + NxPlotControl::kSecond) * 86400000.0;
    time->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first)),
                   QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(first + kSamples * 1000.0)));
    values->setRange(0, 100);
    const double start = ThreadSeconds();
    for (int i = 0; i < kSamples; ++i) {
        const Sample sample = SampleAt(i);
        const double x = first + i * 1000.0;
        series[0]->append(x, sample.input);
        series[1]->append(x, sample.setpoint);
        series[2]->append(x, sample.output);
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
    for (int run = 0; run < 3; ++run)
        pageTimes.push_back(RunPage());
    // A bare series redraws itself for every point appended: one run takes tens of seconds.
    bareTimes.push_back(RunBare());
    const double pageMs = Median(pageTimes);
    const double bareMs = Median(bareTimes);
    const double ratio = bareMs > 0 ? pageMs / bareMs : 0;
    std::printf("PidPlotBench: %d samples, a break every %d: plot page %.1f ms, bare line series %.1f ms, "
                "ratio %.4f (goal <= %.1f)\n",
                kSamples, kBreakEvery, pageMs, bareMs, ratio, kGoalRatio);
    if (ratio > kGoalRatio) {
        std::printf("PidPlotBench: goal not met\n");
        return 1;
    }
    return 0;
}
