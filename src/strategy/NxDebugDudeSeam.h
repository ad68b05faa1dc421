#pragma once
// What the strategy document asks of its debugger engine. The debugger engine (debugger)
// implements it; the strategy document holds its engine through it and never names the
// engine class itself. Destroying the engine ends its thread.

#include "core/NxLumenString.h"

#include <cstdint>

class NxFlowchartDocument;

class NxDebugDudeSeam {
public:
    virtual ~NxDebugDudeSeam() = default;

    // The controller of a redundant pair that the engine polls: 0 none yet, 1 or 2.
    virtual int GetPickedController() const = 0;
    // The redundancy state the last task-status poll read; -1 until one was read.
    virtual int GetRedundancyState() const = 0;
    // The status word the engine read last. Its top bits are the control engine's error
    // (0x80000000), information (0x10000000) and warning (0x08000000) flags, which the status
    // bar shows. The default has no engine (0).
    virtual uint32_t GetLastStatusWord() const { return 0; }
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

    // ---- Chart debugging (the chart and subroutine documents' side) ----
    // The defaults have no engine: registrations and commands fail, queries read nothing.

    // The engine polls a registered document's chart and posts each step position to its
    // first view. Unregistering returns once the engine no longer serves the document.
    virtual bool RegisterChartDoc(NxFlowchartDocument* /*document*/) { return false; }
    virtual bool UnregisterChartDoc(NxFlowchartDocument* /*document*/) { return false; }
    // Set while a document's command talks to the engine, so that the thread's strategy-status
    // poll stays quiet.
    virtual void SetChartCommandFlag(int /*on*/) {}
    // Off also ends auto-stepping of an open auto-stepping chart.
    virtual bool SetChartStepping(int /*chartId*/, int /*on*/, int /*connection*/) { return false; }
    virtual bool StepOver(int /*chartId*/, int /*connection*/) { return false; }
    virtual bool StepInto(int /*chartId*/, int /*connection*/) { return false; }
    virtual bool StepOut(int /*chartId*/, int /*connection*/) { return false; }
    // The chart no longer steps inside subroutine calls.
    virtual bool LeaveSubroutineStepping(int /*chartId*/, int /*connection*/) { return false; }
    // The chart's own position text (suspended: the suspended form).
    virtual bool ReadCurrentBlock(const NxLumenString& /*name*/, NxLumenString& /*position*/,
                                  int /*suspended*/, int /*connection*/) {
        return false;
    }
    // The number of nested subroutine calls the chart stands in.
    virtual bool ReadCallDepth(const NxLumenString& /*name*/, int* /*depth*/, int /*connection*/) {
        return false;
    }
    // The position text of a call level (1: the first subroutine called).
    virtual bool ReadCurrentBlockAtLevel(int /*level*/, const NxLumenString& /*name*/,
                                         NxLumenString& /*position*/, int /*connection*/) {
        return false;
    }
    virtual bool ReadTimeSince(int /*chartId*/, float* /*seconds*/, int /*connection*/) { return false; }
    // Breakpoint slots of the control engine: a block breakpoint of a chart (kind 1) or of an
    // open included subroutine (kind 2), and freeing a slot.
    virtual bool SetBlockBreakpoint(int /*kind*/, int /*flowchartId*/, int /*blockId*/, int /*extra*/,
                                    int /*slot*/, int /*connection*/) {
        return false;
    }
    virtual bool ClearBreakpointSlot(int /*slot*/, int /*connection*/) { return false; }
    // The controller's text for an argument of the call the chart stepped into (the target's
    // name with its kind sign, as DecodePointerTargetText reads it).
    virtual bool ReadSubroutineParameter(int /*chartId*/, int /*argument*/, NxLumenString& /*text*/,
                                         int /*flag*/) {
        return false;
    }
    // The name of the object that the chart's running call of a subroutine passes for the
    // parameter at the position (0 the first); empty when it passes none. False when the engine
    // does not answer.
    virtual bool ReadParameterObjectName(const NxLumenString& /*chartName*/, int /*position*/,
                                         NxLumenString& /*name*/, int /*connection*/) {
        return false;
    }
};

// The process-wide flag that the firmware of the engine Debug mode was entered with is A7.2a
// or later; the debugger engine and the live views choose their command forms by it.
void SetEngineAtLeastA72a(int atLeast);
int IsEngineAtLeastA72a();
