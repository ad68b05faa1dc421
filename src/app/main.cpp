// zelcontrol: the program's entry point.

#include "application/NxLumenApp.h"
#include "core/NxHelpPages.h"
#include "core/NxPlainTextReport.h"
#include "platform/settings/Settings.h"
#include "ui/controls/QtCursorService.h"
#include "ui/controls/QtMessageService.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/exchange/NxDlgExportChart.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/frame/CMDITabbedWnd.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/NxProgramIdentity.h"
#include "ui/options/NxApplicationOptionsSheet.h"
#include "ui/options/QtStrategyUiHooks.h"
#include "ui/reports/QtRichTextDocument.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    NxSetProgramIdentity();
    // The main window's closing ends the program, not its last window.
    qtApp.setQuitOnLastWindowClosed(false);
    QtSubroutineDialogs subroutineDialogs;
    QtChartExchangeDialogs chartExchangeDialogs;
    NxLumenApp app;
    app.SetSettings(std::make_unique<Settings>(Settings::DefaultFilePath()));
    app.SetMessageService(std::make_unique<QtMessageService>());
    app.SetProgressService(std::make_unique<QtProgressService>());
    app.SetCursorService(std::make_unique<QtCursorService>());
    app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
    app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
    app.GetUiHooks().SetCharts(std::make_unique<QtChartUiHooks>());
    NxSubroutineDialogs::Install(&subroutineDialogs);
    NxChartExchangeDialogs::Install(&chartExchangeDialogs);
    // Reports open in windows; a command-line run writes them to its results instead.
    app.SetReportDocumentFactory([&app]() -> std::unique_ptr<NxRichTextDocument> {
        if (app.IsBatchMode())
            return std::make_unique<NxPlainTextReport>();
        return std::make_unique<QtRichTextDocument>();
    });
    app.SetHelpHandler([&app](uint32_t data, unsigned command) {
        NxOpenHelpPage(app.GetProgramFolder(),
                       command == NxLumenApp::kHelpContext ? data : kHelpTopicContents);
    });
    app.SetOptionsSheetRunner([](NxApplicationOptions& options, int debugMode) {
        return RunApplicationOptionsSheet(options, debugMode != 0);
    });
    app.SetMainFrameFactory([&app]() -> std::unique_ptr<NxMainFrameSeam> {
        auto frame = std::make_unique<CMainFrame>();
        CMainFrame* window = frame.get();
        const auto makeFrame = [window](NxDocument& document) { return window->MakeDocumentFrame(document); };
        app.GetStrategyTemplate().SetFrameFactory(makeFrame);
        const auto makeTabbedFrame = [window](NxDocument& document) {
            return CMDITabbedWnd::Make(*window, document);
        };
        app.GetSubroutineTemplate().SetFrameFactory(makeTabbedFrame);
        app.GetChartTemplate()->SetFrameFactory(makeTabbedFrame);
        return frame;
    });
    return app.Run(qtApp.arguments());
}
