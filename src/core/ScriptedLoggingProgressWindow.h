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
    void StepIt() override { m_position += m_step; }
    // Every status text is a new line of the log.
    void SetStatusText(const std::string& text) override { m_lines.push_back(text); }
    int PumpMessages() override { return 0; }
    bool IsCancelled() const override { return false; }

    void AddWarning(const std::string& text) override;
    void AddError(const std::string& text) override;
    int GetWarningCount() const override { return m_warnings; }
    int GetErrorCount() const override { return m_errors; }

    // The log, oldest line first.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int GetPos() const { return m_position; }

private:
    std::vector<std::string> m_lines;
    int m_warnings = 0;
    int m_errors = 0;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_position = 0;
};
