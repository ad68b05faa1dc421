// What the chart and subroutine views call: the printed page headers and the auto-scroll
// tracker of a drag.

#include "charts/NxFlowchartPrintHeader.h"
#include "charts/NxScrollTracker.h"
#include "fakes/NxTestLocalTime.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

TEST(PrintHeader, TitlesLoseTheModifiedMark) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int64_t start = LocalTime(2026, 12, 14, 5, 6, 7);
    // The locale's own time text: some versions put a narrow no-break space before "AM".
    const QString time = QLocale().toString(QTime(5, 6, 7), QLocale::ShortFormat);
    EXPECT_EQ(FormatChartPrintHeader("Plant *", "Main*", start, {2, 6, 1, 2}),
              "STRATEGY: Plant\nCHART: Main\nDATE: 12/14/26  TIME: " + time +
                  "  PAGE: 2 of 6  COLUMN: 1  ROW: 2");
    EXPECT_EQ(FormatSubroutinePrintHeader("Fill *", start, {1, 1, 1, 1}),
              "SUBROUTINE: Fill\nDATE: 12/14/26  TIME: " + time + "  PAGE: 1 of 1  COLUMN: 1  ROW: 1");
    QLocale::setDefault(saved);
}

// The header only goes to the printer: titles keep their code-page characters and a locale's
// date and time keep theirs ("TIME: \uC624\uD6C4 12:48" in Korea), never squeezed into the code page.
TEST(PrintHeader, KeepsTextOutsideTheCodePage) {
    const QLocale saved;
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);
    const int64_t start = LocalTime(2026, 12, 14, 12, 48, 0);
    const QDateTime when = QDateTime::fromSecsSinceEpoch(start);
    const QString date = korean.toString(when.date(), QLocale::ShortFormat);
    const QString time = korean.toString(when.time(), QLocale::ShortFormat);
    const QString header = FormatChartPrintHeader("Pump 3 \xB0"
                                                  "C",
                                                  "Main", start, {1, 1, 1, 1});
    QLocale::setDefault(saved);
    ASSERT_TRUE(std::any_of(time.begin(), time.end(), [](QChar ch) { return ch.unicode() > 0xFF; }))
        << "the locale's time holds characters outside the code page";
    EXPECT_TRUE(header.startsWith(QString::fromUtf8("STRATEGY: Pump 3 \u00B0C\n"))) << header.toStdString();
    EXPECT_TRUE(header.contains("DATE: " + date + "  TIME: " + time + "  PAGE")) << header.toStdString();
    EXPECT_FALSE(header.contains(QLatin1Char('?'))) << header.toStdString();
}

// A view of 400 x 300 pixels at (100, 50) on the screen that records its scrolls.
class TrackerHost : public NxScrollTracker::Host {
public:
    NxPoint GetCursorPos() const override { return cursor; }
    void Scroll(bool horizontal, int code) override {
        scrolls.push_back(std::string(horizontal ? "h" : "v") + std::to_string(code));
    }
    NxPoint cursor{300, 200};
    std::vector<std::string> scrolls;
};

const NxRect kClient{100, 50, 500, 350};

// Samples the cursor at the positions (80 ms apart from time 1000), then one scroll tick.
std::vector<std::string> Drag(std::vector<NxPoint> path, NxPoint atTick, uint32_t step = 80) {
    TrackerHost host;
    NxScrollTracker tracker(host, kClient);
    uint32_t time = 1000;
    for (NxPoint p : path) {
        host.cursor = p;
        tracker.OnSampleTimer(time);
        time += step;
    }
    host.cursor = atTick;
    tracker.OnScrollTimer();
    return host.scrolls;
}

TEST(ScrollTracker, ScrollsOncePerBandTheCursorRestsIn) {
    const NxPoint corner{499, 349}; // the bottom-right corner band, right and bottom edges excluded
    struct Case {
        const char* name;
        std::vector<NxPoint> path;
        NxPoint tick;
        uint32_t step;
        std::vector<std::string> scrolls;
    };
    const Case cases[] = {
        {"RestingInTheCornerScrollsBothWays", {corner, corner, corner}, corner, 80, {"h1", "v1"}},
        {"TopLeftCorner", {{100, 50}, {100, 50}, {100, 50}}, {100, 50}, 80, {"h0", "v0"}},
        {"MiddleOfTheViewDoesNothing", {{300, 200}, {300, 200}, {300, 200}}, {300, 200}, 80, {}},
        {"OnTheRightEdgeItselfIsOutside", {{500, 200}, {500, 200}, {500, 200}}, {500, 200}, 80, {}},
        {"NotArmedBeforeThreeSamples", {corner, corner}, corner, 80, {}},
        {"CrossingTheBandFastDoesNot", {{100, 200}, {340, 200}, {499, 349}}, corner, 80, {}},
        {"SlowCrawlStillScrolls", {{495, 349}, {497, 349}, {499, 349}}, corner, 80, {"h1", "v1"}},
        {"SameTimeWithoutMovingScrolls", {corner, corner, corner}, corner, 0, {"h1", "v1"}},
        {"SameTimeWhileMovingDoesNot", {{480, 340}, {490, 345}, {499, 349}}, corner, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drag(c.path, c.tick, c.step), c.scrolls) << c.name;
}

TEST(ScrollTracker, OneTrackerIsRegisteredWhileItLives) {
    TrackerHost host;
    {
        NxScrollTracker tracker(host, kClient);
        EXPECT_EQ(NxScrollTracker::GetActive(), &tracker);
    }
    EXPECT_EQ(NxScrollTracker::GetActive(), nullptr);
}

} // namespace
