#pragma once
// A logging progress window without a window: it keeps the log lines and the counts, so tests
// and batch runs can read what a build reported.

#include "core/LoggingProgressWindow.h"

#include <string>
#include <vector>

class ScriptedLoggingProgressWindow : public LoggingProgressWindow {
public:
    void SetRange(int lower, int upper) override {
        m_lower = lower;
        m_upper = upper;
    }
    void SetStep(int step) override { m_step = step; }
    void SetPos(int position) override { m_position = position; }
    void OffsetPos(int delta) override { m_position += delta; }
    void StepIt() override {
        m_position += m_step;
        ++m_nSteps;
    }
    // Every status text is a new line of the log.
    void SetStatusText(const std::string& text) override { m_lines.push_back(text); }
    int PumpMessages() override { return 0; }
    // Cancelled once the bar was stepped the count of CancelAfterSteps.
    bool IsCancelled() const override { return m_nCancelAfterSteps >= 0 && m_nSteps >= m_nCancelAfterSteps; }

    void AddWarning(const std::string& text) override;
    void AddError(const std::string& text) override;
    int GetWarningCount() const override { return m_warnings; }
    int GetErrorCount() const override { return m_errors; }
    void ShowSummary() override;
    // Records the wait; the scripted user closes the window at once.
    void WaitForClose() override { ++m_nWaits; }

    // The log, oldest line first.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int GetPos() const { return m_position; }
    int GetLower() const { return m_lower; }
    int GetUpper() const { return m_upper; }
    int GetStep() const { return m_step; }
    int GetStepCount() const { return m_nSteps; }
    int GetWaitCount() const { return m_nWaits; }
    // A negative count (the default) never cancels.
    void CancelAfterSteps(int steps) { m_nCancelAfterSteps = steps; }

private:
    std::vector<std::string> m_lines;
    int m_warnings = 0;
    int m_errors = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
    int m_nSteps = 0;
    int m_nWaits = 0;
    int m_nCancelAfterSteps = -1;
};
