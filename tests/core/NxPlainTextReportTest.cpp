/*
 * Exercises a report that collects text together with style runs, each holding a start, a length
 * and style flags. Appends in the same style extend the last run, so the expected runs also pin
 * down padding and line ends. The header tests replace the clock and set the time zone so that the
 * printed date is fixed. Saving is checked on real files in a temporary folder.
 */
#include "core/NxPlainTextReport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using StyleRun = NxPlainTextReport::StyleRun;
constexpr uint32_t kBold = NxRichTextDocument::bold;
constexpr uint32_t kSection = NxRichTextDocument::bold | NxRichTextDocument::underline;

// 2024-01-02 03:04:05 UTC.
constexpr std::time_t kFixedTime = 1704164645;

// Runs the test body with TZ=UTC so the header's local date and time are known.
class UtcZone {
public:
    // Copies the old value before setenv, which may invalidate the pointer getenv returned; tzset
    // then makes the C library reread TZ.
    UtcZone() {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old)
            m_oldZone = old;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ from an empty one, so the destructor can remove the variable instead of
    // setting it to "".
    bool m_hadZone = false;
    std::string m_oldZone;
};

// The text followed by the header's closing line of 80 underscores.
std::string WithRule(std::string text) {
    text.append(80, '_');
    text.append("\r\n");
    return text;
}

// The width is a minimum: a smaller one does not cut the text, and null counts as empty but is
// still padded.
TEST(NxPlainTextReportTest, AppendTextPadsToTheWidthInTheSameStyle) {
    struct Case {
        const char* text;
        uint32_t width;
        const char* expected;
    };
    for (Case c : {Case{"AB", 5, "AB   "}, Case{"AB", 0, "AB"}, Case{"AB", 1, "AB"}, Case{"AB", 2, "AB"},
                   Case{"", 3, "   "}, Case{nullptr, 2, "  "}, Case{nullptr, 0, ""}}) {
        NxPlainTextReport report;
        report.AppendText(c.text, kBold, c.width);
        EXPECT_EQ(report.GetText(), c.expected) << (c.text ? c.text : "(null)") << " width " << c.width;
        if (*c.expected) {
            EXPECT_EQ(report.GetStyleRuns(), (std::vector<StyleRun>{{0, std::strlen(c.expected), kBold}}));
        }
    }
}

TEST(NxPlainTextReportTest, StyleRunsFollowTheAppends) {
    NxPlainTextReport report;
    report.AppendText("NAME", kBold, 6);
    report.AppendString(NxLumenString("x"), kBold);
    report.AppendText("value");
    report.AppendCharRun(3, kSection, '-');
    report.AppendCharLine(2, kSection, '=');
    // The exponent is expected with three digits, e+000, which together with the padded ab makes
    // 21 characters.
    report.AppendFormat("%d|%5s|%e", 7, "ab", 1.0);
    EXPECT_EQ(report.GetText(), "NAME  xvalue---==\r\n7|   ab|1.000000e+000");
    // The padded NAME and x share one run of 6 + 1; the dashes, the equals signs and their line
    // end share another of 3 + 2 + 2.
    EXPECT_EQ(report.GetStyleRuns(),
              (std::vector<StyleRun>{{0, 7, kBold}, {7, 5, 0}, {12, 7, kSection}, {19, 21, 0}}));
}

TEST(NxPlainTextReportTest, NewLinesAndRunsIgnoreCountsBelowOne) {
    NxPlainTextReport report;
    EXPECT_EQ(report.AppendNewLines(0), 0);
    EXPECT_EQ(report.AppendNewLines(-3), 0);
    report.AppendCharRun(0, 0, '*');
    report.AppendCharRun(-5, 0, '*');
    EXPECT_EQ(report.GetText(), "");
    EXPECT_EQ(report.AppendNewLines(2), 2);
    // A line with a count below one still writes its line end, the third one expected below.
    report.AppendCharLine(-1, kBold, '_');
    EXPECT_EQ(report.GetText(), "\r\n\r\n\r\n");
}

TEST(NxPlainTextReportTest, HeaderWithoutValuesIsTheDateLineAndTheRule) {
    UtcZone utc;
    NxPlainTextReport report;
    int clockReads = 0;
    report.SetClock([&clockReads] {
        ++clockReads;
        return kFixedTime;
    });
    report.WriteReportHeader(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(report.GetText(), WithRule("DATE:     01/02/24  TIME: 03:04:05\r\n"));
    EXPECT_EQ(clockReads, 1);
    // The time, its line end and the 82 characters of the rule share the last unstyled run: 8 + 2
    // + 82.
    EXPECT_EQ(report.GetStyleRuns(),
              (std::vector<StyleRun>{{0, 10, kBold}, {10, 8, 0}, {18, 8, kBold}, {26, 8 + 2 + 82, 0}}));
}

// Null drops the line, while an empty value keeps it with its label alone.
TEST(NxPlainTextReportTest, HeaderLeavesOutNullValuesOnly) {
    UtcZone utc;
    NxPlainTextReport report;
    report.SetClock([] { return kFixedTime; });
    report.WriteReportHeader("Database", nullptr, "", "Sub1");
    EXPECT_EQ(report.GetText(), WithRule("TITLE:    Database\r\n"
                                         "CHART:    \r\n"
                                         "SUBROUTINE: Sub1\r\n"
                                         "DATE:     01/02/24  TIME: 03:04:05\r\n"));
    EXPECT_EQ(report.GetStyleRuns().front(), (StyleRun{0, 10, kBold}));
}

TEST(NxPlainTextReportTest, KeepsTitleCaretMarginsAndShowState) {
    NxPlainTextReport report;
    EXPECT_EQ(report.GetPrintMargins(), (std::array<int, 4>{100, 100, 100, 100}));
    report.SetTitle("Cross Reference");
    report.SetPrintMargins(75, 75, -1, 75);
    report.SetCaretPosition(0);
    EXPECT_FALSE(report.IsShown());
    report.ShowFrame();
    EXPECT_TRUE(report.IsShown());
    EXPECT_EQ(report.GetTitle(), "Cross Reference");
    EXPECT_EQ(report.GetPrintMargins(), (std::array<int, 4>{75, 75, -1, 75}));
}

TEST(NxPlainTextReportTest, SavedTextKeepsOneCrLfPerLine) {
    QTemporaryDir folder;
    const QString path = folder.filePath("report.txt");
    NxPlainTextReport report;
    report.AppendText("line 1");
    report.AppendNewLine();
    // The bare \n must become CRLF in the file, while line ends that already are CRLF must not
    // gain a second CR.
    report.AppendFormat("line %d\n", 2);
    report.AppendCharLine(3, 0, '_');
    QString error;
    ASSERT_TRUE(report.SaveAsText(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "line 1\r\nline 2\r\n___\r\n");

    EXPECT_FALSE(report.SaveAsText(folder.filePath("missing/folder/report.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
