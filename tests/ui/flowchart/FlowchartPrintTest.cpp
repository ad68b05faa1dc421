// Printing a flowchart: the page layout by the page set-up, the pages' parts of the chart with
// their header and rule, the refused empty device, the print dialog skipped while all charts
// print, the job's own copy of the page set-up, and the preview with the bar hidden.

#include "ui/controls/DialogTestSupport.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "database/NxDataDude.h"
#include "fakes/NxRecordingPainter.h"
#include "fakes/NxTestDocumentFrame.h"
#include "fakes/NxTestLocalTime.h"
#include "platform/gdi/NxQtPainter.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QFile>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kChartId = 5;
// The red component is in the low byte, so this block colour appears in the page images as
// qRgb(255, 0, 0).
constexpr NxColorRef kRed = 0x0000FF;
constexpr NxColorRef kBlue = 0xFF0000;

class FlowchartPrintTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The scope is created under the chart's own id, the same pair that AddBlock uses to store
        // its blocks.
        m_app.GetDataDude().AddScope("Main", NxScopeChart, kChartId, nullptr);
        // The star is there for the header test, which expects the title printed as "Main" without
        // it.
        chart.SetTitle("Main*");
        host.SetView(view);
        chart.AddView(view);
        host.SetReady();
        host.resize(600, 400);
        host.show();
        view->OnInitialUpdate();
    }
    // The host deletes the view when the members are destroyed, and the chart outlives the host.
    // Detaching here keeps the chart from holding a pointer to a deleted view.
    void TearDown() override { chart.RemoveView(view); }
    void AddBlock(int id, const NxRect& rect, NxColorRef color) {
        NxActionBlock block;
        block.SetId(id);
        block.SetName("Block");
        block.SetColor(color);
        block.SetRect(rect.left, rect.top, rect.right, rect.bottom);
        m_app.GetDataDude().AddGraphic(block, NxScopeChart, kChartId);
    }
    // Writes to the view's own print set-up, which suits tests that call the printing steps
    // directly. The tests of whole jobs change the application's set-up instead. Page counts are
    // narrowed to a byte, so 256 would become 0.
    void SetUpPages(int mode, int wide, int tall, int percent, int header) {
        NxPageSetup& setup = view->GetPrintSetup();
        setup.m_nScaleMode = mode;
        setup.m_byPagesWide = static_cast<uint8_t>(wide);
        setup.m_byPagesTall = static_cast<uint8_t>(tall);
        setup.m_nPercent = percent;
        setup.m_bPrintHeader = header;
    }
    // One page of the job laid out for a device of that size and resolution, drawn on an image.
    QImage PrintPage(NxPrintInfo& info, int page) {
        QImage image(info.m_sizeDevice.cx, info.m_sizeDevice.cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter device(&image);
        NxQtPainter painter(device, /*printing=*/true);
        // The layout is made once per job, so page 1 has to be printed first and later pages must
        // pass the same info. The check is not fatal because gtest's ASSERT macros cannot be used
        // in a function that returns a value.
        if (page == 1) {
            EXPECT_TRUE(view->OnBeginPrinting(painter, info));
        }
        // The page number must be in place before OnPrepareDC, which works out the column and row
        // from it for OnPrint to draw.
        info.m_nCurPage = page;
        view->OnPrepareDC(painter, &info);
        view->OnPrint(painter, info);
        return image;
    }
    static int CountColor(const QImage& image, QRgb color, QRect within = {}) {
        // A default-constructed rectangle is null and stands for the whole image.
        if (within.isNull())
            within = image.rect();
        int count = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                count += image.pixel(x, y) == color;
        return count;
    }
    static void WriteImage(const QImage& image, const char* name) {
        const QByteArray folder = qgetenv("ZEL_UI_SNAPSHOTS");
        // Without the environment variable no picture is written, and the tests do not depend on
        // one.
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
    }
    // A PDF printer at 600 dpi writing into the test's folder.
    void UsePdf(QPrinter& printer, const char* name) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(m_dir.filePath(QString::fromLatin1(name)));
    }
    static int PdfPages(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        // Counts the page objects in the raw file. The line break in the pattern keeps the "/Type
        // /Pages" tree node out of the count.
        return static_cast<int>(file.readAll().count("/Type /Page\n") + 0);
    }

    QTemporaryDir m_dir;
    CChartDoc chart{kChartId};
    NxTestDocumentFrame frame;
    NxFlowchartWnd host;
    // Declared after the frame and the chart because members are initialised in order and the view
    // is made from both.
    NxFlowchartView* view = NxMakeFlowchartView(frame, chart); // the host's child
};

// ---- Layout ----

TEST_F(FlowchartPrintTest, PagesAreLaidOutByThePageSetup) {
    struct Row {
        const char* what;
        int mode, wide, tall, percent;
        NxRect block;
        int page;
        int pages;
        NxPoint columnRow;
        float scale;
    };
    const int fit = NxPageSetup::kFitTo;
    const int adjust = NxPageSetup::kAdjustTo;
    // The block with its margin of 32 is 1064 x 164, on pages of 4800 x 6000. One page wide allows
    // 4800 / 1064 = 4.511, which becomes 4.5 when fitting and 4.51 when adjusting. Two pages allow
    // 9.02, cut to 6 when fitting and to 8 when adjusting. Adjusting to 50% needs 3192 pixels and
    // so one page, whatever the 9 x 9 says.
    const Row rows[] = {
        {"fit 2 x 1: page 2 is column 2 of row 1", fit, 2, 1, 100, {0, 0, 1000, 100}, 2, 2, {2, 1}, 6.0f},
        {"fit 2 x 3: page 5 is column 1 of row 3", fit, 2, 3, 100, {0, 0, 1000, 100}, 5, 6, {1, 3}, 6.0f},
        {"fit 1 x 1 keeps the proportions", fit, 1, 1, 100, {0, 0, 1000, 100}, 1, 1, {1, 1}, 4.5f},
        {"an empty chart prints one page", fit, 1, 1, 100, {}, 1, 1, {1, 1}, 6.0f},
        {"adjust 100%: 6384 pixels need 2 columns, the scale stops at 800%",
         adjust,
         1,
         1,
         100,
         {0, 0, 1000, 100},
         2,
         2,
         {2, 1},
         8.0f},
        {"adjust 50% fits one page", adjust, 9, 9, 50, {0, 0, 1000, 100}, 1, 1, {1, 1}, 4.51f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removing and adding the scope again empties the chart, so each row is laid out with its
        // own block alone.
        m_app.GetDataDude().RemoveScope(NxScopeChart, kChartId);
        m_app.GetDataDude().AddScope("Main", NxScopeChart, kChartId, nullptr);
        if (!row.block.IsRectEmpty())
            AddBlock(1, row.block, kRed);
        SetUpPages(row.mode, row.wide, row.tall, row.percent, /*header=*/0);
        NxPrintInfo info;
        // 600 dpi with a printable area of 4800 x 6000 pixels (the left 5.5% is left out).
        info.m_sizeDevice = {5079, 6000};
        // 5.5% of 5079 is 279 pixels, which leaves 4800 for printing and explains the left edge
        // expected below.
        info.m_sizeDpi = {600, 600};
        NxRecordingPainter painter;
        ASSERT_TRUE(view->OnBeginPrinting(painter, info));
        EXPECT_EQ(view->m_rectPrintArea, (NxRect{279, 0, 5079, 6000}));
        EXPECT_EQ(info.GetMaxPage(), row.pages);
        info.m_nCurPage = row.page;
        view->OnPrepareDC(painter, &info);
        // Pages run along a row first: with two columns, page 5 has four before it, which fill two
        // rows, so it is column 1 of row 3.
        EXPECT_EQ(view->m_ptPrintPage, row.columnRow);
        EXPECT_FLOAT_EQ(view->m_fPrintScale, row.scale);
    }
    // Checked once, for the last row's block: {0, 0, 1000, 100} grown by 32 on every side.
    EXPECT_EQ(view->m_rectPrintExtent, (NxRect{-32, -32, 1032, 132}));
}

TEST_F(FlowchartPrintTest, ADeviceWithoutPrintableAreaIsRefusedWithAMessage) {
    SetUpPages(NxPageSetup::kFitTo, 1, 1, 100, 1);
    NxPrintInfo info;
    info.m_sizeDevice = {0, 0};
    NxRecordingPainter painter;
    // The header is switched on, yet the refusal must come before any drawing, with exactly one
    // message for the user.
    EXPECT_FALSE(view->OnBeginPrinting(painter, info));
    EXPECT_EQ(m_messages->Count(), 1u);
    EXPECT_TRUE(painter.Calls().empty()) << "nothing is drawn";
}

// ---- Pages ----

TEST_F(FlowchartPrintTest, EachPagePrintsItsPartOfTheChartUnderTheHeaderAndItsRule) {
    // The gap from 400 to 600 takes the page edge, which falls near the middle of the chart, so
    // each colour appears on one page only.
    AddBlock(1, {0, 0, 400, 200}, kRed);
    AddBlock(2, {600, 0, 1000, 200}, kBlue);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb black = qRgb(0, 0, 0);

    SetUpPages(NxPageSetup::kFitTo, 2, 1, 100, /*header=*/1);
    NxPrintInfo info;
    info.m_sizeDevice = {1000, 800};
    info.m_sizeDpi = {100, 100};
    const QImage first = PrintPage(info, 1);
    const NxRect area = view->m_rectPrintArea;
    // At 100 dpi a 12-point line is about 17 pixels high, so two lines push the area well below
    // 20.
    ASSERT_GT(area.top, 20) << "two lines of 12-point text";
    const QImage second = PrintPage(info, 2);
    WriteImage(first, "FlowchartPrint_Page1");
    EXPECT_GT(CountColor(first, red), 1000);
    EXPECT_EQ(CountColor(first, blue), 0);
    EXPECT_GT(CountColor(second, blue), 1000);
    EXPECT_EQ(CountColor(second, red), 0);
    const QRect rule(area.left, area.top, area.Width(), 1);
    EXPECT_EQ(CountColor(first, black, rule), area.Width()) << "the rule spans the area";
    // The strip ends above the rule, so the rule's own black pixels cannot pass for header text.
    EXPECT_GT(CountColor(first, black, QRect(area.left, 0, area.Width(), area.top - 1)), 50)
        << "the header text";
    EXPECT_EQ(CountColor(first, black, QRect(0, 0, area.left, 800)), 0) << "nothing left of the area";

    SetUpPages(NxPageSetup::kFitTo, 2, 1, 100, /*header=*/0);
    // Printing page 1 again begins a new layout, which is how the changed header setting takes
    // effect; the copy brings along the device's size and resolution.
    NxPrintInfo plain = info;
    const QImage bare = PrintPage(plain, 1);
    EXPECT_EQ(view->m_rectPrintArea.top, 0);
    EXPECT_EQ(CountColor(bare, black, QRect(0, 0, 1000, 40)), 0) << "no header, no rule";
}

TEST_F(FlowchartPrintTest, HeadersNameTheStrategyChartOrSubroutineAndThePage) {
    // The template takes ownership below, and the plain pointer is kept only to set the title.
    auto* strategy = new CStrategyDoc;
    m_app.GetStrategyTemplate().AddDocument(std::unique_ptr<NxDocument>(strategy));
    strategy->SetTitle("Plant *");
    NxPrintInfo info;
    info.m_nCurPage = 3;
    info.SetMaxPage(4);
    // No job is started here, so the values the header reads are filled in by hand: the page, the
    // page count and the column and row.
    view->m_ptPrintPage = {1, 2};
    QString text;
    view->FormatPrintHeader(text, info);
    // Only the part before DATE is compared, because the date and time are not set in this test.
    // "Plant *" loses both the star and the space before it.
    EXPECT_EQ(text.left(text.indexOf("DATE")), "STRATEGY: Plant\nCHART: Main\n");
    EXPECT_TRUE(text.contains("PAGE: 3 of 4  COLUMN: 1  ROW: 2")) << text.toStdString();

    CSubroutineDoc subroutine(-5);
    subroutine.SetTitle("Fill*");
    std::unique_ptr<NxFlowchartView> subroutineView(NxMakeFlowchartView(frame, subroutine));
    subroutine.AddView(subroutineView.get());
    subroutineView->FormatPrintHeader(text, info);
    // Detached before the view is destroyed at the end of the test; a subroutine's header has no
    // strategy line.
    subroutine.RemoveView(subroutineView.get());
    EXPECT_EQ(text.left(text.indexOf("DATE")), "SUBROUTINE: Fill\n");
}

TEST_F(FlowchartPrintTest, TheHeaderShowsThePrintStartInTheUsersLocale) {
    // A default-constructed QLocale holds the current default, which is put back before the check
    // so that later tests do not run with German formats.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Single digits show the padding of the hour and minute; the seconds and the century do not
    // appear in the header.
    view->m_timePrint = LocalTime(2026, 12, 14, 5, 6, 7);
    NxPrintInfo info;
    info.m_nCurPage = 1;
    info.SetMaxPage(1);
    view->m_ptPrintPage = {1, 1};
    QString text;
    view->FormatPrintHeader(text, info);
    QLocale::setDefault(saved);
    EXPECT_TRUE(text.contains("DATE: 14.12.26  TIME: 05:06  PAGE")) << text.toStdString();
}

// ---- Print jobs ----

TEST_F(FlowchartPrintTest, TheDialogIsSkippedWhileAllChartsPrintAndAJobKeepsItsPageSetup) {
    AddBlock(1, {0, 0, 1000, 100}, kRed);
    auto* strategy = new CStrategyDoc;
    m_app.GetStrategyTemplate().AddDocument(std::unique_ptr<NxDocument>(strategy));
    // The job takes its set-up from the application. The dialog below changes this to 3, and two
    // pages in the file show that the copy was made before the dialog ran.
    m_app.GetPageSetup().m_byPagesWide = 2;
    int dialogs = 0;
    view->SetPrintDialog([&](QPrinter&) {
        ++dialogs;
        // The page set-up changed while the job runs: the job keeps what it began with.
        m_app.GetPageSetup().m_byPagesWide = 3;
        return true;
    });
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, "one.pdf");
    ASSERT_TRUE(view->PrintFlowchart(printer));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(PdfPages(m_dir.filePath("one.pdf")), 2);

    view->SetPrintDialog([&](QPrinter&) {
        ++dialogs;
        return false;
    });
    QPrinter cancelled(QPrinter::HighResolution);
    UsePdf(cancelled, "cancelled.pdf");
    EXPECT_FALSE(view->PrintFlowchart(cancelled));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("cancelled.pdf")));

    // The dialog set above would still answer false, so this job can only succeed if it is never
    // asked.
    strategy->SetPrintingAllGraphics(1);
    QPrinter direct(QPrinter::HighResolution);
    UsePdf(direct, "all.pdf");
    ASSERT_TRUE(view->PrintFlowchart(direct));
    strategy->SetPrintingAllGraphics(0);
    EXPECT_EQ(dialogs, 2) << "no dialog while all charts print";
    // Three pages, because a new job copies the application's set-up afresh, and the first dialog
    // left that at 3.
    EXPECT_EQ(PdfPages(m_dir.filePath("all.pdf")), 3);
    EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(FlowchartPrintTest, ThePreviewHidesTheBarWhileItIsOpen) {
    AddBlock(1, {0, 0, 1000, 100}, kRed);
    m_app.GetPageSetup().m_byPagesWide = 2;
    bool barHidden = false;
    int pages = -1;
    // Queued before the preview opens, because the call below blocks in the dialog's own event
    // loop and this runs inside it. The results are kept in locals and checked after the call
    // returns.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        barHidden = host.GetDialogBar().isHidden();
        if (auto* pagesWidget = preview->findChild<QPrintPreviewWidget*>())
            pages = pagesWidget->pageCount();
        WriteSnapshot(preview, "FlowchartPrint_Preview");
        // Closes the preview; without it the blocked call would never return and the test would
        // hang.
        preview->reject();
    });
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, "preview.pdf");
    view->PrintPreviewFlowchart(printer);
    EXPECT_TRUE(barHidden);
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(host.GetDialogBar().isHidden()) << "the bar comes back";
}

} // namespace
