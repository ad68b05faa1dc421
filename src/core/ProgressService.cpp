/*
 * Resolves string ids before passing them on as status texts, and gives each windowless logging
 * request a fresh in-memory log.
 */
#include "core/ProgressService.h"

#include "core/ScriptedLoggingProgressWindow.h"

#include "platform/strings/NxStrings.h"

void ProgressWindow::SetStatusTextById(int stringId) {
    SetStatusText(NxStrings::Get(stringId));
}

std::shared_ptr<LoggingProgressWindow> WindowlessProgressService::OpenLogging(const std::string&) {
    return std::make_shared<ScriptedLoggingProgressWindow>();
}
