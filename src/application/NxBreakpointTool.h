#pragma once
// The breakpoint tool of Debug mode: a click on a block of a chart or subroutine view sets the
// block's breakpoint in the control engine, or clears it when it has one. The view maps the
// click to logical coordinates, calls OnClick and turns the answer into what the user sees.

#include "platform/gdi/NxGdiTypes.h"

class NxFlowchartDocument;

class NxBreakpointTool {
public:
    enum Result {
        // The tool is not the current one, or no engine is debugged: the click is the view's.
        notHandled,
        // Refused without a word: the view plays the system's exclamation sound.
        exclamation,
        // Refused with a message, which has been shown.
        refused,
        // The block had no breakpoint slot to clear: nothing changed.
        unchanged,
        // The breakpoint was set or cleared.
        changed
    };
    static Result OnClick(NxFlowchartDocument& document, NxPoint logicalPoint);
};
