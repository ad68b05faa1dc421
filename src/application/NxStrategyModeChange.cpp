// The strategy document's way between its three modes, as the document reaches it through
// NxModeChangeSeam: leaving and entering Debug mode need the debugger engine, which lies above
// the strategy folder.

#include "application/CStrategyDocModeSupport.h"
#include "application/NxLumenApp.h"

#include "core/CursorService.h"
#include "core/MessageService.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "platform/strings/NxStrings.h"
#include "strategy/NxModeChangeSeam.h"
#include "strategy/NxStrategyViewSeam.h"

namespace {

constexpr int kStringClearBreakpoints = 2140;
constexpr int kStringStopStepping = 2141;
constexpr int kStringSubroutinesChanged = 2565;
constexpr int kStringConfigureChanges = 2566;

bool AnyDocumentModified(NxLumenApp& app, const CStrategyDoc& strategy) {
    if (strategy.IsModified())
        return true;
    for (NxDocument* document : app.GetChartTemplate()->GetDocuments())
        if (document->IsModified())
            return true;
    for (NxDocument* document : app.GetSubroutineTemplate().GetDocuments())
        if (document->IsModified())
            return true;
    return false;
}

// Before the engine goes: the breakpoints and stepping charts it would leave behind.
void OfferToTidyEngine(CStrategyDoc& strategy) {
    if (strategy.GetBreakpointCount() > 0 &&
        NxMessageBox(kStringClearBreakpoints, MB_YESNO | MB_ICONQUESTION) == IDYES && strategy.GetDebugDude())
        strategy.ClearBreakpoints(-1, 3);
    if (strategy.IsAnyChartInStepMode() &&
        NxMessageBox(kStringStopStepping, MB_YESNO | MB_ICONQUESTION) == IDYES)
        if (auto* engine = dynamic_cast<NxDebugDude*>(strategy.GetDebugDude()))
            engine->StopAllStepping(0);
}

void LeaveDebugMode(NxLumenApp& app, CStrategyDoc& strategy, int newMode) {
    g_bDebuggerPolling = 0;
    auto* engine = dynamic_cast<NxDebugDude*>(strategy.GetDebugDude());
    if (engine && !engine->m_bAborted)
        OfferToTidyEngine(strategy);
    NxModeSupport::SetChartDocumentsMode(app, newMode);
    // Watch windows stop reading, save and close while the engine still serves them.
    if (NxWatchTemplateSeam* watches = app.GetWatchTemplate())
        watches->OnModeChange(newMode);
    if (strategy.GetDebugDude()) {
        if (engine)
            engine->CloseInspectWindow();
        // Forgetting the engine ends its thread; the wait keeps this thread's events flowing.
        g_bDebuggerQuit = 1;
        strategy.SetDebugDude(nullptr);
        strategy.SetEngineMemoryCleared(0);
        if (NxStrategyViewSeam* view = strategy.GetFirstView())
            NxDrainDebugEvents(view->GetWindow(), WM_DEBUG_TASK_STATUS);
    }
    // A paused window is not registered, so the engine's end did not close it.
    app.GetUiHooks().Debug().CloseInspectionWindows();
    strategy.SetTitle(strategy.GetStrategyStem());
}

// Puts the previous mode back after a refused change. Debug mode exists only with an engine: when
// the engine has been ended on the way, the strategy is back in Configure mode.
bool Refuse(CStrategyDoc& strategy, int oldMode) {
    const bool engineEnded = oldMode == NxAppCore::modeDebug && !strategy.GetDebugDude();
    strategy.SetMode(engineEnded ? NxAppCore::modeConfigure : oldMode);
    return false;
}

bool ChangeStrategyMode(CStrategyDoc& strategy, int newMode) {
    const NxWaitCursor wait;
    const int oldMode = strategy.GetMode();
    if (newMode == oldMode)
        return true;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    NxModeSupport::ChangeGuard guard;
    if (!guard.Taken())
        return false;

    if (oldMode == NxAppCore::modeConfigure) {
        if (app->GetStartupParameters().promptForSave && AnyDocumentModified(*app, strategy) &&
            app->GetUiHooks().Strategy().RunSavePrompt() == IDCANCEL)
            return false;
        app->OnFileSaveAll();
    } else if (oldMode == NxAppCore::modeOnline) {
        app->OnFileSaveAll();
    } else if (oldMode == NxAppCore::modeDebug) {
        LeaveDebugMode(*app, strategy, newMode);
    }

    strategy.SetMode(newMode);
    switch (newMode) {
    case NxAppCore::modeConfigure:
        if (strategy.GetOnlineChangesPending() && !strategy.IsClosing() &&
            !strategy.ConfirmLeaveOnlineChanges())
            return Refuse(strategy, oldMode);
        NxModeSupport::SetFlowchartDocumentsMode(*app, newMode);
        break;
    case NxAppCore::modeDebug:
        app->ResolveSubroutineFiles(0);
        if (!NxModeSupport::EnterDebugMode(strategy)) {
            strategy.SetTitle(strategy.GetStrategyStem());
            strategy.UpdateAllViews();
            return Refuse(strategy, oldMode);
        }
        break;
    case NxAppCore::modeOnline:
        if (strategy.HasConfigureModeChanges()) {
            NxMessageBox(kStringConfigureChanges, MB_OK | MB_ICONERROR);
            return Refuse(strategy, oldMode);
        }
        app->OnFileSaveAll();
        if (!app->ResolveSubroutineFiles(0)) {
            NxMessageBox(kStringSubroutinesChanged, MB_OK | MB_ICONERROR);
            return Refuse(strategy, oldMode);
        }
        NxModeSupport::SetFlowchartDocumentsMode(*app, newMode);
        break;
    default:
        break;
    }
    strategy.UpdateAllViews();
    return true;
}

// The mode change as the strategy document reaches it.
class ModeChange : public NxModeChangeSeam {
public:
    ModeChange() { Install(this); }
    ~ModeChange() override { Install(nullptr); }
    bool ChangeMode(CStrategyDoc& strategy, int newMode) const override {
        return ChangeStrategyMode(strategy, newMode);
    }
};
const ModeChange g_modeChange;

} // namespace
