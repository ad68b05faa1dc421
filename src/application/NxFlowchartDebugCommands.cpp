// The debug commands of the chart and subroutine documents and their enabling: pause, step
// over, into and out, auto-step, and the breakpoint tool.

#include "application/NxFlowchartDebugger.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxFlowchartViewSeam.h"
#include "platform/docview/NxCommandTarget.h"
#include "platform/docview/NxView.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <QCoreApplication>

namespace {

// WM_DEBUG_CHART_STATUS: a step position waiting for the view.
constexpr int kStepPositionMessage = 1074;

constexpr uint32_t kChartRunning = NxFlowchartDocument::kChartRunning;
constexpr uint32_t kChartBreakpointsOn = NxFlowchartDocument::kChartBreakpointsOn;
constexpr uint32_t kChartStepMode = NxFlowchartDocument::kChartStepMode;
constexpr uint32_t kChartPaused = NxFlowchartDocument::kChartPaused;
constexpr uint32_t kChartPending = NxFlowchartDocument::kChartPending;
constexpr int kUiConnection = NxFlowchartDebugger::kUiConnection;

// Without an application object the answer is configure mode, so each test against debug mode
// below fails and the commands stay disabled.
int AppMode() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetMode() : NxAppCore::modeConfigure;
}

// A missing target reads as status 0, with no bit set, so callers can test bits without a null
// check of their own.
uint32_t TargetStatus(const NxFlowchartDocument* target) {
    return target ? target->GetChartStatus() : 0;
}

// Pause and auto-step: while the application is in Debug mode and the chart has no command
// pending.
bool CanPause(const NxFlowchartDocument* target) {
    return target && AppMode() == NxAppCore::modeDebug && !(TargetStatus(target) & kChartPending);
}

// Step over (and into and out): the chart runs paused in step mode or at a breakpoint, and is
// not auto-stepping.
bool CanStep(const NxFlowchartDocument& document, const NxFlowchartDocument* target) {
    // Read once so that all the tests see the same status. Running, paused and step mode together
    // allow a step; running and step mode without paused does not, because the chart has not yet
    // stopped. The auto-step flag comes from the document the user works in, not from the target.
    const uint32_t status = TargetStatus(target);
    return target && AppMode() == NxAppCore::modeDebug && (status & kChartRunning) &&
           (status & kChartPaused) && (status & (kChartStepMode | kChartBreakpointsOn)) &&
           !document.GetAutoStep() && !(status & kChartPending);
}

} // namespace

// The three step commands share one path and differ only in the engine method they pass to Step.
void NxFlowchartDebugger::RunCommand(NxFlowchartDocument& document, Command command) const {
    switch (command) {
    case Command::pause:
        Pause(document);
        break;
    case Command::stepOver:
        Step(document, &NxDebugDudeSeam::StepOver);
        break;
    case Command::stepInto:
        Step(document, &NxDebugDudeSeam::StepInto);
        break;
    case Command::stepOut:
        Step(document, &NxDebugDudeSeam::StepOut);
        break;
    case Command::autoStep:
        AutoStep(document);
        break;
    case Command::breakpointTool:
        break; // the application's tool command, not the document's
    }
}

void NxFlowchartDebugger::UpdateCommand(NxFlowchartDocument& document, Command command, NxCmdUI& ui) const {
    const NxFlowchartDocument* target = document.GetDebugTarget();
    switch (command) {
    case Command::pause:
        ui.Enable(CanPause(target));
        // Auto-stepping puts the chart in step mode too, so the flag is tested as well; otherwise
        // Pause and Auto-step would both look pressed.
        ui.SetRadio((TargetStatus(target) & kChartStepMode) && !document.GetAutoStep());
        break;
    case Command::stepOver:
        ui.Enable(CanStep(document, target));
        break;
    case Command::stepInto:
    case Command::stepOut:
        ui.Enable(CanStep(document, target) && IsFullDebug());
        break;
    case Command::autoStep:
        ui.Enable(CanPause(target));
        ui.SetRadio(document.GetAutoStep() != 0);
        break;
    case Command::breakpointTool: {
        NxLumenApp* app = NxGetApp();
        const NxBlockEditor* editor = document.GetBlockEditor();
        const bool scriptEditorOpen = editor && editor->IsScript();
        // Disabled by the script editor only when full debugging is off: with full debugging the
        // tool stays available in a script, and without it the tool stays available as long as no
        // script editor is open.
        ui.Enable(AppMode() == NxAppCore::modeDebug && !(!IsFullDebug() && scriptEditorOpen));
        ui.SetRadio(app && app->GetCurrentTool() == NxLumenApp::toolBreakpoint);
        break;
    }
    }
}

// Brackets an engine command: the command flag is raised and the target unregistered, the action
// runs, then both are undone. The action is called before this method returns, so lambdas may
// capture locals by reference, and a return inside one leaves only the lambda, never the restoring
// steps.
void NxFlowchartDebugger::RunOnTarget(
    NxFlowchartDocument& document,
    const std::function<void(NxFlowchartDocument& target, NxDebugDudeSeam& engine)>& action) {
    NxFlowchartDocument* target = document.GetDebugTarget();
    NxDebugDudeSeam* engine = Engine();
    // Tested before anything is changed, so an early return leaves no flag raised and no document
    // unregistered.
    if (!target || !engine)
        return;
    engine->SetChartCommandFlag(1);
    engine->UnregisterChartDoc(target);
    // Null when the target has no view of this kind; the command still runs, only the queue
    // clearing and the status request are left out.
    auto* view = dynamic_cast<NxFlowchartViewSeam*>(target->GetFirstView());
    // Positions read before the command would show a stale block afterwards.
    if (QObject* window = view ? view->GetWindow() : nullptr)
        QCoreApplication::removePostedEvents(window, kStepPositionMessage);
    action(*target, *engine);
    // Undone in the reverse order, so the target is registered again before the command flag
    // drops.
    engine->RegisterChartDoc(target);
    engine->SetChartCommandFlag(0);
    if (view)
        view->m_bStatusWanted = 1;
    target->RequestCenterOnPosition();
}

void NxFlowchartDebugger::Pause(NxFlowchartDocument& document) {
    RunOnTarget(document, [&document](NxFlowchartDocument& target, NxDebugDudeSeam& engine) {
        // During auto-step Pause only ends the automatic stepping and sends nothing to the engine.
        // The chart stays in step mode, so a second Pause is what lets it run on.
        if (document.GetAutoStep() || target.GetAutoStep()) {
            document.SetAutoStep(0);
            target.SetAutoStep(0);
            return;
        }
        if (target.GetChartStatus() & kChartStepMode) {
            engine.SetChartStepping(target.GetId(), 0, kUiConnection);
            document.ClearTimeSincePause(target);
            // Cleared in both documents, since FollowPosition ignores breakpoints while the flag
            // is set; left at 1, the next breakpoint would not be handled.
            document.GetDebugState().breakpointStop = target.GetDebugState().breakpointStop = 0;
        } else {
            engine.SetChartStepping(target.GetId(), 1, kUiConnection);
        }
    });
}

void NxFlowchartDebugger::Step(NxFlowchartDocument& document, bool (NxDebugDudeSeam::*step)(int, int)) {
    RunOnTarget(document, [&document, step](NxFlowchartDocument& target, NxDebugDudeSeam& engine) {
        (engine.*step)(target.GetId(), kUiConnection);
        // The old stop is over, and stepRequest tells FollowPosition that the next paused position
        // answers a step. Document and target may be different objects, so both get the values.
        document.GetDebugState().breakpointStop = target.GetDebugState().breakpointStop = 0;
        document.GetDebugState().stepRequest = target.GetDebugState().stepRequest = 1;
    });
}

// Toggles auto-step without RunOnTarget: the target stays registered and waiting positions are
// kept. The stepping itself is carried on by FollowPosition, which sends the next step each time a
// requested one has paused.
void NxFlowchartDebugger::AutoStep(NxFlowchartDocument& document) {
    NxFlowchartDocument* target = document.GetDebugTarget();
    NxDebugDudeSeam* engine = Engine();
    if (!target || !engine)
        return;
    NxFlowchartDebugState& debug = document.GetDebugState();
    if (document.GetAutoStep()) {
        document.SetAutoStep(0);
        engine->SetChartStepping(target->GetId(), 0, kUiConnection);
        document.ClearTimeSincePause(*target);
        target->InvalidateAllViews();
    } else {
        // A chart already paused in step mode is not asked again; the request below is enough to
        // start the stepping at its next paused position.
        if (!(target->GetChartStatus() & kChartStepMode))
            engine->SetChartStepping(target->GetId(), 1, kUiConnection);
        debug.stepRequest = 1;
        document.SetAutoStep(1);
    }
    // When the document is its own target the values are already in place; otherwise the target
    // must agree, because Pause looks at the flag in both.
    if (target != &document) {
        target->SetAutoStep(document.GetAutoStep());
        target->GetDebugState().stepRequest = debug.stepRequest;
    }
}
