#pragma once
// What the strategy document asks of its debugger engine. The debugger engine (debugger)
// implements it; the strategy document holds its engine through it and never names the
// engine class itself. Destroying the engine ends its thread.

#include "core/NxLumenString.h"

#include <cstdint>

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
    // The control engine's firmware version text; false when it cannot be read (the engine
    // has shown why). The default has no engine.
    virtual bool ReadFirmwareRevision(NxLumenString& /*revision*/, int /*connection*/) { return false; }
    // The chart's status word (0x04: step mode) and, while it runs paused or stepping, its
    // block position; false when the engine cannot tell.
    virtual bool ReadChartStatus(const NxLumenString& /*name*/, uint32_t* /*status*/,
                                 NxLumenString& /*position*/, int /*connection*/) {
        return false;
    }
    // "CLEAR.BREAKS ": the control engine forgets every breakpoint.
    virtual bool ClearAllBreakpoints(int /*connection*/) { return false; }
};

// The process-wide flag that the firmware of the engine Debug mode was entered with is A7.2a
// or later; the debugger engine and the live views choose their command forms by it.
void SetEngineAtLeastA72a(int atLeast);
int IsEngineAtLeastA72a();
