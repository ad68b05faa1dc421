// The modes, breakpoint marks and parameter lookups of the documents' debugger side; the one
// object is made (and installed) when the program loads.

#include "application/NxFlowchartDebugger.h"

#include "application/NxBreakpointMarks.h"
#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "database/NxPointerTargetText.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"

#include <cstdlib>

// Runs while the program loads, because the one object is the static at the end of this file; from
// then on the documents reach this side through the installed pointer.
NxFlowchartDebugger::NxFlowchartDebugger() {
    Install(this);
}

// Clears the installed pointer at program exit, so the seam does not keep the address of a
// destroyed object.
NxFlowchartDebugger::~NxFlowchartDebugger() {
    Install(nullptr);
}

// Looked up anew on each call and not kept, because the strategy can change while this object
// lives for the whole run.
CStrategyDoc* NxFlowchartDebugger::Strategy() {
    NxLumenApp* app = NxGetApp();
    return app ? app->GetStrategyDoc() : nullptr;
}

bool NxFlowchartDebugger::IsFullDebug() {
    CStrategyDoc* strategy = Strategy();
    return strategy && strategy->GetDebugLevel() == CStrategyDoc::FullDebug;
}

NxDebugDudeSeam* NxFlowchartDebugger::Engine() {
    CStrategyDoc* strategy = Strategy();
    return strategy ? strategy->GetDebugDude() : nullptr;
}

// ---- Modes ----

void NxFlowchartDebugger::EnterChartDebugging(CChartDoc& chart) const {
    // The marks need the strategy and the application but no engine, so they are set even when the
    // strategy has no debugger engine to register the chart with.
    CStrategyDoc* strategy = Strategy();
    if (NxLumenApp* app = NxGetApp(); strategy && app)
        NxMarkBreakpointBlocks(*strategy, app->GetDataDude(), chart, chart.GetId(), true,
                               NxFlowchartDocument::editStoreOnly);
    if (NxDebugDudeSeam* engine = Engine())
        engine->RegisterChartDoc(&chart);
}

// The marks are cleared just when the strategy has breakpoints in this chart; the engine is told
// to drop the chart either way.
void NxFlowchartDebugger::LeaveChartDebugging(CChartDoc& chart) const {
    CStrategyDoc* strategy = Strategy();
    if (NxLumenApp* app = NxGetApp(); strategy && app && strategy->HasBreakpointsIn(chart.GetId()))
        NxMarkBreakpointBlocks(*strategy, app->GetDataDude(), chart, chart.GetId(), false,
                               NxFlowchartDocument::editStoreOnly);
    if (NxDebugDudeSeam* engine = Engine())
        engine->UnregisterChartDoc(&chart);
}

void NxFlowchartDebugger::LeaveSubroutineStepping(const NxFlowchartDocument& document) const {
    if (NxDebugDudeSeam* engine = Engine())
        engine->LeaveSubroutineStepping(document.GetRunningChartId(), kUiConnection);
}

void NxFlowchartDebugger::MarkSubroutineBreakpoints(CSubroutineDoc& subroutine, bool set) const {
    CStrategyDoc* strategy = Strategy();
    NxLumenApp* app = NxGetApp();
    // A subroutine's breakpoints are filed under an owner id that is passed apart from the
    // document, where a chart passes its own id; -1 means there is no owner and nothing to mark.
    const int ownerId = subroutine.GetBreakpointOwnerId();
    if (!strategy || !app || ownerId == -1 || !strategy->HasBreakpointsIn(ownerId))
        return;
    NxMarkBreakpointBlocks(*strategy, app->GetDataDude(), subroutine, ownerId, set,
                           NxFlowchartDocument::editRedraws);
    subroutine.FlushPendingRepaints();
}

// ---- The arguments of the call a chart stepped into ----

int NxFlowchartDebugger::GetParameterItem(CSubroutineDoc& subroutine, std::unique_ptr<NxLumenItem>& item,
                                          int slot) const {
    // Emptied first, so that each early return of 0 also leaves the caller without an old item.
    item.reset();
    if (subroutine.GetCallerChartId() == -1)
        return 0;
    NxDebugDudeSeam* engine = Engine();
    NxLumenApp* app = NxGetApp();
    if (!engine || !app)
        return 0;
    // The call's arguments sit behind its operands in the controller's frame.
    const int argument = std::abs(slot + subroutine.GetCallAction().GetOperandCount() + 2);
    // The sum above is made positive by its absolute value: with 2 operands, slot -7 gives |-7 + 2
    // + 2| = 3.
    NxLumenString text;
    if (!engine->ReadSubroutineParameter(subroutine.GetCallerChartId(), argument, text, 0))
        return 0;
    // Decoding supplies the kind that the lookup by name filters on, so it has to come first.
    NxTypeMask kind;
    DecodePointerTargetText(text, kind);
    // The lookup answers 1 whenever the kind's list exists; only a found item counts.
    app->GetDataDude().FindItemByName(item, text, kind, NxScopeStrategy, -1);
    return item ? 1 : 0;
}

int NxFlowchartDebugger::ResolveParameterObject(CSubroutineDoc& subroutine,
                                                std::unique_ptr<NxLumenItem>& item, int parameterId) const {
    item.reset();
    const int chartId = subroutine.GetDebugChartId();
    NxDebugDudeSeam* engine = Engine();
    NxLumenApp* app = NxGetApp();
    if (chartId == -1 || !engine || !app)
        return 0;
    std::unique_ptr<NxLumenItem> chart;
    app->GetDataDude().FindItemById(chart, chartId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                                    NxScopeStrategy, -1);
    // Parameter ids count downwards from -3: -3 is position 0, -4 is position 1. The same position
    // picks the name in the engine and the type mask in the subroutine.
    const int position = -parameterId - 3;
    NxLumenString name;
    // The engine is asked by chart name, not by id, so a chart missing from the database ends the
    // search before its name is read.
    if (!chart || !engine->ReadParameterObjectName(chart->GetName(), position, name, 0) || name.empty())
        return 0;
    app->GetDataDude().FindItemByName(item, name, subroutine.GetParameterMask(position), NxScopeStrategy, -1);
    return item ? 1 : 0;
}

namespace {
// Nothing refers to this object by name; its constructor does the work. It can be const because
// the overrides are const and it holds no state.
const NxFlowchartDebugger g_debugger;
} // namespace
