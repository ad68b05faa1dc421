// The step positions the debugger thread posts for a chart and the documents of the call stack
// it steps into: the block marked as current, the breakpoint stops, auto-stepping, and the
// subroutine documents that open and close as the chart enters and leaves calls.

#include "application/NxFlowchartDebugger.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "charts/NxFlowchartDocument.h"
#include "charts/NxFlowchartMultiDocTemplate.h"
#include "charts/NxFlowchartViewSeam.h"
#include "charts/NxFlowchartWndSeam.h"
#include "charts/NxInstructionBlock.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

namespace {

// Applies each posted position and status to a chart or subroutine document: it moves the mark of
// the current block, stops at breakpoints and keeps auto-step going. FollowPosition does the work,
// and the helpers above it open and close subroutine documents to match the engine's call stack.
// The shared state is the document's NxFlowchartDebugState, whose stepRecords run from the
// outermost call to the innermost, with steppingDoc and steppingName describing the innermost.
// While its stepping flag is set, positions inside a call are handed on to steppingDoc.
constexpr uint32_t kChartRunning = NxFlowchartDocument::kChartRunning;
constexpr uint32_t kChartSuspended = NxFlowchartDocument::kChartSuspended;
constexpr uint32_t kChartStepMode = NxFlowchartDocument::kChartStepMode;
constexpr uint32_t kChartBreakpointsOn = NxFlowchartDocument::kChartBreakpointsOn;
constexpr uint32_t kChartPaused = NxFlowchartDocument::kChartPaused;
constexpr char kSubroutineEndMarker = NxFlowchartDocument::kSubroutineEndMarker;
constexpr char kStepEndMarker = NxFlowchartDocument::kStepEndMarker;
constexpr int kUiConnection = NxFlowchartDebugger::kUiConnection;

CStrategyDoc* Strategy() {
    return NxFlowchartDebugger::Strategy();
}

NxDebugDudeSeam* Engine() {
    return NxFlowchartDebugger::Engine();
}

// Null when there is no view or it is of another kind, so callers must test the result.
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

// Both markers report an end instead of a block. FollowPosition tells them apart later: a
// subroutine end is kept as pending, a step end drops the running and paused bits.
int IsMarker(const NxLumenString& text) {
    return StartsWith(text, kSubroutineEndMarker) || StartsWith(text, kStepEndMarker);
}

// The subroutine a call-level text names: the text after the leading "&" up to the first ".".
NxLumenString CalledSubroutineName(const NxLumenString& level) {
    // For "&Foo.12" start is 1 and the dot is at 4, so three characters, "Foo", are taken. Without
    // a dot the rest of the text is the name.
    const size_t start = StartsWith(level, '&') ? 1 : 0;
    const size_t dot = level.find('.', start);
    return level.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

// ---- Stepping into subroutines ----

int OpenStepSubroutine(NxFlowchartDocument& document, const NxLumenString& name) {
    // Opens one call level. Needs positionBlockId and positionText, which ShowCallStack sets
    // first. A return of 0 leaves stepRecords as it was.
    NxFlowchartDebugState& debug = document.GetDebugState();
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = Strategy();
    if (debug.positionBlockId < 0 || !app || !strategy)
        return 0;
    NxSubroutineInfo* found = nullptr;
    // Only the information filled into found is used here; the document itself is opened by its
    // file name through the template.
    strategy->FindSubroutineDocById(strategy->FindIncludedSubroutineId(name), &found);
    auto* subroutines = dynamic_cast<NxSubroutineMultiDocTemplate*>(app->GetSubroutineDocTemplate());
    if (!found || !subroutines)
        return 0;
    CSubroutineDoc* subroutine = subroutines->OpenDocumentInTab(found->GetFileName(), document);
    if (!subroutine)
        return 0;
    // Recorded only once the document is open. Name and document repeat the last record, and
    // SyncCallStack restores that match when it removes one.
    debug.steppingName = name;
    debug.steppingDoc = subroutine;
    debug.stepRecords.push_back({name, subroutine, 1});

    // The call: the instruction at the line the chart stands at.
    NxAction call;
    int line = 0;
    NxFlowchartDocument::PositionBlockId(debug.positionText, &line);
    NxDataDude::GraphicCopy copy;
    if (app->GetDataDude().FindGraphicById(copy, debug.positionBlockId, document.GetScopeKind(),
                                           document.GetId()))
        if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
            block && line >= 1 && static_cast<size_t>(line) <= block->GetInstructionList().GetCount())
            if (auto* action = dynamic_cast<const NxAction*>(block->GetInstructionList().GetAt(line - 1)))
                call = *action;
    subroutine->AttachStepCaller(document.GetId(), call, document.GetAutoStep());
    return 1;
}

// Opens the levels from firstLevel down to the engine's current depth: with depth 3 and firstLevel
// 2, levels 2 and 3. The first failure ends the loop with 0, but levels opened before it stay in
// stepRecords.
int OpenCallLevels(NxFlowchartDocument& document, int firstLevel) {
    NxDebugDudeSeam* engine = Engine();
    const NxLumenString chart = ChartName(document.GetId());
    int depth = 0;
    if (!engine || !engine->ReadCallDepth(chart, &depth, kUiConnection))
        return 0;
    int opened = 0;
    for (int level = firstLevel; level <= depth; ++level) {
        NxLumenString text;
        if (!engine->ReadCurrentBlockAtLevel(level, chart, text, kUiConnection) ||
            !OpenStepSubroutine(document, CalledSubroutineName(text)))
            return 0;
        opened = 1;
    }
    // Still 0 when firstLevel is already deeper than the call depth, as the loop then never runs.
    return opened;
}

// Marks the chart's own block at level 0, then opens a document for each call level beneath it.
int ShowCallStack(NxFlowchartDocument& document) {
    NxFlowchartDebugState& debug = document.GetDebugState();
    NxDebugDudeSeam* engine = Engine();
    if (!engine)
        return 0;
    const NxLumenString chart = ChartName(document.GetId());
    NxLumenString level0;
    if (!engine->ReadCurrentBlock(chart, level0, (document.GetChartStatus() & kChartSuspended) != 0,
                                  kUiConnection))
        return 0;
    int line = 0;
    // Must be set before the levels open: OpenStepSubroutine refuses a negative block id and takes
    // the line of the call from this text. FollowPosition later compares the text with a fresh
    // reading to notice that the chart has left the call.
    debug.positionText = level0;
    debug.positionBlockId = NxFlowchartDocument::PositionBlockId(level0, &line);
    document.MarkBlock(debug.positionBlockId, 1, 0);
    if (NxFlowchartDebugger::IsFullDebug()) {
        NxDataDude::GraphicCopy copy;
        NxLumenApp* app = NxGetApp();
        if (app && app->GetDataDude().FindGraphicById(copy, debug.positionBlockId, document.GetScopeKind(),
                                                      document.GetId()))
            if (auto* block = dynamic_cast<NxInstructionBlock*>(copy.get());
                block && block->ShowCurrentLine(line))
                document.StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);
    }
    // From here on FollowPosition routes call positions to steppingDoc instead of coming back to
    // this method.
    debug.stepping = 1;
    if (document.GetFlowchartWnd())
        document.GetFlowchartWnd()->ShowDebugControls(0);
    return OpenCallLevels(document, 1);
}

// Brings the open documents into line with the call named. An unknown name opens deeper levels; a
// known one closes the innermost document, one for each call of this method. With records A, B, C
// and the name C, C is closed and B becomes current.
int SyncCallStack(NxFlowchartDocument& document, const NxLumenString& name) {
    NxFlowchartDebugState& debug = document.GetDebugState();
    size_t index = 0;
    while (index < debug.stepRecords.size() && debug.stepRecords[index].name != name)
        ++index;
    // With two records open, the first level to read is 3.
    if (index == debug.stepRecords.size())
        // Deeper than the documents open: the next level is one below the last record.
        return OpenCallLevels(document, static_cast<int>(debug.stepRecords.size()) + 1);
    // The outermost call's document is not closed here; the 0 keeps FollowPosition from handing
    // the position on.
    if (debug.stepRecords.size() == 1)
        return 0;
    // Copied, because pop_back would destroy a referenced record before its document is closed. At
    // least two records existed, so back() below is valid.
    NxFlowchartDebugState::StepRecord last = debug.stepRecords.back();
    debug.stepRecords.pop_back();
    document.CloseStepSubroutine(last);
    debug.steppingDoc = debug.stepRecords.back().document;
    debug.steppingName = debug.stepRecords.back().name;
    if (NxFrame* frame = debug.steppingDoc ? debug.steppingDoc->GetFrame() : nullptr)
        frame->ActivateFrame();
    return 1;
}

} // namespace

// A null position means that the chart reports none, and the second half then clears what was
// shown. Outside Debug mode nothing is touched, not even the status.
void NxFlowchartDebugger::FollowPosition(NxFlowchartDocument& document, const NxLumenString* position,
                                         uint32_t status) const {
    if (document.GetMode() != NxFlowchartDocument::modeDebug)
        return;
    NxFlowchartDebugState& debug = document.GetDebugState();
    // Must be read before the new status is stored, since the checks for bits that have just come
    // or gone compare the two.
    const uint32_t previous = document.GetChartStatus();
    // The status is the chart's own wherever its task stands, and the commands' enabling follows
    // it also while the chart steps in a subroutine call (kept only when not stepping, a chart
    // that ran freely into a breakpoint in a call kept its running status, and Step Over, Into
    // and Out stayed disabled at the breakpoint).
    document.SetChartStatus(status);
    const bool isChart = document.GetScopeKind() == 1;
    const int chartId = document.GetRunningChartId();
    NxDebugDudeSeam* engine = Engine();
    // Lets a position with unchanged text be processed again. A chart running in step mode always
    // counts as changed, as a step can end at the same text, for example in a loop.
    bool change = status != previous || ((status & kChartRunning) && (status & kChartStepMode));
    bool stepEnded = false;

    if (position) {
        const NxLumenString& text = *position;
        const bool marker = IsMarker(text);
        const bool subroutineEnd = StartsWith(text, kSubroutineEndMarker);
        int line = 0;
        const int blockId = NxFlowchartDocument::PositionBlockId(text, &line);

        // A position inside a subroutine call while the chart steps into subroutines: it
        // belongs to the document of that call.
        if (debug.stepping && (StartsWith(text, '&') || subroutineEnd)) {
            NxLumenString name;
            text.ParseChartWord(name);
            // A copy is altered for the comparison; steppingName itself must keep its spelling,
            // because stepRecords is searched with it.
            NxLumenString stepping = debug.steppingName;
            stepping.ReplaceNonAlnum('_');
            // Three cases follow: the current call, or a first end marker, goes to the open
            // document; an end marker while another is pending closes a level; any other name
            // first brings the call stack into line.
            if ((name == stepping || subroutineEnd) && !debug.subroutineEndPending) {
                if (debug.steppingDoc) {
                    NxLumenString own;
                    const int read =
                        engine && engine->ReadCurrentBlock(ChartName(chartId), own,
                                                           (status & kChartSuspended) != 0, kUiConnection);
                    // positionText is the chart's own position at the time the call was opened. If
                    // the engine now reads another one, the call is over and its documents are no
                    // longer needed.
                    if (read && own != debug.positionText) {
                        // The chart moved on in its own blocks.
                        document.UnmarkDebugPositionBlock();
                        document.EndStepping();
                        document.CloseBlockEditor();
                    } else {
                        debug.steppingDoc->OnDebugPosition(position, status);
                    }
                }
            } else if (subroutineEnd && debug.subroutineEndPending) {
                SyncCallStack(document, debug.steppingName);
            } else if (SyncCallStack(document, name) && debug.steppingDoc) {
                debug.steppingDoc->OnDebugPosition(position, status);
            }
            // The pending end counts for one routed position only; kept longer, a later end marker
            // would wrongly close a level.
            debug.subroutineEndPending = 0;
            document.FlushPendingRepaints();
            return;
        }

        // The end of a call the chart did not step into: one step leaves it (the marker's own
        // step below is not sent a second time).
        bool steppedOver = false;
        // The stepping flag is up only for the length of the engine call, so the code below still
        // treats the chart as not stepping in a call.
        if (isChart && !debug.stepping && subroutineEnd && engine) {
            debug.stepping = 1;
            engine->StepOver(chartId, kUiConnection);
            debug.stepping = 0;
            steppedOver = true;
        }

        // The time is shown when a requested step has paused, when the paused bit has just
        // appeared, or while the chart stands paused at breakpoints without being suspended. For
        // example, running before and running with paused now meets the second condition.
        if ((debug.stepRequest && (status & kChartPaused)) ||
            ((status & kChartPaused) && !(previous & kChartPaused)) ||
            ((status & (kChartRunning | kChartBreakpointsOn | kChartPaused)) ==
                 (kChartRunning | kChartBreakpointsOn | kChartPaused) &&
             !(status & kChartSuspended))) {
            float seconds = 0;
            if (engine && engine->ReadTimeSince(chartId, &seconds, kUiConnection) &&
                document.GetFlowchartWnd())
                document.GetFlowchartWnd()->ShowTimeSincePause(seconds);
            change = true;
        }

        // The chart's task stands inside a subroutine call: its block is not in this chart.
        if (isChart && StartsWith(text, '&')) {
            // Auto-step without breakpoints leaves the call at once, so no subroutine document is
            // opened. Otherwise the call stack is opened and the position goes to the innermost
            // document.
            if (document.GetAutoStep() && !(status & kChartBreakpointsOn)) {
                if (engine)
                    engine->StepOut(chartId, kUiConnection);
            } else if (!debug.stepping && ShowCallStack(document) && debug.steppingDoc) {
                debug.steppingDoc->OnDebugPosition(position, status);
            }
            document.FlushPendingRepaints();
            return;
        }

        if (text != debug.position || change) {
            // Call positions and subroutine ends have returned above while stepping, so this is a
            // block of the document's own: the call has been left, and auto-step ends with it.
            if (debug.stepping && !marker) {
                document.UnmarkDebugPositionBlock();
                document.EndStepping();
                debug.subroutineEndPending = 0;
                document.SetAutoStep(0);
            }
            // Taken from the old text before it is overwritten below; otherwise the new block
            // would be unmarked and the old one would keep its mark.
            const int previousBlock = NxFlowchartDocument::PositionBlockId(debug.position);
            document.MarkBlock(previousBlock, 0, marker);
            if (text != debug.position)
                debug.centerRequest = 1;
            debug.position = text;
            if (marker) {
                if (!steppedOver)
                    document.OnDebugStepOver();
                if (subroutineEnd)
                    debug.subroutineEndPending = 1;
                else
                    stepEnded = true;
            } else {
                document.MarkBlock(blockId, 1, 0);
                // Kept unchanged for a position without a block, so the repaint near the end still
                // finds the last real one.
                if (blockId >= 0)
                    debug.currentBlockId = blockId;
                // The chart has just begun to run under auto-step; without this request no paused
                // position would trigger the next step.
                if (document.GetAutoStep() && (status & kChartRunning) && !(previous & kChartRunning))
                    debug.stepRequest = 1;
            }
            NxLumenApp* app = NxGetApp();
            NxFlowchartViewSeam* view = FirstView(document);
            if (debug.centerRequest && app && app->GetStartupParameters().debuggerAutocenter &&
                blockId >= 0 && view && !view->IsBlockVisible(blockId))
                view->CenterOnBlock(blockId);
            // Dropped even when the view was not moved, so a request never carries over to a later
            // position.
            debug.centerRequest = 0;
            // Set only around this flush, which marks these repaints as caused by debugging.
            debug.debugRepaint = 1;
            document.FlushPendingRepaints();
            debug.debugRepaint = 0;
        }

        // A breakpoint the chart reached: it stays paused there.
        const uint32_t atBreakpoint = kChartRunning | kChartBreakpointsOn | kChartPaused;
        NxLumenApp* app = NxGetApp();
        NxDataDude::GraphicCopy copy;
        NxInstructionBlock* block = nullptr;
        if (app && blockId >= 0 &&
            app->GetDataDude().FindGraphicById(copy, blockId, document.GetScopeKind(), document.GetId()))
            block = dynamic_cast<NxInstructionBlock*>(copy.get());
        // breakpointStop keeps a repeated report of the same stop from being handled twice; Pause
        // and Step clear it. In step mode a breakpoint matters only to auto-step, as a manual step
        // has stopped the chart anyway.
        if (block && (status & atBreakpoint) == atBreakpoint && !debug.breakpointStop &&
            block->HasAnyBreakpoint() && (!(status & kChartStepMode) || document.GetAutoStep())) {
            CStrategyDoc* strategy = Strategy();
            const bool hit = (block->HasBlockBreakpoint() && line == 0) ||
                             (block->HasInstructionBreakpoint() && strategy &&
                              strategy->IsBreakpointSet(line, blockId, document.GetBreakpointOwnerId()));
            if (hit) {
                // Auto-step already holds the chart in step mode, so ending it is enough, and
                // clearing the request keeps the code below from sending another step. A freely
                // running chart must be put in step mode by the engine.
                if (document.GetAutoStep()) {
                    document.SetAutoStep(0);
                    debug.stepRequest = 0;
                } else if (engine) {
                    engine->SetChartStepping(chartId, 1, kUiConnection);
                }
                debug.breakpointStop = 1;
            }
        }
        if (block && block->ShowCurrentLine(line))
            document.StoreGraphic(*block, NxFlowchartDocument::editStoreOnly);

        // The request is used up by the first paused position. Only auto-step goes on from here,
        // and not past a step end. This comes after the breakpoint check, which may have just
        // switched auto-step off.
        if (debug.stepRequest && (status & kChartPaused)) {
            debug.stepRequest = 0;
            if (document.GetAutoStep() &&
                !((subroutineEnd && debug.stepping) || StartsWith(text, kStepEndMarker)))
                document.OnDebugStepOver();
        }
    } else {
        // The bits that were set before and are gone now: running with step mode before and
        // running alone now leaves step mode. Cleanup starts only if a position was being shown.
        const uint32_t left = previous & ~status;
        if ((left & (kChartStepMode | kChartSuspended | kChartRunning)) && !debug.position.empty()) {
            if (!(status & kChartStepMode))
                document.SetAutoStep(0);
            // The block id is needed for the unmarking below, so it is read before the text is
            // cleared.
            const int shown = NxFlowchartDocument::PositionBlockId(debug.position);
            debug.position.clear();
            if (debug.stepping) {
                if (engine)
                    engine->LeaveSubroutineStepping(chartId, kUiConnection);
                document.EndStepping();
            }
            if (isChart) {
                document.CloseBlockEditor();
                debug.stepping = 0;
            }
            document.MarkBlock(shown, 0, 1);
        } else if (debug.stepping) {
            // Nothing was shown here, or none of those bits dropped, so the open call's document
            // gets the null position and clears its own display. The chart closes the call only
            // once it no longer runs in step mode.
            if (debug.steppingDoc)
                debug.steppingDoc->OnDebugPosition(nullptr, status);
            if (isChart && !((status & kChartRunning) && (status & kChartStepMode))) {
                document.EndStepping();
                document.CloseBlockEditor();
                document.UnmarkDebugPositionBlock();
            }
        }
    }

    // While a call is being stepped, this window's status display is left as it is.
    if (!debug.stepping && document.GetFlowchartWnd())
        document.GetFlowchartWnd()->ShowDebugStatus(position ? *position : NxLumenString(), status,
                                                    &document);
    if (change || (status & kChartPaused)) {
        NxDataDude::GraphicCopy current;
        if (NxLumenApp* app = NxGetApp();
            app && app->GetDataDude().FindGraphicById(current, debug.currentBlockId, document.GetScopeKind(),
                                                      document.GetId()))
            document.AddToUpdateRegion(*current);
    }
    document.FlushPendingRepaints();
    // Done last, since the code above needs the full status. With the paused bit gone from the
    // stored status, the next paused report counts as a new pause.
    if (stepEnded)
        document.SetChartStatus(document.GetChartStatus() & ~(kChartRunning | kChartPaused));
    // The window cannot be closed by its system button while Debug mode is on and the chart is in
    // step mode or has breakpoints on.
    if (NxFrame* frame = document.GetFrame())
        frame->EnableSystemClose(!(document.GetMode() == NxFlowchartDocument::modeDebug &&
                                   (document.GetChartStatus() & (kChartStepMode | kChartBreakpointsOn))));
}
