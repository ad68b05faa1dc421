#pragma once
// The debugging windows of the Qt program: the download progress window, the download warning
// the engine-definition editor the communication library shows, the start and stop prompt
// and the communication-log viewer.

#include "core/uihooks/DebugUiHooks.h"

class QtDebugUiHooks : public DebugUiHooks {
public:
    bool Provides(DebugUiOperation operation) const override {
        using Op = DebugUiOperation;
        return IsListed(operation, {Op::EditEngineDefinition, Op::CreateDownloadProgress,
                                    Op::RunDownloadWarning, Op::RunDebugPrompt, Op::StartMessageViewer});
    }

    int EditEngineDefinition(NxLumenString& engineName, NxLumenString& address) override;
    std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int layoutFlags, int fullDownload,
                           const std::vector<NxLumenString>& fileNames) override;
    int RunDownloadWarning(const NxDownloadWarning& warning) override;
    int RunDebugPrompt(int start) override;
    void StartMessageViewer(const QString& logFile, int intervalMs) override;
};
