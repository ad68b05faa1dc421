/*
 * Runs the instructions dialog as a tab of the frame: Open adds the tab and then fills it, Close
 * takes it out and schedules its deletion.
 */
#include "ui/blocks/NxInstructionPane.h"

#include "charts/NxFlowchartDocument.h"
#include "ui/frame/NxBlockEditorHost.h"

NxInstructionPane::NxInstructionPane(NxBlockEditorHost& frame, const NxInstructionBlock& block, int mode)
    : NxDlgDetails(&frame.EditorParent(), block, mode, /*currentLine=*/0, /*pane=*/true), m_pFrame(&frame) {
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

NxInstructionPane::~NxInstructionPane() {
    // A pane that goes with its window is no longer the document's editor.
    if (NxFlowchartDocument* document = Document())
        if (document->GetBlockEditor() == this)
            document->SetBlockEditor(nullptr);
}

void NxInstructionPane::Open() {
    m_pFrame->AddBlockEditorTab(this);
    InitDialog();
}

void NxInstructionPane::Close() {
    if (m_bClosed)
        return;
    m_bClosed = true;
    m_pFrame->RemoveTab(this);
    hide();
    // Deletion waits for the event loop, so the object outlives this call; m_bClosed turns
    // repeated calls into no-ops.
    deleteLater();
}
