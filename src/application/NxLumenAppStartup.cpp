// The interactive part of the start-up, the opening of files by their kind and the shut-down.

#include "application/NxLumenApp.h"

#include "core/MessageService.h"
#include "platform/settings/Settings.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

NxDocument* NxLumenApp::OpenDocumentFile(const std::string& path) {
    // Taken for a strategy, a watch file would first close the open strategy.
    if (NxEndsWithNoCase(path, ".wth")) {
        OpenGivenWatchWindow(path);
        return nullptr;
    }
    if (NxEndsWithNoCase(path, ".isb"))
        return GetSubroutineTemplate().OpenDocumentFile(path, true);
    if (NxEndsWithNoCase(path, ".cht"))
        return m_pChartTemplate->OpenDocumentFile(path, true);
    return GetStrategyTemplate().OpenDocumentFile(path, true);
}

int NxLumenApp::RunMainWindow(const QStringList& files) {
    if (!m_makeMainFrame)
        return ExitInstance();
    m_pMainFrame = m_makeMainFrame();
    if (!m_pMainFrame)
        return ExitInstance();
    if (files.isEmpty())
        m_pMainFrame->ShowSplash();
    m_pMainFrame->ShowMainWindow();
    // Start in Configure mode.
    SetMode(modeConfigure);
    m_pMainFrame->UpdateStatusBarForMode(modeConfigure);
    m_pMainFrame->SetToolbarMode(modeConfigure);
    // The file the user opened from the shell; a chart without a strategy beside it opens
    // nothing, and the program ends.
    bool ends = false;
    qsizetype refused = 0;
    const QStringList arguments = QStringList{QString()} + files;
    if (!files.isEmpty())
        SetCommandLine(JoinCommandLine(arguments, &refused));
    if (refused) {
        // A file whose path cannot be stored in a strategy opens nothing; the program runs on.
        NxMessageBox(NxNativePath::RefusalMessage(arguments[refused]), MB_OK | MB_ICONEXCLAMATION);
    } else if (!files.isEmpty()) {
        if (ProcessCommandLine() == 0) {
            m_pMainFrame->CloseMainWindow();
            ends = true;
        }
    } else if (m_StartupParameters.loadLastStrategy) {
        ReopenLastDocuments();
    }
    if (!ends) {
        // A test (and the start-up measurement) closes the window as soon as the program is idle.
        if (qEnvironmentVariableIsSet("ZEL_CLOSE_WHEN_IDLE"))
            QTimer::singleShot(0, [this] { m_pMainFrame->CloseMainWindow(); });
        if (!m_pMainFrame->IsClosed())
            QCoreApplication::exec();
    }
    const int code = ExitInstance();
    m_pMainFrame.reset();
    return code;
}

int NxLumenApp::ExitInstance() {
    // Everything the exit writes is saved at once.
    const Settings::Batch batch(GetSettings());
    WriteStartupParameters();
    for (NxFindWindowSeam** window : {&m_pFindWindow, &m_pReplaceWindow})
        if (NxFindWindowSeam* open = std::exchange(*window, nullptr))
            open->DestroyWindow();
    if (IsBatchMode())
        return GetBatchResultCode();
    SaveRecentFileList();
    return 0;
}
