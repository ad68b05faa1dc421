#pragma once
// An open block editor of a chart or subroutine frame: the block instruction tab
// (ChartUiHooks::OpenBlockInstructionTab) or the debugger's script tab
// (ChartUiHooks::OpenDebugScriptTab). The frame owns the window; the document holds this handle
// while the editor is open (NxFlowchartDocument::GetBlockEditor) and drops it once the editor is
// closed.

class NxBlockEditor {
public:
    virtual ~NxBlockEditor() = default;

    // The instruction tab selects the 1-based instruction line (if not selected already); the
    // script tab marks it as the debugger's current line.
    virtual void SetLine(int line) = 0;
    // Destroys the editor's window; the handle is not used after this.
    virtual void Close() = 0;
    // Whether the editor is a script editor (not an instruction list).
    virtual bool IsScript() const = 0;
};
