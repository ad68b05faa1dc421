#include "core/ScriptedLoggingProgressWindow.h"

void ScriptedLoggingProgressWindow::AddWarning(const std::string& text) {
    SetStatusText("    WARNING - " + text);
    ++m_warnings;
}

void ScriptedLoggingProgressWindow::AddError(const std::string& text) {
    SetStatusText("    ERROR - " + text);
    ++m_errors;
}
