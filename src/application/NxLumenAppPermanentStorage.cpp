// Storing the strategy that the control engine runs into the engine's permanent storage: the
// command "Save Strategy to Permanent Storage" and the silent call after a download.

#include "application/NxLumenApp.h"

#include "core/MessageService.h"
#include "core/ProgressService.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

namespace {

constexpr int kStrategyRunning = 2569;
constexpr int kStoreFailed = 2570;
constexpr int kProgrammingText = 2571;
constexpr int kNoPermanentStorage = 2572;
constexpr int kProgressTitle = 2574;
constexpr int kGetTimeoutFailed = 2556;
constexpr int kSetTimeoutFailed = 2558;
// Writing the strategy into permanent storage takes long.
constexpr int kBurnReplyTimeout = 120000;
// The progress window with the status line only.
constexpr int kProgressStatusOnly = 3;

const std::string& Text(int id) {
    return NxStrings::Get(id);
}

void ShowError(const std::string& text) {
    NxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The text of the engine's answer to "BurnIt .".
std::string BurnErrorText(int code) {
    switch (code) {
    case -407:
        return Text(3108);
    case -67:
        return Text(3109);
    case -5:
        return Text(3133);
    default:
        return NxFormat(Text(3110).c_str(), code);
    }
}

} // namespace

int NxLumenApp::StoreStrategyInPermanentStorage(int silent, int connection) {
    CStrategyDoc* strategy = GetStrategyDoc();
    auto* engine = strategy ? dynamic_cast<NxDebugDude*>(strategy->GetDebugDude()) : nullptr;
    if (!engine)
        return 1;
    if (!silent) {
        int running = 0;
        if (!engine->HasRunningTasks(&running, connection))
            return 0;
        if (running) {
            ShowError(Text(kStrategyRunning));
            return 0;
        }
    }
    int previous = 0;
    if (!engine->GetReplyTimeout(&previous, connection)) {
        ShowError(Text(kGetTimeoutFailed) + "\n" + Text(kStoreFailed));
        return 0;
    }
    if (!engine->SetReplyTimeout(kBurnReplyTimeout, connection)) {
        ShowError(Text(kSetTimeoutFailed) + "\n" + Text(kStoreFailed));
        return 0;
    }
    std::unique_ptr<ProgressWindow> progress;
    if (!silent) {
        progress = GetProgressService().Open(Text(kProgressTitle), kProgressStatusOnly);
        if (progress)
            progress->SetStatusText(Text(kProgrammingText));
    }
    int done = 0;
    int answer = 0;
    int result = 1;
    if (!engine->BurnStrategy(&done, &answer, connection)) {
        ShowError(Text(kStoreFailed));
        result = 0;
    } else if (!done) {
        // The exchange ended with -1: the engine has no such word.
        ShowError(Text(kStoreFailed) + "\n" + Text(kNoPermanentStorage));
        result = 0;
    } else if (answer != 0) {
        ShowError(Text(kStoreFailed) + "\n\n" + BurnErrorText(answer));
        result = 0;
    }
    progress.reset();
    if (!engine->SetReplyTimeout(previous, connection)) {
        ShowError(Text(kSetTimeoutFailed) + "\n" + Text(kStoreFailed));
        return 0;
    }
    return result;
}
