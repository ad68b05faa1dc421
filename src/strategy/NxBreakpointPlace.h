#pragma once
// Where the block of a breakpoint lives. A breakpoint record names its owner as the strategy
// knows it: a chart by the chart's id, a subroutine by the id of its entry among the strategy's
// included subroutines. The blocks live in the scope of the open document that shows them: a
// chart's scope has the chart's id, a subroutine document's scope the document's own id, taken
// afresh each time the file is loaded. Everything that looks a breakpoint's block up goes
// through here.

#include "strategy/NxBreakpointRecord.h"

#include <vector>

class CStrategyDoc;
class NxFlowchartDocument;

struct NxBreakpointPlace {
    int scopeKind = 1; // 1 chart, 2 subroutine: the database's and the engine's kinds
    int scopeId = -1;
    NxFlowchartDocument* document = nullptr;
};

// Whether the record's owner is a subroutine (an id below -1) rather than a chart.
inline bool NxIsSubroutineBreakpoint(const NxBreakpointRecord& record) {
    return record.flowchartId < -1;
}

// The open documents that hold the record's block: the chart's window, or every open document of
// the included subroutine (one is open for each calling chart a user steps into). Empty when none
// is open, the owner is gone or the record is free: the block is then in no scope.
std::vector<NxBreakpointPlace> NxFindBreakpointPlaces(CStrategyDoc& strategy,
                                                      const NxBreakpointRecord& record);
