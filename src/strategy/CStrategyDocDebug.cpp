// The strategy document in Debug mode: its debugger engine and the two status-bar panes that
// show which controller of a redundant pair the engine polls and the pair's state.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "platform/docview/NxCommandTarget.h"
#include "platform/text/NxFormat.h"
#include "strategy/NxDebugDudeSeam.h"

void CStrategyDoc::SetDebugDude(std::unique_ptr<NxDebugDudeSeam> engine) {
    m_pDebugDude = std::move(engine);
}

void CStrategyDoc::UpdateControllerPane(NxCmdUI& pane) {
    const int controller = m_pDebugDude ? m_pDebugDude->GetPickedController() : 0;
    pane.Enable();
    if (controller == 1)
        pane.SetText(" Controller 1 ");
    else if (controller == 2)
        pane.SetText(" Controller 2 ");
    else
        pane.SetText("");
}

void CStrategyDoc::UpdateRedundancyStatePane(NxCmdUI& pane) {
    const NxLumenString text = m_pDebugDude ? RedundancyStateText(m_pDebugDude->GetRedundancyState()) : "";
    DebugUiHooks& hooks = NxGetAppCore()->GetUiHooks().Debug();
    if (hooks.HasMainWindow()) {
        if (hooks.GetStatusPaneText(static_cast<int>(pane.m_nID)) == text)
            return;
        pane.Enable();
        pane.SetText(text);
        hooks.InvalidateStatusBar();
        return;
    }
    pane.Enable();
    pane.SetText(text);
}

NxLumenString CStrategyDoc::RedundancyStateText(int state) {
    static const char* const kTexts[] = {"Powerup",
                                         "Maintenance",
                                         "Online (ONC)",
                                         "Backup (BNQ)",
                                         "Online (OC)",
                                         "Update Complete",
                                         "Qualified Backup",
                                         "Cold Start",
                                         "Failover Start",
                                         "Active",
                                         "Qualified Backup (disconnected)",
                                         "Failed",
                                         "Failed"};
    if (state == -1)
        return "";
    if (state >= 1 && state <= 13)
        return kTexts[state - 1];
    return NxFormat("Unknown: %d", state);
}
