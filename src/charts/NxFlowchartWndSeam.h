#pragma once
// What a chart or subroutine document asks of the window that hosts its view while debugging:
// the debug bar with the chart's state and the time since the chart paused, and the debug
// controls. The flowchart window (user interface) implements it; the defaults stand for a
// window without a debug bar.

#include "core/NxLumenString.h"

#include <cstdint>

class NxFlowchartDocument;

class NxFlowchartWndSeam {
public:
    virtual ~NxFlowchartWndSeam() = default;

    virtual void ShowDebugControls(int /*show*/) {}
    // The position text and status word of the chart the document follows.
    virtual void ShowDebugStatus(const NxLumenString& /*position*/, uint32_t /*status*/,
                                 NxFlowchartDocument* /*document*/) {}
    // The seconds since the chart paused (the bar shows FormatTimeSincePause).
    virtual void ShowTimeSincePause(float /*seconds*/) {}
    virtual void ClearTimeSincePause() {}
    // The new mode of the document: the debug bar shows in Debug mode only.
    virtual void OnModeChanged(int /*mode*/) {}
};

// "%5.3f Sec.": the time since pause as the debug bar shows it.
NxLumenString FormatTimeSincePause(float seconds);
