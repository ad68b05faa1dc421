#pragma once
// The Debug pane: the block instructions list (form 205, the list alone) as a tab of the chart or
// subroutine window while the debugger is stopped inside an action or condition block. The
// document holds it as its open block editor: SetLine marks the debugger's line, Close removes
// the tab and destroys the pane. It is no script editor.

#include "ui/blocks/NxDlgDetails.h"

class NxBlockEditorHost;

class NxInstructionPane : public NxDlgDetails {
public:
    // A child of the window, not yet a tab.
    NxInstructionPane(NxBlockEditorHost& frame, const NxInstructionBlock& block, int mode);
    ~NxInstructionPane() override;

    // Adds the pane as the window's tab and fills it.
    void Open();

    // ---- NxBlockEditor (the dialog's SetLine and IsScript) ----
    void Close() override;

private:
    NxBlockEditorHost* m_pFrame;
    bool m_bClosed = false;
};
