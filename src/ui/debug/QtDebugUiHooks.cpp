/*
 * Connects the debugger's hook interface to the Qt windows. Modal dialogs live on the stack over
 * NxDialogOwner, and their result is passed on or mapped to the numbers the interface uses.
 * Windows that outlast the call are created on the heap or opened by their own class, with null or
 * false reporting that none was opened.
 */
#include "ui/debug/QtDebugUiHooks.h"

#include "ui/controls/NxDialogOwner.h"
#include "ui/debug/NxDlgDebugPrompt.h"
#include "ui/debug/NxDlgDownloadInformation.h"
#include "ui/debug/NxDlgDownloadProgress.h"
#include "ui/debug/NxDlgEngineDefinition.h"
#include "ui/debug/NxMessageViewer.h"
#include "ui/inspect/NxDlgChartInspect.h"
#include "ui/inspect/NxDlgChartStatus.h"
#include "ui/inspect/NxDlgViewEventReaction.h"
#include "ui/inspect/NxDlgViewPID.h"
#include "ui/inspect/NxDlgViewPID2.h"
#include "ui/watch/NxDlgAddWatch.h"
#include "ui/watch/NxDlgBreakpoint.h"
#include "ui/watch/NxWatchMultiDocTemplate.h"

#include "application/NxLumenApp.h"

int QtDebugUiHooks::EditEngineDefinition(NxLumenString& engineName, NxLumenString& address) {
    NxDlgEngineDefinition editor(engineName, address, NxDialogOwner());
    // The caller's strings are written only after OK, so a return of 0 leaves both as they were.
    if (editor.exec() != QDialog::Accepted)
        return 0;
    engineName = editor.GetName();
    address = editor.GetAddress();
    return 1;
}

std::unique_ptr<NxDownloadProgressSeam>
QtDebugUiHooks::CreateDownloadProgress(int layoutFlags, int fullDownload,
                                       const std::vector<NxLumenString>& fileNames) {
    return std::make_unique<NxDlgDownloadProgress>(NxDialogOwner(), layoutFlags, fullDownload, fileNames);
}

int QtDebugUiHooks::RunDownloadWarning(const NxDownloadWarning& warning) {
    NxDlgDownloadInformation dialog(warning, NxDialogOwner());
    // The dialog's own result code goes back unmapped, unlike in RunAddWatchDialog.
    return dialog.exec();
}

int QtDebugUiHooks::RunDebugPrompt(int start) {
    NxDlgDebugPrompt prompt(start, NxDialogOwner());
    return prompt.exec();
}

void QtDebugUiHooks::StartMessageViewer(const QString& logFile, int intervalMs) {
    // No owner and no kept pointer: the viewer deletes itself when closed, and each call opens
    // another one.
    auto* viewer = new NxMessageViewer(logFile, intervalMs);
    viewer->show();
}

std::vector<QObject*> QtDebugUiHooks::GetOpenWatchViewWindows() {
    NxLumenApp* app = NxGetApp();
    // Without an application, without a watch template or with one of another class the pointer is
    // null, and the caller gets an empty list.
    auto* watches = app ? dynamic_cast<NxWatchMultiDocTemplate*>(app->GetWatchTemplate()) : nullptr;
    return watches ? watches->GetOpenViewWindows() : std::vector<QObject*>{};
}

int QtDebugUiHooks::RunAddWatchDialog(const NxLumenItem& item, const NxLumenString& watchWindowName,
                                      int insertPosition) {
    NxDlgAddWatch dialog(item, watchWindowName, insertPosition, NxDialogOwner());
    // Qt's Rejected is 0, but the interface reports a cancel as 2, so the result is mapped.
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

bool QtDebugUiHooks::OpenChartStatus() {
    return NxDlgChartStatus::Open() != nullptr;
}

bool QtDebugUiHooks::OpenChartInspect(const NxLumenString& chartName) {
    return NxDlgChartInspect::Open(chartName) != nullptr;
}

NxInspectionWindow* QtDebugUiHooks::OpenPidView(NxPidLoop& loop) {
    return NxDlgViewPID::Open(loop);
}

NxInspectionWindow* QtDebugUiHooks::OpenPidView2(NxPidLoop& loop) {
    return NxDlgViewPID2::Open(loop);
}

NxInspectionWindow* QtDebugUiHooks::OpenEventReactionView(NxEventReaction& item) {
    // Tested before the view is built, so nothing has to be undone outside Debug mode.
    if (!NxLiveInspectDialog::IsDebugging())
        return nullptr;
    auto* view = new NxDlgViewEventReaction(item);
    // The constructor cannot return a failure, so the view is asked afterwards and deleted before
    // it was ever shown.
    if (!view->IsResolved()) {
        delete view;
        return nullptr;
    }
    view->show();
    return view;
}

void QtDebugUiHooks::CloseInspectionWindows() {
    NxLiveInspectDialog::CloseAllWindows();
}

int QtDebugUiHooks::RunBreakpointDialog() {
    return NxDlgBreakpoint::Run(NxDialogOwner());
}
