// The script editor's part of the chart hooks: the modeless editors, the
// debugger's script tab and the modal editor of find and replace.

#include "charts/NxFlowchartWndSeam.h"
#include "charts/NxScriptBlock.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/CMDITabbedWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"

int QtChartUiHooks::RaiseScriptEditor(int blockId, int ownerId, int line) {
    NxDlgEditScript* editor = NxScriptEditorList::Find(blockId, ownerId);
    if (!editor)
        return 0;
    editor->GoToLine(line);
    editor->raise();
    editor->activateWindow();
    return 1;
}

void QtChartUiHooks::OpenScriptEditor(NxFlowchartWndSeam* parent, const NxScriptBlock& block, int mode,
                                      int line) {
    auto* owner = dynamic_cast<QWidget*>(parent);
    auto* editor =
        new NxDlgEditScript(owner ? owner : NxDialogOwner(), std::make_unique<NxScriptBlock>(block), mode,
                            line, NxDlgEditScript::useEdit);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->AnnounceOpening();
    editor->show();
}

void QtChartUiHooks::CloseScriptEditors(int blockId, int ownerId) {
    NxScriptEditorList::CloseFor(blockId, ownerId);
}

NxBlockEditor* QtChartUiHooks::OpenDebugScriptTab(NxFrame* frame, const NxScriptBlock& block, int mode) {
    auto* tabbed = dynamic_cast<CMDITabbedWnd*>(frame);
    if (!tabbed)
        return nullptr;
    auto* editor = new NxDlgEditScript(nullptr, std::make_unique<NxScriptBlock>(block), mode, /*startLine=*/0,
                                       NxDlgEditScript::useEmbedded);
    tabbed->AddBlockEditorTab(editor);
    return editor;
}

int QtChartUiHooks::EditScriptModal(NxScriptBlock& block, int mode, int line, int column) {
    NxDlgEditScript editor(NxDialogOwner(), block, mode, /*startLine=*/0);
    editor.SetStartPosition(line, column);
    // Modal to the main window only: the Find and Replace window stays usable while it runs.
    editor.setWindowModality(Qt::WindowModal);
    editor.AnnounceOpening();
    return editor.exec() == QDialog::Accepted ? 1 : 0;
}
