/*
 * Drives the report window through the application object of the dialog fixture and checks the
 * text it holds, the files it saves, the margins it prints with and what it lets the user paste.
 * The same writer functions fill the window document and the plain-text report, which makes the
 * plain report the reference for the window's text. A fixed clock stands behind both, so a header
 * written twice carries the same time. The fixture installs a scripted file dialog and a document
 * factory before a test body runs, and tests get their report from OpenReport so that it comes
 * from that factory. Saved and printed files go to a temporary directory.
 */
#include "ui/reports/QtRichTextDocument.h"

#include "NxTestPaths.h"
#include "core/NxPlainTextReport.h"
#include "fakes/NxTestFileBytes.h"
#include "fakes/ScriptedFileDialogService.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/NxRichTextView.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <ctime>
#include <functional>

namespace {

// The window document and the plain report must both return this value; with two different clocks
// the header cases could compare two different times.
constexpr std::time_t kFixedClock = 1700000000;

// A window report whose header clock is fixed, as the plain report's can be.
class FixedClockDocument : public QtRichTextDocument {
protected:
    std::time_t CurrentTime() const override { return kFixedClock; }
};

// The report of the golden file: bold labels, an underlined bold section title, the characters
// RTF escapes and one above 127.
void WriteGoldenReport(NxRichTextDocument& report) {
    // The braces and the backslash control RTF syntax, so the saved RTF needs them escaped, while
    // the plain text keeps them as they are.
    report.AppendString("Section {one} \\ two", NxRichTextDocument::bold | NxRichTextDocument::underline);
    report.AppendNewLines(2);
    // Width 10 pads the five characters of the label with five spaces, which is the gap in the
    // expected plain text.
    report.AppendText("NAME:", NxRichTextDocument::bold, 10);
    // \xe9 is one byte. The space after it also ends the hex escape, which would otherwise take in
    // a following hex digit.
    report.AppendText("Caf\xe9 Valve");
    report.AppendNewLine();
    report.AppendText("italic", NxRichTextDocument::italic);
    report.AppendText(" struck", NxRichTextDocument::strikeOut);
    report.AppendNewLine();
    report.AppendCharLine(20, NxRichTextDocument::plain, '_');
}

class ReportWindowTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The application takes ownership of the dialog service. m_files only keeps its address,
        // so that tests can queue answers and read the recorded requests.
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_app.SetReportDocumentFactory([] { return std::make_unique<FixedClockDocument>(); });
    }

    // Relies on the factory set in SetUp, because the cast finds a Qt document only if that
    // factory made the report. Tests hold the result by reference and do not delete it.
    QtRichTextDocument& OpenReport() {
        return *dynamic_cast<QtRichTextDocument*>(m_app.OpenReportDocument());
    }

    ScriptedFileDialogService* m_files = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(ReportWindowTest, TheSameWritesGiveTheSameTextAsThePlainReport) {
    // The writer takes the base type, so one function can fill both the window and the plain
    // report.
    struct Case {
        const char* name;
        std::function<void(NxRichTextDocument&)> write;
    };
    // In the first case AB at width 5 needs three spaces, and the bar marks where the padding
    // ends.
    const Case cases[] = {
        {"padded to the width", [](NxRichTextDocument& r) { r.AppendText("AB", 0, 5), r.AppendText("|"); }},
        {"width at or below the length",
         [](NxRichTextDocument& r) {
             // Widths 0, 1 and 2 lie below or at the length of AB, where the padding would come
             // out negative or zero.
             r.AppendText("AB", 0, 0), r.AppendText("AB", 0, 1), r.AppendText("AB", 0, 2);
         }},
        {"no line breaks for 0 or less",
         [](NxRichTextDocument& r) { r.AppendNewLines(0), r.AppendNewLines(-3); }},
        {"header without values",
         [](NxRichTextDocument& r) { r.WriteReportHeader(nullptr, nullptr, nullptr, nullptr); }},
        {"full header",
         [](NxRichTextDocument& r) { r.WriteReportHeader("Plant - Database", "Plant", "Main", "Mix"); }},
        {"formatted, runs and blank lines",
         [](NxRichTextDocument& r) {
             // Tanks is padded to 8 characters and 12 to 5, which gives 13 characters with six
             // spaces between the two.
             r.AppendFormat("%-8s%5d", "Tanks", 12);
             r.AppendNewLines(3);
             r.AppendCharRun(4, NxRichTextDocument::bold, '*');
             r.AppendCharLine(80, 0, '_');
         }},
        {"golden report", WriteGoldenReport},
    };
    for (const Case& c : cases) {
        NxPlainTextReport plain;
        // Set before the writer runs, so that the header cases already use it.
        plain.SetClock([] { return kFixedClock; });
        c.write(plain);
        QtRichTextDocument& window = OpenReport();
        c.write(window);
        EXPECT_EQ(window.GetText(), plain.GetText()) << c.name;
        // Ends this case's report before the next one opens; the reference must not be used after
        // this.
        m_app.CloseReportDocument(&window);
    }
}

TEST_F(ReportWindowTest, SaveWritesRtfOrPlainTextByTheExtension) {
    // Three of the cases below must match these same bytes, so the RTF may depend neither on the
    // file name nor on an earlier save.
    const std::string golden = ReadBytes(NxTestDataDir() + "/ui/reports/Report.rtf");
    // Plain text is saved with CR LF line ends, without styles, and with the accented letter still
    // as a single byte.
    const std::string plainText = "Section {one} \\ two\r\n\r\nNAME:     Caf\xe9 Valve\r\nitalic struck\r\n" +
                                  std::string(20, '_') + "\r\n";
    struct Case {
        const char* name;
        const char* typed;   // what the user types in the save dialog
        const char* written; // the file that results
        bool rich;
    };
    // Only the name without an extension changes: c becomes c.rtf. The extension also picks the
    // format, and its case does not matter.
    const Case cases[] = {
        {"rtf", "a.rtf", "a.rtf", true},      {"RTF in capitals", "B.RTF", "B.RTF", true},
        {"no extension", "c", "c.rtf", true}, {"txt", "d.txt", "d.txt", false},
        {"log", "e.log", "e.log", false},
    };
    QtRichTextDocument& report = OpenReport();
    report.SetTitle("Plant - Report");
    WriteGoldenReport(report);
    report.ShowFrame();
    for (const Case& c : cases) {
        const std::string folder = m_dir.path().toStdString() + "/";
        // Queued before the command is triggered, because the save asks for its file name while
        // trigger() runs.
        m_files->QueueSaveAnswer(folder + c.typed);
        report.GetFrame().GetCommand(NxRichTextFrameWnd::kSaveCommand)->trigger();
        EXPECT_EQ(ReadBytes(folder + c.written), c.rich ? golden : plainText) << c.name;
    }
    // One request for each of the five cases. ASSERT stops the test here, since front() below
    // needs a list that is not empty.
    ASSERT_EQ(m_files->Requests().size(), 5u);
    const FileDialogRequest& request = m_files->Requests().front();
    EXPECT_EQ(request.filter, "Rich Text Format |*.RTF|Text Document |*.TXT||");
    EXPECT_EQ(request.defaultExtension, "rtf");
    // The window stays as it was, under the same title.
    EXPECT_EQ(report.GetTitle(), "Plant - Report");
    EXPECT_TRUE(report.GetFrame().isVisible());
    EXPECT_EQ(m_app.GetReportDocuments().size(), 1u);
    EXPECT_EQ(m_messages->Count(), 0u);

    // Cancel writes nothing; an unwritable path says why and leaves the window open.
    m_files->QueueSaveAnswer("");
    EXPECT_FALSE(report.OnSave());
    // The folder "missing" does not exist in the temporary directory, so the file cannot be
    // created.
    m_files->QueueSaveAnswer(m_dir.path().toStdString() + "/missing/f.rtf");
    EXPECT_FALSE(report.OnSave());
    EXPECT_EQ(m_messages->Count(), 1u);
    EXPECT_TRUE(report.GetFrame().isVisible());
}

TEST_F(ReportWindowTest, PrintingUsesTheReportMarginsOrThePrinterOffset) {
    struct Case {
        const char* name;
        // Hundredths of an inch in the order left, top, right, bottom: 75 is expected to print as
        // 0.75 inch.
        std::array<int, 4> margins;
        std::array<double, 4> inches; // -1: the printer's offset
    };
    const Case cases[] = {
        {"one inch", {100, 100, 100, 100}, {1, 1, 1, 1}},
        {"wide report", {75, 75, -1, 75}, {0.75, 0.75, -1, 0.75}},
    };
    QtRichTextDocument& report = OpenReport();
    for (int line = 0; line < 150; ++line) {
        report.AppendFormat("Line %d", line);
        report.AppendNewLine();
    }
    for (const Case& c : cases) {
        report.SetPrintMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QString::fromLatin1(c.name) + ".pdf");
        printer.setOutputFileName(pdf);
        // A copy, so changing its unit leaves the printer's own layout alone. The minimum margins
        // are the edge the printer cannot print on, read here before PrintTo changes the layout.
        QPageLayout offsetLayout = printer.pageLayout();
        offsetLayout.setUnits(QPageLayout::Inch);
        const QMarginsF offset = offsetLayout.minimumMargins();
        const double offsets[] = {offset.left(), offset.top(), offset.right(), offset.bottom()};

        report.GetView().PrintTo(printer);
        const QMarginsF printed = printer.pageLayout().margins(QPageLayout::Inch);
        const double sides[] = {printed.left(), printed.top(), printed.right(), printed.bottom()};
        // A negative expectation stands for the printer's own offset: in the wide report side 2,
        // the right one, is compared with offsets[2]. The tolerance of 0.01 inch leaves room for
        // rounding between units.
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(sides[side], c.inches[side] < 0 ? offsets[side] : c.inches[side], 0.01)
                << c.name << " side " << side;
        EXPECT_GT(QFileInfo(pdf).size(), 1000) << c.name;
    }
    // The report still has the margins of the last case. At 1440 twips to the inch, 0.75 inch
    // gives 1080.
    EXPECT_EQ(report.GetView().PrintMarginsInTwips(QPrinter()).left(), 1080);
}

// The view with its paste filter reachable.
class PasteView : public NxRichTextView {
public:
    using NxRichTextView::canInsertFromMimeData;
    using NxRichTextView::insertFromMimeData;
};

TEST_F(ReportWindowTest, OnlyTextCanBePastedAndClosingAsksNothing) {
    PasteView view;
    QMimeData picture;
    picture.setImageData(QImage(8, 8, QImage::Format_RGB32));
    // Carries a URL together with its path as text. The URL has to decide, or the path would be
    // pasted as ordinary text.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile("/tmp/plant.idb")});
    file.setText("/tmp/plant.idb");
    QMimeData text;
    text.setText("pasted");
    EXPECT_FALSE(view.canInsertFromMimeData(&picture));
    EXPECT_FALSE(view.canInsertFromMimeData(&file));
    // Called directly, without asking canInsertFromMimeData first, so insertFromMimeData has to
    // reject the data by itself.
    view.insertFromMimeData(&picture);
    view.insertFromMimeData(&file);
    EXPECT_EQ(view.toPlainText(), "");
    EXPECT_TRUE(view.canInsertFromMimeData(&text));
    view.insertFromMimeData(&text);
    EXPECT_EQ(view.toPlainText(), "pasted");

    // Typing into a report and closing it: no question, and the application forgets it.
    QtRichTextDocument& report = OpenReport();
    report.AppendText("Report");
    report.ShowFrame();
    QTest::keyClicks(&report.GetView(), "typed");
    // Makes sure there really are unsaved changes; otherwise a silent close would prove nothing.
    EXPECT_TRUE(report.GetView().document()->isModified());
    EXPECT_TRUE(report.GetFrame().close());
    // Lets events posted by the close run before the list of open reports is read.
    QApplication::processEvents();
    EXPECT_TRUE(m_app.GetReportDocuments().empty());
    EXPECT_EQ(m_messages->Count(), 0u);
}

TEST_F(ReportWindowTest, ToolbarAndHelpOfTheWindow) {
    QtRichTextDocument& report = OpenReport();
    report.SetTitle("Plant - Database");
    report.WriteReportHeader("Plant - Database", "Plant", nullptr, nullptr);
    report.AppendNewLines(1);
    report.SetPrintMargins(100, 100, 100, 100);
    report.AppendString("Numeric Variables", NxRichTextDocument::bold | NxRichTextDocument::underline);
    report.AppendNewLines(2);
    for (int item = 0; item < 12; ++item) {
        report.AppendText("Name:", NxRichTextDocument::bold, 14);
        report.AppendFormat("Tank_Level_%02d", item);
        // The name is 13 characters long (Tank_Level_ and two digits), so 22 spaces fill a value
        // column of 35 before the next label.
        report.AppendText("", 0, 35 - 13);
        report.AppendText("Type:", NxRichTextDocument::bold, 8);
        report.AppendText("Float");
        report.AppendNewLine();
    }
    report.AppendCharLine(80, 0, '_');
    report.SetCaretPosition(0);
    report.ShowFrame();

    QToolBar& bar = report.GetFrame().GetToolBar();
    ASSERT_EQ(bar.actions().size(), 3);
    // Each action carries its command number in data(); the array follows the order of the
    // toolbar.
    const int ids[] = {32971, 32972, 57636};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.actions()[i]->data().toInt(), ids[i]);
        EXPECT_FALSE(bar.actions()[i]->icon().isNull());
    }
    EXPECT_EQ(bar.actions()[0]->toolTip(), "Save");
    EXPECT_EQ(bar.actions()[1]->statusTip(), "Print the text document");
    EXPECT_EQ(report.GetView().textCursor().position(), 0);
    // The search starts from the caret, which SetCaretPosition left at 0, so it passes items 00 to
    // 06 on its way to this one.
    EXPECT_TRUE(report.GetView().FindNext("Tank_Level_07", false, false, false));
    EXPECT_EQ(report.GetView().textCursor().selectedText(), "Tank_Level_07");
    report.SetCaretPosition(0);
    WriteSnapshot(&report.GetFrame(), "NxRichTextFrameWnd");

    report.GetFrame().GetCommand(NxRichTextFrameWnd::kHelpCommand)->trigger();
    // The whole vector is compared, so a second help request would fail as well.
    EXPECT_EQ(m_help, (std::vector<std::pair<uint32_t, unsigned>>{{0, 3}}));
}

// About the database report of 10,000 items: ten lines each, in label and value runs.
void WriteLargeReport(NxRichTextDocument& report) {
    for (int item = 0; item < 10000; ++item) {
        for (int line = 0; line < 10; ++line) {
            report.AppendText("Name:", NxRichTextDocument::bold, 14);
            report.AppendFormat("Item_%05d_%d", item, line);
            report.AppendText("", 0, 35);
            report.AppendText("Initial Value:", NxRichTextDocument::bold, 16);
            report.AppendFormat("%d", item * line);
            report.AppendNewLine();
        }
    }
}

// Its speed is measured by bench/ReportWindowBench.
TEST_F(ReportWindowTest, AHundredThousandLinesWriteIntoTheWindow) {
    QtRichTextDocument& window = OpenReport();
    WriteLargeReport(window);
    window.SetCaretPosition(0);
    window.ShowFrame();
    QApplication::processEvents();
    // 10,000 items of ten lines give 100,000 line breaks, and the empty block after the last break
    // makes one more.
    EXPECT_EQ(window.GetView().document()->blockCount(), 100001);
    NxPlainTextReport plain;
    WriteLargeReport(plain);
    // Compared with == inside EXPECT_TRUE, so that a failure does not print two texts of several
    // megabytes.
    EXPECT_TRUE(window.GetText() == plain.GetText()) << "the window's text differs from the plain report's";
}

} // namespace
