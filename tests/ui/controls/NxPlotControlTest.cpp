// The plot control with and without its drawing module (NxPlotModule): with the module beside the
// test program the bands draw the control's marker lines and take its clicks; without it the plot
// says why in its own area, keeps its data and gives no picture.

#include "ui/controls/DialogTestSupport.h"

#include "ui/controls/NxPlotControl.h"
#include "ui/controls/NxPlotModule.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double kStart = 20000.0;
const QColor kMarkerColour(255, 0, 255);

// Two bands as the PID plot has them, three traces, and twenty samples with a gap after the tenth.
void FillPlot(NxPlotControl& plot) {
    plot.SetClock([] { return kStart + 30 * NxPlotControl::kSecond; });
    plot.SetTimeAxis(QStringLiteral("Time"), NxPlotControl::kMinute);
    const int output = plot.AddValueAxis(QStringLiteral("Output Axis"), 0, 50, 0, 30);
    const int input = plot.AddValueAxis(QStringLiteral("Input Axis"), 0, 100, 30, 100);
    plot.AddTrace(QStringLiteral("Input"), input, Qt::red, Qt::white);
    plot.AddTrace(QStringLiteral("Output"), output, Qt::green, Qt::white);
    for (int i = 0; i < 20; ++i) {
        const double time = kStart + i * NxPlotControl::kSecond;
        plot.AddPoint(0, time, 40 + i,
                      i == 10 ? NxPlotControl::PointFlag::gap : NxPlotControl::PointFlag::normal);
        plot.AddPoint(1, time, 10 + i);
    }
    plot.AddMarkerLine(input, kStart + 5 * NxPlotControl::kSecond, kMarkerColour);
    plot.SetCursor(0, Qt::white, QStringLiteral("Delta X"), QStringLiteral("Delta Y"));
}

QString ModuleError(const NxPlotControl& plot) {
    const auto* message = plot.findChild<QLabel*>(QStringLiteral("moduleError"));
    return message ? message->text() : QString();
}

// ---- With the module ----

class PlotWithItsModuleTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        NxPlotModule::SetFileForTests({});
    }
};

TEST_F(PlotWithItsModuleTest, TheBandsDrawTheMarkerLinesAndAClickPlacesTheCursor) {
    NxPlotControl plot;
    FillPlot(plot);
    plot.resize(520, 300);
    plot.show();
    EXPECT_EQ(ModuleError(plot), QString());
    auto* inputBand = plot.findChild<QWidget*>(QStringLiteral("Input Axis"));
    auto* outputBand = plot.findChild<QWidget*>(QStringLiteral("Output Axis"));
    ASSERT_NE(inputBand, nullptr);
    ASSERT_NE(outputBand, nullptr);
    EXPECT_LT(inputBand->geometry().top(), outputBand->geometry().top()) << "the higher band is on top";

    // The marker line is the control's, drawn over its own band alone.
    const QImage picture = plot.Picture();
    ASSERT_FALSE(picture.isNull());
    const auto markerPixels = [&](QWidget* band) {
        const QRect area(band->mapTo(&plot, QPoint(0, 0)), band->size());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y) == kMarkerColour;
        return count;
    };
    EXPECT_GT(markerPixels(inputBand), 20);
    EXPECT_EQ(markerPixels(outputBand), 0);
    WriteSnapshot(&plot, "NxPlotControl");

    // A click three quarters across the band puts the cursor in the later half of the time axis.
    plot.SetCursorVisible(true);
    const double middle = plot.TimeMin() + plot.TimeSpan() / 2;
    EXPECT_DOUBLE_EQ(plot.CursorTime(), middle);
    auto* view = qobject_cast<QAbstractScrollArea*>(inputBand);
    ASSERT_NE(view, nullptr) << "a band is a chart view";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(view->width() * 3 / 4, view->height() / 2));
    EXPECT_GT(plot.CursorTime(), middle);
    EXPECT_LT(plot.CursorTime(), plot.TimeMin() + plot.TimeSpan());
}

// ---- Without it ----

struct MissingModuleRow {
    const char* name;
    // The module file the test points the plot at, in the folder given.
    QString (*file)(const QTemporaryDir& folder);
    // The reason the message gives, or a part of it.
    QString (*reason)(const QString& file);
};

QString TextFileNamedAsTheModule(const QTemporaryDir& folder) {
    const QString file = folder.filePath(QStringLiteral("libzel_plot.so"));
    QFile text(file);
    if (!text.open(QIODevice::WriteOnly) || text.write("not a library\n") < 0)
        ADD_FAILURE() << "cannot write " << file.toStdString();
    return file;
}

const MissingModuleRow kMissingModules[] = {
    {"noFile", [](const QTemporaryDir& folder) { return folder.filePath(QStringLiteral("libzel_plot.so")); },
     [](const QString& file) { return file + " does not exist"; }},
    {"notALibrary", TextFileNamedAsTheModule, [](const QString& file) { return file + ": file too short"; }},
    {"aLibraryWithoutTheFunction",
     [](const QTemporaryDir&) {
         return QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6";
     },
     [](const QString& file) { return file + " has no function ZelCreatePlotBand"; }},
};

class PlotWithoutItsModuleTest : public DialogTest, public ::testing::WithParamInterface<MissingModuleRow> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_file = GetParam().file(m_folder);
        NxPlotModule::SetFileForTests(m_file);
    }
    void TearDown() override { NxPlotModule::SetFileForTests({}); }

    QTemporaryDir m_folder;
    QString m_file;
};

TEST_P(PlotWithoutItsModuleTest, SaysWhyInItsAreaKeepsItsDataAndGivesNoPicture) {
    NxPlotControl plot;
    FillPlot(plot);
    plot.resize(520, 300);
    plot.show();
    const QString message = ModuleError(plot);
    EXPECT_TRUE(message.startsWith("The plot module could not be loaded: ")) << message.toStdString();
    EXPECT_TRUE(message.contains(GetParam().reason(m_file))) << message.toStdString();
    EXPECT_EQ(plot.findChild<QWidget*>(QStringLiteral("Input Axis")), nullptr);
    WriteSnapshot(&plot, (std::string("NxPlotControl-") + GetParam().name).c_str());

    // The data, the axes' tracking and the cursor do not need the module.
    EXPECT_EQ(plot.Points(0).size(), 20u);
    EXPECT_EQ(plot.SegmentCount(0), 2) << "the gap breaks the line";
    plot.AddPoint(1, kStart + 20 * NxPlotControl::kSecond, 75);
    EXPECT_DOUBLE_EQ(plot.AxisMin(0), 25.0) << "the output axis moved to show 75";
    plot.SetCursorVisible(true);
    plot.SetCursorTime(kStart + 9 * NxPlotControl::kSecond);
    EXPECT_EQ(plot.CursorReadout(), "Delta X: 10.000 s   Delta Y: 10");
    plot.Sync();

    // No picture: nothing is saved, printed or copied.
    EXPECT_TRUE(plot.Picture().isNull());
    const QString png = m_folder.filePath(QStringLiteral("plot.png"));
    EXPECT_FALSE(plot.SaveImage(png));
    EXPECT_FALSE(QFileInfo::exists(png));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_folder.filePath(QStringLiteral("plot.pdf"));
    printer.setOutputFileName(pdf);
    EXPECT_FALSE(plot.Print(printer));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    QImage before(4, 4, QImage::Format_RGB32);
    before.fill(Qt::blue);
    QApplication::clipboard()->setImage(before);
    plot.CopyImage();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), before);

    plot.ClearData();
    EXPECT_TRUE(plot.Points(0).empty());
    EXPECT_TRUE(plot.Markers().empty());
}

INSTANTIATE_TEST_SUITE_P(Plot, PlotWithoutItsModuleTest, ::testing::ValuesIn(kMissingModules),
                         [](const ::testing::TestParamInfo<MissingModuleRow>& row) {
                             return row.param.name;
                         });

} // namespace
