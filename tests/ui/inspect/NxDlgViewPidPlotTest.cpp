// The PID plot page: samples, breaks and mode lines, the axis commands, and the picture saved
// and printed.

#include "ui/controls/DialogTestSupport.h"

#include "PidTestSupport.h"
#include "fakes/ScriptedFileDialogService.h"
#include "ui/controls/NxPlotControl.h"
#include "ui/inspect/NxDlgViewPidPlot.h"

#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using Flag = NxPlotControl::PointFlag;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The limits fix the numbers used below: the input spans 100 and the output 50, so a 50 % input
// view is 50 wide and a 500 % output view is 250. Both lower limits are 0, where breaks are
// placed.
NxPidLoop MakeLoop() {
    NxPidLoop loop;
    loop.SetName("Loop1");
    loop.m_fInputLowerLimit = 0;
    loop.m_fInputUpperLimit = 100;
    loop.m_fOutputLowerLimit = 0;
    loop.m_fOutputUpperLimit = 50;
    return loop;
}

// Input and setpoint go into the record's plot values, while output and mode go into the XVAL
// column. Only the raw bytes are returned, as that is what the page takes.
NxDlgViewPidPlot::Record Sample(float input, float setpoint, float output, int32_t mode) {
    PidRecord record;
    record.Plotted(input, setpoint).Xval(PidRecord::output, output).XvalInt(PidRecord::mode, mode);
    return record.bytes;
}

class PidPlotTest : public DialogTest {
protected:
    // The base class sets up first, because m_app is used right after it. The plot's clock is
    // replaced by m_now, which makes sample times exact and independent of how fast the test runs.
    void SetUp() override {
        DialogTest::SetUp();
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_page =
            std::make_unique<NxDlgViewPidPlot>(MakeLoop(), nullptr, NxDlgViewPidPlot::ButtonPlace::right);
        Plot().SetClock([this] { return m_now; });
    }
    NxPlotControl& Plot() { return m_page->Plot(); }
    // One sample a second later than the last.
    void Add(float input, float setpoint, float output, int32_t mode) {
        // The clock moves before the sample is added, so no two samples made this way share a
        // time.
        m_now += NxPlotControl::kSecond;
        m_page->AddValues(Sample(input, setpoint, output, mode));
    }

    // Owned by the application; kept here to queue the answers of the save dialog.
    ScriptedFileDialogService* m_files = nullptr;
    std::unique_ptr<NxDlgViewPidPlot> m_page;
    // Time in days, as the spans are: one second is 1/86400. The starting value only has to be a
    // fixed point to count from.
    double m_now = 20000.0;
};

TEST_F(PidPlotTest, SamplesShareTheInputsTimeAndModeChangesDrawLines) {
    ASSERT_TRUE(m_page->IsReady());
    EXPECT_EQ(Plot().Title(), "PID Plot");
    // Three minutes, as a day has 1440 of them.
    EXPECT_DOUBLE_EQ(Plot().TimeSpan(), 3.0 / 1440);
    EXPECT_EQ(Plot().AxisName(m_page->InputAxis()), "Input Axis");
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(m_page->OutputAxis()), 50.0);

    Add(40, 50, 10, 0);     // the first sample draws a mode line
    Add(41, 50, 11, 0);     // same mode: no line
    Add(kNaN, kNaN, 12, 1); // invalid input: an empty point; invalid setpoint: nothing
    Add(42, INFINITY, 13, 1);
    const auto& markers = Plot().Markers();
    // Four samples give two lines: one for the first sample and one for the change from mode 0 to
    // mode 1.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].colour, QColor(0, 255, 0)) << "mode 0 is green";
    EXPECT_EQ(markers[1].colour, QColor(255, 255, 0)) << "mode 1 is yellow";
    EXPECT_EQ(markers[1].axis, m_page->OutputAxis());

    const auto& input = Plot().Points(m_page->InputTrace());
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(input[2].flag, Flag::empty);
    // Neither NaN nor infinity adds a setpoint point, so only the first two samples are there. The
    // input trace keeps all four, with the invalid one marked empty.
    EXPECT_EQ(Plot().Points(m_page->SetpointTrace()).size(), 2u);
    const auto& output = Plot().Points(m_page->OutputTrace());
    ASSERT_EQ(output.size(), 4u);
    EXPECT_DOUBLE_EQ(output[2].time, input[2].time);
    // Samples one and two form the first segment and sample four the second.
    EXPECT_EQ(Plot().SegmentCount(m_page->InputTrace()), 2) << "the empty point breaks the line";
}

TEST_F(PidPlotTest, ABreakGapsAllThreeTracesAtTheLowerLimits) {
    Add(40, 50, 10, 0);
    // Gives the break a time of its own, one second after the first sample and one before the
    // next.
    m_now += NxPlotControl::kSecond;
    m_page->AddBreak();
    Add(41, 50, 11, 0);
    for (int trace : {m_page->InputTrace(), m_page->SetpointTrace(), m_page->OutputTrace()}) {
        const auto& points = Plot().Points(trace);
        ASSERT_EQ(points.size(), 3u) << trace;
        EXPECT_EQ(points[1].flag, Flag::gap);
        // The gap's value is the lower limit of the trace's axis, which is 0 for both axes of this
        // loop.
        EXPECT_DOUBLE_EQ(points[1].value, 0.0);
        EXPECT_DOUBLE_EQ(points[1].time, Plot().Points(m_page->InputTrace())[1].time);
        EXPECT_EQ(Plot().SegmentCount(trace), 2);
    }
    // The break draws no mode line, and the sample after it has the same mode as before, so it
    // draws none either.
    EXPECT_EQ(Plot().Markers().size(), 1u);
}

TEST_F(PidPlotTest, ValueAxisCommands) {
    const int input = m_page->InputAxis();
    const int output = m_page->OutputAxis();
    Add(40, kNaN, 20, 0);
    // "View 50% Span" with an invalid setpoint: only the span changes.
    m_page->OnCommand(NxDlgViewPidPlot::kInputSpanFirst + 3);
    EXPECT_FALSE(Plot().AxisTracking(input));
    EXPECT_DOUBLE_EQ(Plot().AxisMin(input), 0.0);
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(input), 50.0);

    // Adds a valid setpoint, which the centring commands below depend on.
    Add(40, 45, 20, 0);
    // A quarter of 100 is 25, so with 40 in the middle the axis starts at 27.5.
    m_page->OnCommand(NxDlgViewPidPlot::kInputSpanFirst + 4); // 25 %: centred on the input
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(input), 25.0);
    EXPECT_DOUBLE_EQ(Plot().AxisMin(input), 40 - 12.5);
    // Moves the axis without changing its span: 45 less half of 25 gives 32.5.
    m_page->OnCommand(NxDlgViewPidPlot::kCenterOnSetpoint);
    EXPECT_DOUBLE_EQ(Plot().AxisMin(input), 45 - 12.5);

    m_page->OnCommand(NxDlgViewPidPlot::kOutputSpanFirst); // 500 % of 50
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(output), 250.0);
    // The output is centred on its own last value, 20, so the axis starts at -105, well below the
    // loop's lower limit.
    EXPECT_DOUBLE_EQ(Plot().AxisMin(output), 20 - 125.0);

    // Reset Scale Tracking turns tracking on and leaves the range as it is.
    m_page->OnCommand(NxDlgViewPidPlot::kInputResetTracking);
    EXPECT_TRUE(Plot().AxisTracking(input));
    EXPECT_DOUBLE_EQ(Plot().AxisMin(input), 45 - 12.5);
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(input), 25.0);

    // New ranges replace whatever the commands had set: the input axis starts at -10, and the
    // output span becomes 15 less 5.
    m_page->SetRanges(-10, 10, 5, 15);
    EXPECT_DOUBLE_EQ(Plot().AxisMin(input), -10.0);
    EXPECT_DOUBLE_EQ(Plot().AxisSpan(output), 10.0);
}

TEST_F(PidPlotTest, TimeSpansAndTheCursor) {
    const struct {
        int command;
        double seconds;
    } spans[] = {{490, 1}, {491, 10}, {492, 60}, {494, 300}, {498, 3600}};
    for (const auto& span : spans) {
        m_page->OnCommand(span.command);
        // Spans are fractions of a day, so they are turned back into seconds and compared with a
        // small tolerance for rounding.
        EXPECT_NEAR(Plot().TimeSpan() * 86400, span.seconds, 1e-6) << span.command;
    }
    Add(40, 50, 10, 0);
    // Tracking is switched off first, so that the command has something to restore. Afterwards the
    // axis ends at the present clock time.
    Plot().SetTimeTracking(false);
    m_page->OnCommand(NxDlgViewPidPlot::kTimeResetTracking);
    EXPECT_TRUE(Plot().TimeTracking());
    EXPECT_DOUBLE_EQ(Plot().TimeMin(), m_now - Plot().TimeSpan());

    m_page->OnCommand(NxDlgViewPidPlot::kCursor);
    EXPECT_TRUE(Plot().IsCursorVisible());
    // The list holds pointers to the menu's own actions, so the same entry can be read again after
    // the second command to see its check mark cleared.
    const QList<QAction*> data = m_page->Menu(0)->actions();
    EXPECT_TRUE(data.front()->isChecked());
    EXPECT_EQ(data.front()->text(), "Cursor");
    m_page->OnCommand(NxDlgViewPidPlot::kCursor);
    EXPECT_FALSE(Plot().IsCursorVisible());
    EXPECT_FALSE(data.front()->isChecked());
}

TEST_F(PidPlotTest, SaveWritesAPngAndPrintGivesOnePage) {
    for (int i = 0; i < 20; ++i)
        Add(40 + i, 50, 10 + i, 0);
    QTemporaryDir folder;
    const QString png = folder.filePath("plot.png");
    // The answer has to be queued before the command, which asks for the file name while it runs.
    m_files->QueueSaveAnswer(png.toStdString());
    m_page->OnCommand(NxDlgViewPidPlot::kSaveImage);
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_EQ(m_messages->Count(), 0u);

    const QString pdf = folder.filePath("plot.pdf");
    // Replaces the print dialog: it directs the printer to a PDF file, and returning true lets the
    // printing go on.
    m_page->SetPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    m_page->OnCommand(NxDlgViewPidPlot::kPrint);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // Counting pages needs an outside tool. Where it is not installed the test ends here, having
    // shown only that the PDF is not empty.
    const QString renderer = QStandardPaths::findExecutable("pdftoppm");
    if (renderer.isEmpty())
        return;
    QProcess render;
    // The tool numbers its pictures by page, so a page-1 without a page-2 proves a single page.
    // The low resolution keeps this quick.
    render.start(renderer, {"-r", "20", "-png", pdf, folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(-1));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("page-1.png")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("page-2.png")));
}

// A picture that was not written says so; a folder that does not exist stands for any folder
// the user cannot write (the tests may run with every right).
TEST_F(PidPlotTest, SaveAndPrintThatWriteNothingSaySo) {
    Add(40, 50, 10, 0);
    QTemporaryDir folder;
    struct Row {
        const char* name;
        QString path;
    };
    const Row rows[] = {
        {"a folder that cannot be written", folder.filePath("missing/plot.png")},
        {"a suffix of no image format", folder.filePath("plot.notanimage")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Messages from the previous row are dropped, so the comparison below also proves that
        // exactly one message was shown.
        m_messages->Clear();
        const std::string path = row.path.toStdString();
        m_files->QueueSaveAnswer(path);
        m_page->OnCommand(NxDlgViewPidPlot::kSaveImage);
        EXPECT_EQ(m_messages->Texts(),
                  std::vector<std::string>{"The image could not be saved to " + path + "."});
        EXPECT_FALSE(QFileInfo::exists(row.path));
    }

    m_messages->Clear();
    m_page->SetPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The dialog is accepted, and the failure comes only from the folder that does not exist.
        printer.setOutputFileName(folder.filePath("missing/plot.pdf"));
        return true;
    });
    m_page->OnCommand(NxDlgViewPidPlot::kPrint);
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{"The plot could not be printed."});
}

TEST_F(PidPlotTest, PictureOfTwoHundredSamplesWithAPause) {
    m_page->resize(620, 330);
    m_page->show();
    for (int i = 0; i < 200; ++i) {
        if (i == 120) {
            // The break takes the time of sample 119, since the clock has not moved yet. With the
            // 8 seconds added here and the one in Add, sample 120 follows 9 seconds later.
            m_page->AddBreak();
            m_now += 8 * NxPlotControl::kSecond;
        }
        const float wave = 50 + 20 * std::sin(i / 15.0f);
        // Mode 1 for the first 60 samples and mode 0 after that puts a second mode line into the
        // picture. The waves stay between 30 and 70 for the input and 15 and 35 for the output,
        // inside both ranges.
        Add(wave, 55, 25 + 10 * std::cos(i / 20.0f), i < 60 ? 1 : 0);
    }
    EXPECT_FALSE(Plot().Picture().isNull());
    WriteSnapshot(m_page.get(), "PidPlot");
}

} // namespace
