// The strategy document's mode and download state: the mode change (done by the application),
// the debugger's task status, the question before online changes are given up.

#include "strategy/CStrategyDoc.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "strategy/NxModeChangeSeam.h"

namespace {

constexpr int kStringSwitchingToOnline = 2562;
constexpr int kStringLeaveOnlineChanges = 2563;

} // namespace

bool CStrategyDoc::ChangeMode(int newMode) {
    const NxModeChangeSeam* application = NxModeChangeSeam::Get();
    return application && application->ChangeMode(*this, newMode);
}

void CStrategyDoc::OnTaskStatus(int32_t kind, int32_t value) {
    if (m_nMode != NxAppCore::modeDebug)
        return;
    if (kind == 0) {
        m_bStrategyRunning = value;
        return;
    }
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    if (m_bOnlineChangesPending)
        app->OnModeOnline();
    else
        app->OnModeConfigure();
}

int CStrategyDoc::ConfirmLeaveOnlineChanges() {
    if (!m_bFullDownloadInProgress) {
        if (NxMessageBox(kStringLeaveOnlineChanges, MB_YESNO | MB_ICONEXCLAMATION) == IDNO) {
            NxMessageBox(kStringSwitchingToOnline, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    DiscardOnlineChanges();
    return 1;
}
