#pragma once
// What the strategy document asks of its debugger engine. The debugger engine (debugger)
// implements it; the strategy document holds its engine through it and never names the
// engine class itself. Destroying the engine ends its thread.

class NxDebugDudeSeam {
public:
    virtual ~NxDebugDudeSeam() = default;

    // The controller of a redundant pair that the engine polls: 0 none yet, 1 or 2.
    virtual int GetPickedController() const = 0;
    // The redundancy state the last task-status poll read; -1 until one was read.
    virtual int GetRedundancyState() const = 0;
    // Switches the breakpoints of the chart on or off in the control engine over the
    // connection; the default has no engine to tell (false).
    virtual bool SetChartBreakpointsEnabled(int /*chartId*/, int /*on*/, int /*connection*/) { return false; }
};
