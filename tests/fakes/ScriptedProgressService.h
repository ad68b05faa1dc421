#pragma once
// A progress service for tests: every window it opens records what the operation did with it,
// and the user's Cancel can be scripted to come after a number of pumps.

#include "core/ProgressService.h"
#include "core/ScriptedLoggingProgressWindow.h"

#include <vector>

class ScriptedProgressService : public ProgressService {
public:
    // What one progress window went through.
    struct Record {
        std::string title;
        int layoutKind = 0;
        int lower = 0;
        int upper = 100;
        int step = 10;
        int position = 0;
        int steps = 0; // StepIt calls
        std::vector<std::string> statusTexts;
        int pumps = 0;
        bool cancelled = false;
        bool closed = false;
    };

    std::unique_ptr<ProgressWindow> Open(const std::string& title, int layoutKind) override;
    // A recording logging window; the service keeps it for the test (LoggingWindows). Windows
    // opened from now on cancel after the count of SetLoggingCancelAfterSteps.
    std::shared_ptr<LoggingProgressWindow> OpenLogging(const std::string& title) override;
    const std::vector<std::shared_ptr<ScriptedLoggingProgressWindow>>& LoggingWindows() const {
        return m_logging;
    }
    const std::vector<std::string>& LoggingTitles() const { return m_loggingTitles; }
    void SetLoggingCancelAfterSteps(int steps) { m_loggingCancelAfterSteps = steps; }

    // Windows opened from now on report Cancel once they were pumped this many times; a negative
    // count (the default) never cancels.
    void CancelAfterPumps(int pumps) { m_cancelAfterPumps = pumps; }
    // Open answers null from now on (no window could be made).
    void FailToOpen(bool fail) { m_failToOpen = fail; }

    // The windows opened so far, oldest first; a record outlives its window.
    const std::vector<std::shared_ptr<Record>>& Records() const { return m_records; }

private:
    std::vector<std::shared_ptr<Record>> m_records;
    int m_cancelAfterPumps = -1;
    bool m_failToOpen = false;
    std::vector<std::shared_ptr<ScriptedLoggingProgressWindow>> m_logging;
    std::vector<std::string> m_loggingTitles;
    int m_loggingCancelAfterSteps = -1;
};
