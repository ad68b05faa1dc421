#pragma once
// What a chart or subroutine document remembers while the strategy is debugged: the position
// it shows, the requests the debug commands leave for the next step position, and the
// subroutine documents opened while the chart steps into calls. The document owns it; the
// debugger side (NxFlowchartDebugSeam) reads and changes it.

#include "core/NxLumenString.h"

#include <cstdint>
#include <vector>

class CSubroutineDoc;

struct NxFlowchartDebugState {
    // One subroutine document of the call stack the chart stepped into.
    struct StepRecord {
        NxLumenString name;
        CSubroutineDoc* document = nullptr;
        int32_t openedHere = 0;
    };

    // The position text last shown, and the block last marked as the current one.
    NxLumenString position;
    int32_t currentBlockId = -1;
    // The chart stopped at a breakpoint (until the next command).
    int32_t breakpointStop = 0;
    // A step command waits for its step position.
    int32_t stepRequest = 0;
    // The next position is centred in the view when it is out of sight.
    int32_t centerRequest = 1;
    // Set while the debugging repaints the marked blocks.
    int32_t debugRepaint = 0;

    // Stepping inside subroutine calls: the call stack's documents, the innermost one and its
    // code name, and an end of a call that the next position completes.
    int32_t stepping = 0;
    int32_t subroutineEndPending = 0;
    NxLumenString steppingName;
    CSubroutineDoc* steppingDoc = nullptr;
    std::vector<StepRecord> stepRecords;
    // The chart's own position while it steps in a call: its text and block.
    int32_t positionBlockId = -1;
    NxLumenString positionText;
};
