#pragma once
// The progress window of a strategy build: a progress window that also keeps a log of the
// build's messages and counts its errors and warnings. The build, the instruction code emitter
// and the script compiler report their checks through it ("    ERROR - ", "    WARNING - "
// lines). The user interface provides the window; tests and batch runs use
// ScriptedLoggingProgressWindow.

#include "core/ProgressService.h"

#include <string>

class LoggingProgressWindow : public virtual ProgressWindow {
public:
    // Appends "    WARNING - " and the text to the log and counts one warning.
    virtual void AddWarning(const std::string& text) = 0;
    // Appends "    ERROR - " and the text to the log and counts one error.
    virtual void AddError(const std::string& text) = 0;
    virtual int GetWarningCount() const = 0;
    virtual int GetErrorCount() const = 0;
    // Appends an empty line, then "%d error(s), %d warning(s)".
    virtual void ShowSummary() = 0;
    // Lets the user interface run until the user closes the window (its button reads "Close"
    // once a warning or error was logged).
    virtual void WaitForClose() = 0;
};
