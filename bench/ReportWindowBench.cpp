// A report of 100,000 lines written into the report window: 10,000 items of ten lines, each
// line a bold label, a value with its padding, a second bold label and a number (the shape of
// the database report), then the caret to the start and the window shown. Baseline in the same
// run: the same runs in the same character formats inserted through one cursor into a bare
// QTextDocument, which a plain QTextEdit then shows. Times are the median of 5 passes of each,
// in the processor time of the thread; goal: at most twice the baseline. Exits
// non-zero when the goal is missed or a window holds another line count.
//
//   ReportWindowBench

#include "BenchFigures.h"
#include "ui/reports/NxRichTextFrameWnd.h"
#include "ui/reports/NxRichTextView.h"
#include "ui/reports/QtRichTextDocument.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kItems = 10000;
constexpr int kLinesPerItem = 10;
constexpr int kLines = kItems * kLinesPerItem;
constexpr int kPasses = 5;
constexpr double kGoalRatio = 2.0;

int Fail(const char* why) {
    std::fprintf(stderr, "ReportWindowBench: %s\n", why);
    return 2;
}

void WriteReport(NxRichTextDocument& report) {
    for (int item = 0; item < kItems; ++item) {
        for (int line = 0; line < kLinesPerItem; ++line) {
            report.AppendText("Name:", NxRichTextDocument::bold, 14);
            report.AppendFormat("Item_%05d_%d", item, line);
            report.AppendText("", 0, 35);
            report.AppendText("Initial Value:", NxRichTextDocument::bold, 16);
            report.AppendFormat("%d", item * line);
            report.AppendNewLine();
        }
    }
}

// The same text in the same four runs a line, straight into a document of Qt's.
void WriteBare(QTextDocument& document) {
    const QTextCharFormat bold = NxRichTextView::FormatOfStyle(NxRichTextDocument::bold);
    const QTextCharFormat plain = NxRichTextView::FormatOfStyle(NxRichTextDocument::plain);
    const QString name = QStringLiteral("Name:").leftJustified(14);
    const QString initial = QStringLiteral("Initial Value:").leftJustified(16);
    const QString padding(35, u' ');
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(plain.font());
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (int item = 0; item < kItems; ++item) {
        for (int line = 0; line < kLinesPerItem; ++line) {
            cursor.insertText(name, bold);
            cursor.insertText(QString::asprintf("Item_%05d_%d", item, line) + padding, plain);
            cursor.insertText(initial, bold);
            cursor.insertText(QString::number(item * line) + u'\n', plain);
        }
    }
    cursor.endEditBlock();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    std::vector<double> windowTimes, bareTimes;
    for (int pass = 0; pass < kPasses; ++pass) {
        {
            QtRichTextDocument window;
            double start = ThreadSeconds();
            WriteReport(window);
            window.SetCaretPosition(0);
            window.ShowFrame();
            QCoreApplication::processEvents();
            windowTimes.push_back((ThreadSeconds() - start) * 1000.0);
            if (window.GetView().document()->blockCount() != kLines + 1)
                return Fail("the report window holds another line count");
            window.GetFrame().hide();
        }
        {
            QTextEdit view;
            double start = ThreadSeconds();
            auto* document = new QTextDocument(&view);
            WriteBare(*document);
            view.setDocument(document);
            view.moveCursor(QTextCursor::Start);
            view.show();
            QCoreApplication::processEvents();
            bareTimes.push_back((ThreadSeconds() - start) * 1000.0);
            if (document->blockCount() != kLines + 1)
                return Fail("the bare document holds another line count");
            view.hide();
        }
    }
    const double ratio = PairedRatio(windowTimes, bareTimes);
    std::printf("report window of %d lines: %.1f ms; bare QTextDocument in a QTextEdit: %.1f ms; ratio %.2f "
                "(goal <= %.1f)\n",
                kLines, Median(windowTimes), Median(bareTimes), ratio, kGoalRatio);
    return ratio <= kGoalRatio ? 0 : 1;
}
