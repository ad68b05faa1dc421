// The chart and subroutine documents while the strategy is in Debug mode: the mode switch,
// the debug commands and their enabling, the step positions the debugger thread posts, and
// the call stack of subroutine documents opened while the user steps into calls.
//
// The documents live in the charts folder; this side needs the application's mode, options and
// tool, the strategy's breakpoints and its debugger engine, so it lives here.

#include "application/NxBreakpointMarks.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "charts/NxFlowchartViewSeam.h"
#include "charts/NxFlowchartWndSeam.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxCommandIds.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <QCoreApplication>

namespace {

// The user-interface thread talks to the engine over connection 0; the thread polls on 1.
constexpr int kUiConnection = 0;
// WM_DEBUG_CHART_STATUS: a step position waiting for the view.
constexpr int kStepPositionMessage = 1074;
constexpr int kSecondsText = 2627; // "Sec."

CStrategyDoc* Strategy() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}

NxDebugDudeSeam* Engine() {
    CStrategyDoc* strategy = Strategy();
    return strategy ? strategy->GetDebugDude() : nullptr;
}

// Without an application the answer is configure mode, so the update handlers below, which ask for
// Debug mode, disable their commands.
int AppMode() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetMode() : NxAppCore::modeConfigure;
}

int IsFullDebug() {
    CStrategyDoc* strategy = Strategy();
    return strategy && strategy->GetDebugLevel() == CStrategyDoc::FullDebug;
}

// Null when the document has no view or its first view does not implement the seam; callers have
// to test it.
NxFlowchartViewSeam* FirstView(const NxFlowchartDocument& document) {
    return dynamic_cast<NxFlowchartViewSeam*>(document.GetFirstView());
}

// The name the control engine knows the chart by; empty when no chart has the id.
NxLumenString ChartName(int chartId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return {};
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, chartId, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), 0, -1);
    return item ? item->GetName() : NxLumenString();
}

int StartsWith(const NxLumenString& text, char first) {
    return !text.empty() && text[0] == first;
}

// A marker reports that a subroutine or a step has ended. It names no block, which is why
// PositionBlockId answers -1 for it.
int IsMarker(const NxLumenString& text) {
    return StartsWith(text, NxFlowchartDocument::kSubroutineEndMarker) ||
           StartsWith(text, NxFlowchartDocument::kStepEndMarker);
}

// The subroutine a call-level text names: the text after the leading "&" up to the first ".".
NxLumenString CalledSubroutineName(const NxLumenString& level) {
    // For "&Mix.12" the start is 1 and the dot is at 4, which gives "Mix"; without a dot the rest
    // of the text is the name.
    const size_t start = StartsWith(level, '&') ? 1 : 0;
    const size_t dot = level.find('.', start);
    return level.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

} // namespace

// Three decimals and a blank come before the unit: 1.5 gives "1.500 " and then the text for
// seconds.
NxLumenString FormatTimeSincePause(float seconds) {
    return NxFormat("%5.3f ", static_cast<double>(seconds)) + NxStrings::Get(kSecondsText);
}

// ---- Blocks ----

int NxFlowchartDocument::PositionBlockId(const NxLumenString& position, int* line) {
    // On failure the result is -1 and the caller's line keeps the value it had, so callers set it
    // to 0 beforehand.
    int blockId = -1;
    int lineRead = 0;
    if (position.empty() || IsMarker(position) || !position.ParseCodeLocation(&blockId, nullptr, &lineRead))
        return -1;
    if (line)
        *line = lineRead;
    return blockId;
}

// Changes a copy of the block, stores it back, then brings the selection's copy into line. A
// negative id returns 0 at once, so results of PositionBlockId can be passed in unchecked. The
// block is merely queued for repainting; the caller has to call FlushPendingRepaints to see it
// drawn.
int NxFlowchartDocument::MarkBlock(int blockId, int current, int closeList) {
    NxLumenApp* app = NxGetApp();
    if (!app || blockId < 0)
        return 0;
    NxDataDude& db = app->GetDataDude();
    NxDataDude::GraphicCopy copy;
    if (!db.FindGraphicById(copy, blockId, GetScopeKind(), m_Id))
        return 0;
    auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
    if (!block)
        return 0;
    block->SetIsCurrentBlock(current);
    if (closeList)
        block->ShowCurrentLine(0);
    db.UpdateGraphic(*block, GetScopeKind(), m_Id);
    if (m_pSelection)
        m_pSelection->UpdateGraphic(*block);
    AddToUpdateRegion(*block);
    return 1;
}

void NxFlowchartDocument::FlushPendingRepaints() {
    if (m_pUpdateRegion)
        FlushUpdateRegion();
}

// The command may come from a subroutine's window while the chart is the target, so both windows
// are cleared; when they are the same document it is done once.
void NxFlowchartDocument::ClearTimeSincePause(NxFlowchartDocument& target) {
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ClearTimeSincePause();
    if (&target != this && target.m_pFlowchartWnd)
        target.m_pFlowchartWnd->ClearTimeSincePause();
}

void NxFlowchartDocument::UnmarkDebugPositionBlock() {
    MarkBlock(m_nDebugPositionBlockId, 0, 0);
}

// ---- Mode ----

void NxFlowchartDocument::SetMode(int mode) {
    // Setting the same mode again does nothing, except for a subroutine document (scope kind 2) in
    // Debug mode, which goes through the whole switch, including the clean-up of its former
    // position.
    if (mode == m_nMode && !(mode == modeDebug && GetScopeKind() == 2))
        return;
    if (m_nMode == modeDebug) {
        // The engine leaves the call first; then EndStepping closes the subroutine documents and
        // resets the call stack.
        if (m_bStepping) {
            if (NxDebugDudeSeam* engine = Engine())
                engine->LeaveSubroutineStepping(GetRunningChartId(), kUiConnection);
            EndStepping();
        }
        // Without a position of its own, the chart's marked block is the one holding the call it
        // stepped into. This has to be worked out before the position text is cleared below.
        const int shown =
            m_strDebugPosition.empty() ? m_nDebugPositionBlockId : PositionBlockId(m_strDebugPosition);
        MarkBlock(shown, 0, 1);
        m_strDebugPosition.clear();
        m_bAutoStep = 0;
        FlushPendingRepaints();
    }
    m_nMode = mode;
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->OnModeChanged(mode);
    if (mode == modeDebug)
        ClearSelection();
}

void CChartDoc::SetMode(int mode) {
    CStrategyDoc* strategy = Strategy();
    NxLumenApp* app = NxGetApp();
    // Marks (or clears) this chart's breakpoint kinds on their blocks.
    auto markBreakpoints = [&](bool set) {
        if (!strategy || !app)
            return;
        NxMarkBreakpointBlocks(*strategy, app->GetDataDude(), m_Id, 1, m_Id, set);
    };
    // The clean-up for leaving comes before the base class changes the mode, and the set-up for
    // entering comes after it, so the chart is registered with the engine only once m_nMode
    // already says Debug. OnDebugPosition ignores whatever arrives in another mode.
    const bool leavingDebug = m_nMode == modeDebug && mode != modeDebug;
    if (leavingDebug) {
        if (strategy && strategy->HasBreakpointsIn(m_Id))
            markBreakpoints(false);
        if (NxDebugDudeSeam* engine = Engine())
            engine->UnregisterChartDoc(this);
    }
    // Has to be read before the base call, which overwrites m_nMode. Setting Debug mode again
    // therefore neither marks nor registers the chart a second time.
    const int wasDebug = m_nMode == modeDebug;
    NxFlowchartDocument::SetMode(mode);
    if (mode == modeDebug && !wasDebug) {
        markBreakpoints(true);
        if (NxDebugDudeSeam* engine = Engine())
            engine->RegisterChartDoc(this);
    }
}

// ---- Commands ----

NxFlowchartDocument* NxFlowchartDocument::GetDebugTarget() const {
    // The engine steps charts, so a subroutine document (scope kind 2) passes its commands to the
    // chart that runs it. The result is null when there is no application, no running chart id or
    // no open document for that chart.
    if (GetScopeKind() != 2)
        return const_cast<NxFlowchartDocument*>(this);
    NxLumenApp* app = NxGetApp();
    const int chartId = GetRunningChartId();
    return app && chartId >= 0 ? app->FindChartDoc(chartId) : nullptr;
}

// Frames a command so that old positions cannot be taken for its result. The target is
// unregistered first and its queued messages are removed second; in the other order the debugger
// thread could post one more in between. After the action the chart is registered again. Without a
// target or an engine the action does not run at all.
void NxFlowchartDocument::RunDebugCommand(
    const std::function<void(NxFlowchartDocument&, NxDebugDudeSeam&)>& action) {
    NxFlowchartDocument* target = GetDebugTarget();
    NxDebugDudeSeam* engine = Engine();
    if (!target || !engine)
        return;
    engine->SetChartCommandFlag(1);
    engine->UnregisterChartDoc(target);
    NxFlowchartViewSeam* view = FirstView(*target);
    // Positions read before the command would show a stale block afterwards.
    if (QObject* window = view ? view->GetWindow() : nullptr)
        QCoreApplication::removePostedEvents(window, kStepPositionMessage);
    action(*target, *engine);
    engine->RegisterChartDoc(target);
    engine->SetChartCommandFlag(0);
    if (view)
        view->m_bStatusWanted = 1;
    // Lets the next position bring its block into view, if the option is on and the block is not
    // visible.
    target->m_bCenterRequest = 1;
}

void NxFlowchartDocument::OnDebugPause() {
    RunDebugCommand([this](NxFlowchartDocument& target, NxDebugDudeSeam& engine) {
        // During auto step the command just ends the automatic stepping. The chart stays in step
        // mode, so it stands still and can be stepped by hand.
        if (m_bAutoStep || target.m_bAutoStep) {
            m_bAutoStep = target.m_bAutoStep = 0;
            return;
        }
        // Otherwise the command is a toggle: a chart in step mode is released to run, and a
        // running one is put into step mode. Releasing it also ends the breakpoint stop, so that
        // the next breakpoint is noticed again.
        if (target.m_dwChartStatus & kChartStepMode) {
            engine.SetChartStepping(target.m_Id, 0, kUiConnection);
            ClearTimeSincePause(target);
            m_bBreakpointStop = target.m_bBreakpointStop = 0;
        } else {
            engine.SetChartStepping(target.m_Id, 1, kUiConnection);
        }
    });
}

// Shared by the three step commands, which differ in the engine method alone. The flags are set on
// both documents because the command may come from a subroutine while the chart receives the
// positions. The step request stays up until OnDebugPosition sees the chart paused.
void NxFlowchartDocument::RunStepCommand(bool (NxDebugDudeSeam::*step)(int, int)) {
    RunDebugCommand([this, step](NxFlowchartDocument& target, NxDebugDudeSeam& engine) {
        (engine.*step)(target.m_Id, kUiConnection);
        m_bBreakpointStop = target.m_bBreakpointStop = 0;
        m_bStepRequest = target.m_bStepRequest = 1;
    });
}

void NxFlowchartDocument::OnDebugStepOver() {
    RunStepCommand(&NxDebugDudeSeam::StepOver);
}

void NxFlowchartDocument::OnDebugStepInto() {
    RunStepCommand(&NxDebugDudeSeam::StepInto);
}

void NxFlowchartDocument::OnDebugStepOut() {
    RunStepCommand(&NxDebugDudeSeam::StepOut);
}

void NxFlowchartDocument::OnDebugAutoStep() {
    NxFlowchartDocument* target = GetDebugTarget();
    NxDebugDudeSeam* engine = Engine();
    if (!target || !engine)
        return;
    // Switching auto step off takes the chart out of step mode, so it runs on freely; Pause is the
    // way to end auto step and keep the chart standing.
    if (m_bAutoStep) {
        m_bAutoStep = 0;
        engine->SetChartStepping(target->m_Id, 0, kUiConnection);
        ClearTimeSincePause(*target);
        target->InvalidateAllViews();
    } else {
        if (!(target->m_dwChartStatus & kChartStepMode))
            engine->SetChartStepping(target->m_Id, 1, kUiConnection);
        // No step is sent here. The request makes OnDebugPosition send a Step Over at the first
        // paused position, and each such step raises the request again, which keeps the stepping
        // going.
        m_bStepRequest = 1;
        m_bAutoStep = 1;
    }
    // The chart handles the positions, so a subroutine document has to copy both flags to it.
    if (target != this) {
        target->m_bAutoStep = m_bAutoStep;
        target->m_bStepRequest = m_bStepRequest;
    }
}

void NxFlowchartDocument::OnUpdateDebugPause(NxCmdUI& ui) {
    const NxFlowchartDocument* target = GetDebugTarget();
    // The status is loaded once, so that the tests below judge the same value even if it changes
    // meanwhile. Without a target it counts as 0.
    const uint32_t status = target ? target->m_dwChartStatus.load() : 0;
    ui.Enable(target && AppMode() == modeDebug && !(status & kChartPending));
    // Auto step also holds the chart in step mode, so the button must not look pressed for that.
    ui.SetRadio((status & kChartStepMode) && !m_bAutoStep);
}

void NxFlowchartDocument::OnUpdateDebugStepOver(NxCmdUI& ui) {
    const NxFlowchartDocument* target = GetDebugTarget();
    const uint32_t status = target ? target->m_dwChartStatus.load() : 0;
    // A step needs a chart that is both running and paused, and held by step mode or by
    // breakpoints. During auto step the steps are sent automatically, so stepping by hand is
    // disabled.
    ui.Enable(target && AppMode() == modeDebug && (status & kChartRunning) && (status & kChartPaused) &&
              (status & (kChartStepMode | kChartBreakpointsOn)) && !m_bAutoStep && !(status & kChartPending));
}

void NxFlowchartDocument::OnUpdateDebugStepInto(NxCmdUI& ui) {
    // Takes over the conditions of Step Over and then can only narrow them. The command table uses
    // this handler for Step Out as well.
    OnUpdateDebugStepOver(ui);
    if (!IsFullDebug())
        ui.Enable(false);
}

void NxFlowchartDocument::OnUpdateDebugAutoStep(NxCmdUI& ui) {
    const NxFlowchartDocument* target = GetDebugTarget();
    const uint32_t status = target ? target->m_dwChartStatus.load() : 0;
    ui.Enable(target && AppMode() == modeDebug && !(status & kChartPending));
    ui.SetRadio(m_bAutoStep != 0);
}

void NxFlowchartDocument::OnUpdateBreakpointTool(NxCmdUI& ui) {
    NxLumenApp* app = NxGetApp();
    // Breakpoints on script lines need the line numbers of full debugging, so at a lower debug
    // level the tool is disabled while a script block is open in the editor.
    const bool scriptEditorOpen = m_pBlockEditor && m_pBlockEditor->IsScript();
    ui.Enable(AppMode() == modeDebug && !(!IsFullDebug() && scriptEditorOpen));
    ui.SetRadio(app && app->GetCurrentTool() == NxLumenApp::toolBreakpoint);
}

const NxCommandTable& NxFlowchartDocument::GetCommandTable() const {
    // Built at the first call and then shared by the documents. The base table is asked for with
    // its class name, because a plain virtual call would come back into this method.
    static const NxCommandTable table =
        NxCommandTable::Of<NxFlowchartDocument>(&this->NxDocument::GetCommandTable())
            .On(NxCommandId::kPauseChart, &NxFlowchartDocument::OnDebugPause)
            .Update(NxCommandId::kPauseChart, &NxFlowchartDocument::OnUpdateDebugPause)
            .On(NxCommandId::kStepOver, &NxFlowchartDocument::OnDebugStepOver)
            .Update(NxCommandId::kStepOver, &NxFlowchartDocument::OnUpdateDebugStepOver)
            .On(NxCommandId::kStepInto, &NxFlowchartDocument::OnDebugStepInto)
            .Update(NxCommandId::kStepInto, &NxFlowchartDocument::OnUpdateDebugStepInto)
            .On(NxCommandId::kStepOut, &NxFlowchartDocument::OnDebugStepOut)
            .Update(NxCommandId::kStepOut, &NxFlowchartDocument::OnUpdateDebugStepInto)
            .On(NxCommandId::kAutoStepChart, &NxFlowchartDocument::OnDebugAutoStep)
            .Update(NxCommandId::kAutoStepChart, &NxFlowchartDocument::OnUpdateDebugAutoStep)
            .Update(NxCommandId::kBreakpointTool, &NxFlowchartDocument::OnUpdateBreakpointTool);
    return table;
}

// ---- Step positions ----

void NxFlowchartDocument::OnDebugPosition(const NxLumenString* position, uint32_t status) {
    // A position posted before the document left Debug mode can still arrive afterwards; it is
    // dropped here.
    if (m_nMode != modeDebug)
        return;
    const uint32_t previous = m_dwChartStatus;
    // The status is the chart's own wherever its task stands, and the commands' enabling follows
    // it also while the chart steps in a subroutine call (kept only when not stepping, a chart
    // that ran freely into a breakpoint in a call kept its running status, and Step Over, Into
    // and Out stayed disabled at the breakpoint).
    m_dwChartStatus = status;
    const bool isChart = GetScopeKind() == 1;
    const int chartId = GetRunningChartId();
    NxDebugDudeSeam* engine = Engine();
    // While the chart runs in step mode each report counts as a change, so a loop that comes back
    // to the same block is still drawn anew.
    bool change = status != previous || ((status & kChartRunning) && (status & kChartStepMode));
    bool stepEnded = false;

    if (position) {
        const NxLumenString& text = *position;
        const bool marker = IsMarker(text);
        const bool subroutineEnd = StartsWith(text, kSubroutineEndMarker);
        int line = 0;
        const int blockId = PositionBlockId(text, &line);

        // A position inside a subroutine call while the chart steps into subroutines: it
        // belongs to the document of that call.
        if (m_bStepping && (StartsWith(text, '&') || subroutineEnd)) {
            // Position texts carry names with the other characters replaced by "_", so the
            // remembered name is brought into that form before comparing: "Mix-2" becomes "Mix_2".
            NxLumenString name;
            text.ParseChartWord(name);
            NxLumenString stepping = m_strSteppingName;
            stepping.ReplaceNonAlnum('_');
            if ((name == stepping || subroutineEnd) && !m_bSubroutineEndPending) {
                if (m_pSteppingDoc) {
                    NxLumenString own;
                    // Reads where the chart itself stands now. If that differs from the text saved
                    // when the call was opened, the call is over and its documents are closed;
                    // otherwise the position goes to the innermost open subroutine.
                    const int read =
                        engine && engine->ReadCurrentBlock(ChartName(chartId), own,
                                                           (status & kChartSuspended) != 0, kUiConnection);
                    if (read && own != m_strDebugPositionText) {
                        // The chart moved on in its own blocks.
                        UnmarkDebugPositionBlock();
                        EndStepping();
                        CloseBlockEditor();
                    } else {
                        m_pSteppingDoc->OnDebugPosition(position, status);
                    }
                }
            } else if (subroutineEnd && m_bSubroutineEndPending) {
                // A second end marker in a row: the caller of the finished subroutine has ended
                // too, so one more level is closed.
                SyncCallStack(m_strSteppingName);
            } else if (SyncCallStack(name) && m_pSteppingDoc) {
                // The name belongs to another level. SyncCallStack has opened or closed documents
                // to match, so m_pSteppingDoc is now the one this position is meant for.
                m_pSteppingDoc->OnDebugPosition(position, status);
            }
            // The pending end applies to the one position after the marker, whichever branch took
            // it.
            m_bSubroutineEndPending = 0;
            FlushPendingRepaints();
            return;
        }

        // The end of a call the chart did not step into: one step leaves it (the marker's own
        // step below is not sent a second time).
        bool steppedOver = false;
        if (isChart && !m_bStepping && subroutineEnd && engine) {
            m_bStepping = 1;
            engine->StepOver(chartId, kUiConnection);
            m_bStepping = 0;
            steppedOver = true;
        }

        // The time since the last pause is shown when an awaited step has finished, when the chart
        // has just become paused, or when it stands paused with breakpoints on and is not
        // suspended. Each of these also forces the marks to be redrawn, even at an unchanged
        // position.
        if ((m_bStepRequest && (status & kChartPaused)) ||
            ((status & kChartPaused) && !(previous & kChartPaused)) ||
            ((status & (kChartRunning | kChartBreakpointsOn | kChartPaused)) ==
                 (kChartRunning | kChartBreakpointsOn | kChartPaused) &&
             !(status & kChartSuspended))) {
            float seconds = 0;
            if (engine && engine->ReadTimeSince(chartId, &seconds, kUiConnection) && m_pFlowchartWnd)
                m_pFlowchartWnd->ShowTimeSincePause(seconds);
            change = true;
        }

        // The chart's task stands inside a subroutine call: its block is not in this chart.
        if (isChart && StartsWith(text, '&')) {
            // Auto step does not follow the chart into calls: without breakpoints it steps
            // straight out again. With breakpoints on, or when stepping by hand, the call's
            // documents are opened and receive the position.
            if (m_bAutoStep && !(status & kChartBreakpointsOn)) {
                if (engine)
                    engine->StepOut(chartId, kUiConnection);
            } else if (!m_bStepping && ShowCallStack() && m_pSteppingDoc) {
                m_pSteppingDoc->OnDebugPosition(position, status);
            }
            FlushPendingRepaints();
            return;
        }

        if (text != m_strDebugPosition || change) {
            // A position in the chart's own blocks means that the call has been left, so the
            // documents of the call stack are closed and auto step ends.
            if (m_bStepping && !marker) {
                UnmarkDebugPositionBlock();
                EndStepping();
                m_bSubroutineEndPending = 0;
                m_bAutoStep = 0;
            }
            // The old block is found from the saved text, so this must come before the text is
            // replaced. At a marker the block's current line is hidden too.
            const int previousBlock = PositionBlockId(m_strDebugPosition);
            MarkBlock(previousBlock, 0, marker);
            if (text != m_strDebugPosition)
                m_bCenterRequest = 1;
            m_strDebugPosition = text;
            // A marker is no place to stop at, so the chart is stepped past it at once. A
            // subroutine end is remembered for the next position; a step end is dealt with after
            // the status has been shown.
            if (marker) {
                if (!steppedOver)
                    OnDebugStepOver();
                if (subroutineEnd)
                    m_bSubroutineEndPending = 1;
                else
                    stepEnded = true;
            } else {
                MarkBlock(blockId, 1, 0);
                if (blockId >= 0)
                    m_nCurrentBlockId = blockId;
                // The chart has started running again during auto step, so the request is raised
                // to let the stepping pick up at the next pause.
                if (m_bAutoStep && (status & kChartRunning) && !(previous & kChartRunning))
                    m_bStepRequest = 1;
            }
            NxLumenApp* app = NxGetApp();
            NxFlowchartViewSeam* view = FirstView(*this);
            // The view moves just when the block is out of sight, so it stays still while the
            // chart steps through visible blocks. The request is dropped below in either case.
            if (m_bCenterRequest && app && app->GetStartupParameters().debuggerAutocenter && blockId >= 0 &&
                view && !view->IsBlockVisible(blockId))
                view->CenterOnBlock(blockId);
            m_bCenterRequest = 0;
            // Raised for the length of this one flush, so the drawing code can tell a repaint
            // caused by a debug position from others.
            m_bDebugRepaint = 1;
            FlushPendingRepaints();
            m_bDebugRepaint = 0;
        }

        // A breakpoint the chart reached: it stays paused there.
        const uint32_t atBreakpoint = kChartRunning | kChartBreakpointsOn | kChartPaused;
        NxLumenApp* app = NxGetApp();
        NxDataDude::GraphicCopy copy;
        NxInstructionBlock* block = nullptr;
        if (app && blockId >= 0 && app->GetDataDude().FindGraphicById(copy, blockId, GetScopeKind(), m_Id))
            block = dynamic_cast<NxInstructionBlock*>(copy.get());
        // Looks for a breakpoint when the chart is running, paused and has breakpoints on, and
        // this stop was not handled before. In step mode by hand the chart halts anyway, so just
        // free running and auto step are tested.
        if (block && (status & atBreakpoint) == atBreakpoint && !m_bBreakpointStop &&
            block->HasAnyBreakpoint() && (!(status & kChartStepMode) || m_bAutoStep)) {
            CStrategyDoc* strategy = Strategy();
            const bool hit = (block->HasBlockBreakpoint() && line == 0) ||
                             (block->HasInstructionBreakpoint() && strategy &&
                              strategy->IsBreakpointSet(line, blockId, GetBreakpointOwnerId()));
            if (hit) {
                // Auto step already holds the chart in step mode, so ending it is enough to keep
                // the chart standing; a freely running chart has to be put into step mode.
                if (m_bAutoStep) {
                    m_bAutoStep = 0;
                    m_bStepRequest = 0;
                } else if (engine) {
                    engine->SetChartStepping(chartId, 1, kUiConnection);
                }
                m_bBreakpointStop = 1;
            }
        }
        // This copy was read after MarkBlock stored its change, so writing it back keeps the
        // current-block mark. Reading it earlier would undo that mark.
        if (block && block->ShowCurrentLine(line))
            app->GetDataDude().UpdateGraphic(*block, GetScopeKind(), m_Id);

        // The awaited step has arrived. The request is cleared before the next automatic step,
        // because OnDebugStepOver raises it again. A step end marker was already stepped past
        // above and must not be stepped twice.
        if (m_bStepRequest && (status & kChartPaused)) {
            m_bStepRequest = 0;
            if (m_bAutoStep && !((subroutineEnd && m_bStepping) || StartsWith(text, kStepEndMarker)))
                OnDebugStepOver();
        }
    } else {
        // The bits that were set before and are gone now: if running and step mode become running
        // alone, step mode is left. Losing step mode, the suspended state or running means that
        // the shown position no longer holds.
        const uint32_t left = previous & ~status;
        if ((left & (kChartStepMode | kChartSuspended | kChartRunning)) && !m_strDebugPosition.empty()) {
            if (!(status & kChartStepMode))
                m_bAutoStep = 0;
            const int shown = PositionBlockId(m_strDebugPosition);
            m_strDebugPosition.clear();
            if (m_bStepping) {
                if (engine)
                    engine->LeaveSubroutineStepping(chartId, kUiConnection);
                EndStepping();
            }
            if (isChart) {
                CloseBlockEditor();
                m_bStepping = 0;
            }
            MarkBlock(shown, 0, 1);
        } else if (m_bStepping) {
            // There is no position but the chart is still in a call, so the open subroutine
            // document gets the status to update its own display.
            if (m_pSteppingDoc)
                m_pSteppingDoc->OnDebugPosition(nullptr, status);
            // Once the chart is no longer both running and in step mode, the call stack is of no
            // more use and is closed.
            if (isChart && !((status & kChartRunning) && (status & kChartStepMode))) {
                EndStepping();
                CloseBlockEditor();
                UnmarkDebugPositionBlock();
            }
        }
    }

    // During a stepped call the subroutine document shows the status in its own window, and the
    // chart's debug controls are hidden.
    if (!m_bStepping && m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugStatus(position ? *position : NxLumenString(), status, this);
    if (change || (status & kChartPaused)) {
        NxDataDude::GraphicCopy current;
        if (NxLumenApp* app = NxGetApp();
            app && app->GetDataDude().FindGraphicById(current, m_nCurrentBlockId, GetScopeKind(), m_Id))
            AddToUpdateRegion(*current);
    }
    FlushPendingRepaints();
    // Done after the status was shown. Without these bits the step commands stay disabled, and the
    // next paused report counts as a new pause.
    if (stepEnded)
        m_dwChartStatus &= ~(kChartRunning | kChartPaused);
    // The window cannot be closed while the chart is held by step mode or has breakpoints on; it
    // can again once both are off or Debug mode is left.
    if (NxFrame* frame = GetFrame())
        frame->EnableSystemClose(
            !(m_nMode == modeDebug && (m_dwChartStatus & (kChartStepMode | kChartBreakpointsOn))));
}

// ---- Stepping into subroutines ----

int NxFlowchartDocument::ShowCallStack() {
    // Opens the documents for the calls the chart is in. Level 0 is the chart's own block, which
    // holds the outermost call and is marked as current; the subroutines start at level 1. The
    // result is 0 if the position cannot be read or a level cannot be opened.
    NxDebugDudeSeam* engine = Engine();
    if (!engine)
        return 0;
    const NxLumenString chart = ChartName(m_Id);
    NxLumenString level0;
    if (!engine->ReadCurrentBlock(chart, level0, (m_dwChartStatus & kChartSuspended) != 0, kUiConnection))
        return 0;
    int line = 0;
    // The text and the block id have to be stored before the levels are opened: OpenStepSubroutine
    // refuses a negative block id and reads the line of the call from the text. OnDebugPosition
    // later compares the text to notice that the chart has moved on.
    m_strDebugPositionText = level0;
    m_nDebugPositionBlockId = PositionBlockId(level0, &line);
    MarkBlock(m_nDebugPositionBlockId, 1, 0);
    if (IsFullDebug()) {
        NxDataDude::GraphicCopy copy;
        NxLumenApp* app = NxGetApp();
        if (app && app->GetDataDude().FindGraphicById(copy, m_nDebugPositionBlockId, GetScopeKind(), m_Id))
            if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
                block && block->ShowCurrentLine(line))
                app->GetDataDude().UpdateGraphic(*block, GetScopeKind(), m_Id);
    }
    m_bStepping = 1;
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugControls(0);
    return OpenCallLevels(1);
}

// Opens the levels from firstLevel down to the engine's call depth: with firstLevel 2 and depth 3
// it opens levels 2 and 3. The first failure ends the loop with 0, but the levels opened before it
// stay recorded. Nothing to open also gives 0.
int NxFlowchartDocument::OpenCallLevels(int firstLevel) {
    NxDebugDudeSeam* engine = Engine();
    const NxLumenString chart = ChartName(m_Id);
    int depth = 0;
    if (!engine || !engine->ReadCallDepth(chart, &depth, kUiConnection))
        return 0;
    int opened = 0;
    for (int level = firstLevel; level <= depth; ++level) {
        NxLumenString text;
        if (!engine->ReadCurrentBlockAtLevel(level, chart, text, kUiConnection) ||
            !OpenStepSubroutine(CalledSubroutineName(text)))
            return 0;
        opened = 1;
    }
    return opened;
}

int NxFlowchartDocument::OpenStepSubroutine(const NxLumenString& name) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = Strategy();
    if (m_nDebugPositionBlockId < 0 || !app || !strategy)
        return 0;
    const NxSubroutineInfo* found = nullptr;
    // The engine's text holds a code name, so each included subroutine's name, short or full as
    // the strategy is set, is put into the same form before comparing. Case does not matter and
    // the first match wins.
    CStrategyDoc::SubroutineList& included = strategy->GetIncludedSubroutines();
    for (size_t i = 0; i < included.GetCount() && !found; ++i) {
        const NxSubroutineInfo* entry = included.GetAt(i);
        NxLumenString codeName =
            strategy->GetUseShortSubroutineNames() ? entry->GetShortName() : entry->GetName();
        codeName.ReplaceNonAlnum('_');
        if (NxEqualsNoCase(codeName, name))
            found = entry;
    }
    auto* subroutines = dynamic_cast<NxSubroutineMultiDocTemplate*>(app->GetSubroutineDocTemplate());
    if (!found || !subroutines)
        return 0;
    CSubroutineDoc* document = subroutines->OpenDocumentInTab(found->GetFileName(), *this);
    if (!document)
        return 0;
    // Set once the document is open, so a failure above leaves the call stack as it was. The name
    // and the document repeat the last record, and code that adds or removes records has to keep
    // them in step.
    m_strSteppingName = name;
    m_pSteppingDoc = document;
    m_StepRecords.push_back({name, document, 1});

    // The call: the instruction at the line the chart stands at.
    NxAction call;
    int line = 0;
    PositionBlockId(m_strDebugPositionText, &line);
    NxDataDude::GraphicCopy copy;
    if (app->GetDataDude().FindGraphicById(copy, m_nDebugPositionBlockId, GetScopeKind(), m_Id))
        if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
            block && line >= 1 && static_cast<size_t>(line) <= block->GetInstructionList().GetCount())
            if (auto* action = dynamic_cast<const NxAction*>(block->GetInstructionList().GetAt(line - 1)))
                call = *action;
    document->AttachStepCaller(m_Id, call, m_bAutoStep);
    return 1;
}

// Fits the open documents to the subroutine the chart is now in. With A and B open, an unknown
// name opens level 3 and deeper, while A or B closes B and goes back to A. A call closes at most
// one level.
int NxFlowchartDocument::SyncCallStack(const NxLumenString& name) {
    size_t index = 0;
    while (index < m_StepRecords.size() && m_StepRecords[index].name != name)
        ++index;
    if (index == m_StepRecords.size())
        // Deeper than the documents open: the next level is one below the last record.
        return OpenCallLevels(static_cast<int>(m_StepRecords.size()) + 1);
    // The outermost subroutine is not closed here; that is left to EndStepping. It also ensures
    // that a record remains after the removal below.
    if (m_StepRecords.size() == 1)
        return 0;
    // Copied and taken off the list before the document closes, so a call to ForgetSteppingDoc
    // meanwhile finds no record of it.
    StepRecord last = m_StepRecords.back();
    m_StepRecords.pop_back();
    CloseStepSubroutine(last);
    m_pSteppingDoc = m_StepRecords.back().document;
    m_strSteppingName = m_StepRecords.back().name;
    if (NxFrame* frame = m_pSteppingDoc ? m_pSteppingDoc->GetFrame() : nullptr)
        frame->ActivateFrame();
    return 1;
}

// A record whose document is already gone has nothing to close. The step state is reset before the
// document closes, and a document that was not opened for stepping stays open.
void NxFlowchartDocument::CloseStepSubroutine(StepRecord& record) {
    if (!record.document)
        return;
    CSubroutineDoc* document = record.document;
    record.document = nullptr;
    document->ResetStepState();
    if (record.openedHere)
        document->CloseStepDocument();
}

// Drops the pointers to a document that is going away but keeps its records, because SyncCallStack
// works out the next call level from their number.
void NxFlowchartDocument::ForgetSteppingDoc(const CSubroutineDoc* document) {
    for (StepRecord& record : m_StepRecords)
        if (record.document == document)
            record.document = nullptr;
    if (m_pSteppingDoc == document)
        m_pSteppingDoc = nullptr;
}

// Closes the subroutines from the innermost outwards and returns to the state before the call. The
// frame is activated because the opened documents may have come in front of it, and the debug
// controls that ShowCallStack hid are shown again. With no records left it still resets the flags
// and the mark.
void NxFlowchartDocument::EndStepping() {
    while (!m_StepRecords.empty()) {
        StepRecord last = m_StepRecords.back();
        m_StepRecords.pop_back();
        CloseStepSubroutine(last);
    }
    m_bStepping = 0;
    m_pSteppingDoc = nullptr;
    m_strSteppingName.clear();
    MarkBlock(m_nDebugPositionBlockId, 0, 0);
    m_strDebugPositionText.clear();
    if (NxFrame* frame = GetFrame()) {
        frame->ActivateFrame();
        frame->BringToTop();
    }
    if (m_pFlowchartWnd)
        m_pFlowchartWnd->ShowDebugControls(1);
}
