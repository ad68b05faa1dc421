// The block instructions dialog and its Debug pane, as the chart hooks open them.

#include "charts/NxInstructionBlock.h"
#include "platform/docview/NxView.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxInstructionPane.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"

namespace {

// One modal instructions dialog at a time.
bool g_bInstructionsDialogOpen = false;

} // namespace

void QtChartUiHooks::ForgetOpenInstructionsDialog() {
    g_bInstructionsDialogOpen = false;
}

int QtChartUiHooks::EditBlockInstructions(NxView* view, NxInstructionBlock& block, int mode, int argument) {
    if (g_bInstructionsDialogOpen)
        return 2;
    auto* owner = dynamic_cast<QWidget*>(view);
    // In Debug use the dialog's arrow marks the debugger's line, and only in the block it stands in.
    if (mode == NxDlgDetails::debugMode)
        argument = NxDlgDetails::DebuggerLineIndex(block);
    NxDlgDetails dialog(owner ? owner : NxDialogOwner(), block, mode, argument);
    g_bInstructionsDialogOpen = true;
    // Modal to the main window only: the Find and Replace windows (top-level windows of their
    // own) stay usable while it runs.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.AnnounceOpening();
    const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
    g_bInstructionsDialogOpen = false;
    return result;
}

NxBlockEditor* QtChartUiHooks::OpenBlockInstructionTab(NxFrame* frame, NxInstructionBlock& block, int mode) {
    auto* window = dynamic_cast<CMDITabbedWnd*>(frame);
    if (!window)
        return nullptr;
    auto* pane = new NxInstructionPane(*window, block, mode);
    pane->Open();
    return pane;
}
