#pragma once
// What the chart and subroutine documents ask of the debugger while the strategy is in Debug
// mode: the commands talk to the strategy's debugger engine, the step positions read the
// engine and the strategy's breakpoints, and the breakpoint marks come from the strategy, all
// of which lies above the documents. The application installs the one implementation when the
// program loads; without one nothing is debugged (commands do nothing and stay disabled).

#include <cstdint>
#include <memory>

class CChartDoc;
class CSubroutineDoc;
struct NxCmdUI;
class NxFlowchartDocument;
class NxLumenItem;
class NxLumenString;

class NxFlowchartDebugSeam {
public:
    // The debug commands of a flowchart window.
    enum class Command { pause, stepOver, stepInto, stepOut, autoStep, breakpointTool };

    virtual ~NxFlowchartDebugSeam() = default;

    // The chart has just entered Debug mode: its breakpoint marks go on its blocks and the
    // engine polls it.
    virtual void EnterChartDebugging(CChartDoc& chart) const = 0;
    // The chart is about to leave Debug mode: its marks come off and the engine stops polling it.
    virtual void LeaveChartDebugging(CChartDoc& chart) const = 0;
    // The engine no longer steps the document's running chart inside subroutine calls.
    virtual void LeaveSubroutineStepping(const NxFlowchartDocument& document) const = 0;
    // Sets (or clears) the marks of the breakpoints of the subroutine's included entry.
    virtual void MarkSubroutineBreakpoints(CSubroutineDoc& subroutine, bool set) const = 0;

    // A debug command of the document (the breakpoint tool has only its enabling).
    virtual void RunCommand(NxFlowchartDocument& document, Command command) const = 0;
    virtual void UpdateCommand(NxFlowchartDocument& document, Command command, NxCmdUI& ui) const = 0;
    // One step position of the debugger thread: the position text (null: none) and the status.
    virtual void FollowPosition(NxFlowchartDocument& document, const NxLumenString* position,
                                uint32_t status) const = 0;

    // CSubroutineDoc::GetParameterItem and CSubroutineDoc::ResolveParameterObject.
    virtual int GetParameterItem(CSubroutineDoc& subroutine, std::unique_ptr<NxLumenItem>& item,
                                 int slot) const = 0;
    virtual int ResolveParameterObject(CSubroutineDoc& subroutine, std::unique_ptr<NxLumenItem>& item,
                                       int parameterId) const = 0;

    // The installed implementation; null when none is.
    static const NxFlowchartDebugSeam* Get();
    static void Install(const NxFlowchartDebugSeam* seam);
};
