/*
 * Turns warnings and errors into prefixed log lines and counts them; the summary appends an empty
 * line and the totals without resetting the counts.
 */
#include "core/ScriptedLoggingProgressWindow.h"

#include "platform/text/NxFormat.h"

void ScriptedLoggingProgressWindow::AddWarning(const std::string& text) {
    SetStatusText("    WARNING - " + text);
    ++m_warnings;
}

void ScriptedLoggingProgressWindow::AddError(const std::string& text) {
    SetStatusText("    ERROR - " + text);
    ++m_errors;
}

void ScriptedLoggingProgressWindow::ShowSummary() {
    SetStatusText("");
    SetStatusText(NxFormat("%d error(s), %d warning(s)", m_errors, m_warnings));
}
