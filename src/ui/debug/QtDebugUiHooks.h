#pragma once
// The debugging windows of the Qt program: the download progress window, the download warning,
// the engine-definition editor the communication library shows, the start and stop prompt,
// the communication-log viewer, the watch windows, the chart windows and the PID loop views of
// Debug mode.

#include "core/uihooks/DebugUiHooks.h"

class QtDebugUiHooks : public DebugUiHooks {
public:
    bool Provides(DebugUiOperation operation) const override {
        using Op = DebugUiOperation;
        return IsListed(operation,
                        {Op::EditEngineDefinition, Op::CreateDownloadProgress, Op::RunDownloadWarning,
                         Op::RunDebugPrompt, Op::StartMessageViewer, Op::GetOpenWatchViewWindows,
                         Op::RunAddWatchDialog, Op::OpenChartStatus, Op::OpenChartInspect, Op::OpenPidView,
                         Op::OpenPidView2, Op::OpenEventReactionView, Op::CloseInspectionWindows,
                         Op::RunBreakpointDialog});
    }

    int EditEngineDefinition(NxLumenString& engineName, NxLumenString& address) override;
    std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int layoutFlags, int fullDownload,
                           const std::vector<NxLumenString>& fileNames) override;
    int RunDownloadWarning(const NxDownloadWarning& warning) override;
    int RunDebugPrompt(int start) override;
    void StartMessageViewer(const QString& logFile, int intervalMs) override;
    // The views of the open watch windows, from the list the watch template keeps for any thread.
    std::vector<QObject*> GetOpenWatchViewWindows() override;
    // "Add Watch Entry" for the item: 1 when a row was added, 2 when cancelled.
    int RunAddWatchDialog(const NxLumenItem& item, const NxLumenString& watchWindowName, int insertPosition) override;
    bool OpenChartStatus() override;
    bool OpenChartInspect(const NxLumenString& chartName) override;
    NxInspectionWindow* OpenPidView(NxPidLoop& loop) override;
    NxInspectionWindow* OpenPidView2(NxPidLoop& loop) override;
    // The live event/reaction view (Debug mode only); none when the event/reaction does not
    // resolve.
    NxInspectionWindow* OpenEventReactionView(NxEventReaction& item) override;
    void CloseInspectionWindows() override;
    // "Breakpoints" over the open strategy: 1 OK (applied), 2 Cancel.
    int RunBreakpointDialog() override;
};
