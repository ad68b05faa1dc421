/*
 * Fills the application object with its Qt services, window hooks and main-window factory, as the
 * bits of parts ask. What is handed over in a unique_ptr leaves this object, but the six
 * process-wide dialogs stay its own members and are registered by address, so the set-up must live
 * as long as they may be called. The factories set here run later, when the application calls
 * them, and refer to it by reference. The destructor unregisters the dialogs that are still this
 * object's.
 */
#include "app/NxProgramSetup.h"

#include "application/NxLumenApp.h"
#include "core/NxHelpPages.h"
#include "core/NxPlainTextReport.h"
#include "platform/settings/Settings.h"
#include "ui/controls/NxCodePageFilter.h"
#include "ui/controls/QtCursorService.h"
#include "ui/controls/QtFileDialogService.h"
#include "ui/controls/QtMessageService.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/frame/CMainFrame.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/options/NxApplicationOptionsSheet.h"
#include "ui/reports/NxFindWindows.h"
#include "ui/reports/QtRichTextDocument.h"
#include "ui/tree/NxStrategyFrame.h"
#include "ui/variables/QtVariableUiHooks.h"
#include "ui/watch/NxWatchMultiDocTemplate.h"

#include <QMainWindow>

#include <memory>

NxProgramSetup::NxProgramSetup(NxLumenApp& app, unsigned parts) : m_app(app) {
    if (parts & services)
        InstallServices();
    if (parts & windows)
        InstallWindows();
    if (parts & mainWindow)
        InstallMainWindow();
}

// Without the windows part no dialog was registered, so there is nothing to undo. Each slot is
// cleared only if it still holds this object's own dialog, which leaves one that was installed
// later in place. The body runs before the members are destroyed, so these slots do not keep
// pointing at a dead dialog.
NxProgramSetup::~NxProgramSetup() {
    if (!m_bDialogsInstalled)
        return;
    if (&NxChartExchangeDialogs::Get() == &m_chartExchangeDialogs)
        NxChartExchangeDialogs::Install(nullptr);
    if (&NxChartCopyDialog::Get() == &m_chartCopyDialog)
        NxChartCopyDialog::Install(nullptr);
    if (&NxInspectChooser::Get() == &m_inspectChooser)
        NxInspectChooser::Install(nullptr);
    if (&NxIncludedFilesDialog::Get() == &m_includedFilesDialog)
        NxIncludedFilesDialog::Install(nullptr);
    if (&NxStrategyReports::Get() == &m_strategyReports)
        NxStrategyReports::Install(nullptr);
    if (&NxReportDialogs::Get() == &m_reportDialogs)
        NxReportDialogs::Install(nullptr);
}

void NxProgramSetup::InstallServices() {
    m_app.SetSettings(std::make_unique<Settings>(Settings::DefaultFilePath()));
    m_app.SetMessageService(std::make_unique<QtMessageService>());
    m_app.SetProgressService(std::make_unique<QtProgressService>());
    m_app.SetFileDialogService(std::make_unique<QtFileDialogService>());
    m_app.SetCursorService(std::make_unique<QtCursorService>());
}

void NxProgramSetup::InstallWindows() {
    // The lambdas below capture this reference and not the set-up, so they depend on the
    // application's lifetime alone.
    NxLumenApp& app = m_app;
    // What is typed into any window keeps to the code page.
    NxCodePageFilter::Install();
    UiHooks& hooks = app.GetUiHooks();
    hooks.SetDebug(std::make_unique<QtDebugUiHooks>());
    hooks.SetStrategy(std::make_unique<QtStrategyUiHooks>());
    hooks.SetCharts(std::make_unique<QtChartUiHooks>());
    hooks.SetIo(std::make_unique<QtIoUiHooks>());
    hooks.SetVariables(std::make_unique<QtVariableUiHooks>());
    // Watch windows dock in the main window.
    app.SetWatchTemplate(std::make_unique<NxWatchMultiDocTemplate>(
        [&app] { return dynamic_cast<QMainWindow*>(app.GetMainFrame()); }));
    NxChartExchangeDialogs::Install(&m_chartExchangeDialogs);
    NxChartCopyDialog::Install(&m_chartCopyDialog);
    NxInspectChooser::Install(&m_inspectChooser);
    NxIncludedFilesDialog::Install(&m_includedFilesDialog);
    NxStrategyReports::Install(&m_strategyReports);
    NxReportDialogs::Install(&m_reportDialogs);
    // Set after the last registration; the destructor does nothing without it.
    m_bDialogsInstalled = true;
    // Reports open in windows; a command-line run writes them to its results instead.
    app.SetReportDocumentFactory([&app]() -> std::unique_ptr<NxRichTextDocument> {
        // Asked anew for each report document, so the mode may still change after the set-up has
        // run.
        if (app.IsBatchMode())
            return std::make_unique<NxPlainTextReport>();
        return std::make_unique<QtRichTextDocument>();
    });
    app.SetFindWindowFactory(&MakeFindWindow);
    // A context command opens the page numbered data; any other command ignores data and opens the
    // contents.
    app.SetHelpHandler([&app](uint32_t data, unsigned command) {
        NxOpenHelpPage(app.GetProgramFolder(),
                       command == NxLumenApp::kHelpContext ? data : kHelpTopicContents);
    });
    app.SetOptionsSheetRunner([](NxApplicationOptions& options, int debugMode) {
        return RunApplicationOptionsSheet(options, debugMode != 0);
    });
}

void NxProgramSetup::InstallMainWindow() {
    NxLumenApp& app = m_app;
    app.SetMainFrameFactory([&app]() -> std::unique_ptr<NxMainFrameSeam> {
        auto frame = std::make_unique<CMainFrame>();
        // The caller gets the ownership of the frame, while the document frame factories keep this
        // bare pointer, so they may run only while that frame lives.
        CMainFrame* window = frame.get();
        app.GetStrategyTemplate().SetFrameFactory(
            [window](NxDocument& document) { return NxStrategyFrame::Make(*window, document); });
        const auto makeTabbedFrame = [window](NxDocument& document) {
            return CMDITabbedWnd::Make(*window, document);
        };
        app.GetSubroutineTemplate().SetFrameFactory(makeTabbedFrame);
        app.GetChartTemplate()->SetFrameFactory(makeTabbedFrame);
        return frame;
    });
}
