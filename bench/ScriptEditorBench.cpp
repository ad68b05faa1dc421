// The script editor opening a large script: a 10,000-line VelkScript text shown coloured in the
// editor's text control (NxEditorCtrl with the language file's colouring), against a plain
// QsciScintilla with no lexer showing the same text, in the same run. Opening is: make the control,
// load the text, show it and draw it once. Each nine times, in turn, timed in the processor time of
// the thread (the machine may be busy with other work); prints the median times, the median of
// their paired ratios and the time to colour every line, and fails when opening takes 300 ms or
// more or more than three times the baseline.
//
//   ScriptEditorBench

#include "BenchFigures.h"
#include "application/NxLumenApp.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxScriptLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRuns = 9;
constexpr int kLines = 10000;
constexpr double kGoalMilliseconds = 300.0;
constexpr double kGoalRatio = 3.0;

void Fail(const char* what) {
    std::fprintf(stderr, "ScriptEditorBench: %s\n", what);
    std::exit(1);
}

// A script of every kind of line the colouring knows.
std::string LargeScript() {
    static const char* const kLines4[] = {
        "// Fill the tank until the level is reached\r\n",
        "if (nLevel < nTarget) then\r\n",
        "  nCount = nCount + 1; /* one more step */\r\n",
        "  SetDigitalOutput(1, doPump); fLevel = fLevel * 1.5e-2 + 0x1F;\r\n",
        "  sMessage = \"pump on, level \" + NumberToString(nLevel);\r\n",
        "elseif (IsChartRunning(chFill)) then\r\n",
        "  while (nCount > 0) do nCount = nCount - 1; wend\r\n",
        "endif\r\n",
    };
    std::string text;
    for (int line = 0; line < kLines; ++line)
        text += kLines4[line % 8];
    return text;
}

template <class Open> double MedianMilliseconds(Open open) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double start = ThreadSeconds();
        open();
        times.push_back((ThreadSeconds() - start) * 1000.0);
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    NxLumenApp app;
    app.SetProgramFolder(QStringLiteral(ZEL_DEF_DIR "/.."));
    app.LoadScriptLanguage();
    if (!app.GetScriptLanguage().IsLoaded())
        Fail("the language file did not load");
    const std::string script = LargeScript();
    const QString text = QString::fromStdString(script);

    std::vector<double> editorTimes, plainTimes;
    for (int run = 0; run < kRuns; ++run) {
        double start = ThreadSeconds();
        {
            NxEditorCtrl editor;
            editor.resize(800, 600);
            editor.SetScriptText(script);
            editor.show();
            editor.grab();
            editorTimes.push_back((ThreadSeconds() - start) * 1000.0);
            // The text is all there and what shows is coloured: line 2 starts with "if".
            const long ifAt = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL);
            if (editor.lines() <= kLines || !editor.lexer() ||
                editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(ifAt)) !=
                    NxScriptLexer::styleReservedWord)
                Fail("the editor does not show the script coloured");
        }
        start = ThreadSeconds();
        {
            QsciScintilla plain;
            plain.setUtf8(true);
            plain.resize(800, 600);
            plain.setText(text);
            plain.show();
            plain.grab();
            plainTimes.push_back((ThreadSeconds() - start) * 1000.0);
        }
    }
    const double editorMs = Median(editorTimes);
    const double plainMs = Median(plainTimes);
    // Every line coloured, as Copy with the HTML block needs.
    const double wholeMs = MedianMilliseconds([&] {
        NxEditorCtrl editor;
        editor.SetScriptText(script);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    });
    const double ratio = plainMs > 0 ? PairedRatio(editorTimes, plainTimes) : 0;
    std::printf(
        "ScriptEditorBench: opening %d lines coloured %.1f ms, plain QsciScintilla %.1f ms, ratio %.2f "
        "(goal < %.0f ms, ratio <= %.1f); every line coloured %.1f ms\n",
        kLines, editorMs, plainMs, ratio, kGoalMilliseconds, kGoalRatio, wholeMs);
    if (editorMs >= kGoalMilliseconds || ratio > kGoalRatio) {
        std::printf("ScriptEditorBench: goal not met\n");
        return 1;
    }
    return 0;
}
