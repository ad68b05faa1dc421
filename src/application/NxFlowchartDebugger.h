#pragma once
// The debugger side of the chart and subroutine documents (NxFlowchartDebugSeam): the debug
// commands against the strategy's debugger engine, the step positions the debugger thread
// posts, the call stack of subroutine documents opened while the user steps into calls, and
// the breakpoint marks. It needs the application's mode, options and tool, the strategy's
// breakpoints and its engine, so it lives here; the one object is installed when the program
// loads. The documents keep their debugging state (NxFlowchartDebugState); this side has none.
//
// By topic: NxFlowchartDebugger.cpp (modes, marks, parameter lookups),
// NxFlowchartDebugCommands.cpp, NxFlowchartDebugPositions.cpp.

#include "charts/NxFlowchartDebugSeam.h"

#include <functional>

class CStrategyDoc;
class NxDebugDudeSeam;

class NxFlowchartDebugger final : public NxFlowchartDebugSeam {
public:
    NxFlowchartDebugger();
    ~NxFlowchartDebugger() override;

    void EnterChartDebugging(CChartDoc& chart) const override;
    void LeaveChartDebugging(CChartDoc& chart) const override;
    void LeaveSubroutineStepping(const NxFlowchartDocument& document) const override;
    void MarkSubroutineBreakpoints(CSubroutineDoc& subroutine, bool set) const override;
    void RunCommand(NxFlowchartDocument& document, Command command) const override;
    void UpdateCommand(NxFlowchartDocument& document, Command command, NxCmdUI& ui) const override;
    void FollowPosition(NxFlowchartDocument& document, const NxLumenString* position,
                        uint32_t status) const override;
    int GetParameterItem(CSubroutineDoc& subroutine, std::unique_ptr<NxLumenItem>& item,
                         int slot) const override;
    int ResolveParameterObject(CSubroutineDoc& subroutine, std::unique_ptr<NxLumenItem>& item,
                               int parameterId) const override;

    // The user-interface thread talks to the engine over connection 0; the thread polls on 1.
    static constexpr int kUiConnection = 0;
    // The open strategy and its debugger engine; null when there is none.
    static CStrategyDoc* Strategy();
    static NxDebugDudeSeam* Engine();
    // Whether the open strategy is debugged with line numbers (steps inside script blocks).
    static bool IsFullDebug();

private:
    // The debug commands in their order: the chart-command flag, the target unregistered and
    // its queued positions dropped, the action, then registered again and polled.
    static void
    RunOnTarget(NxFlowchartDocument& document,
                const std::function<void(NxFlowchartDocument& target, NxDebugDudeSeam& engine)>& action);
    static void Pause(NxFlowchartDocument& document);
    // A step over, into or out of the current block: the stop by a breakpoint is over and a step
    // record is awaited.
    static void Step(NxFlowchartDocument& document,
                     bool (NxDebugDudeSeam::*step)(int chartId, int connection));
    static void AutoStep(NxFlowchartDocument& document);
};
