#include "ui/flowchart/QtChartUiHooks.h"

#include "platform/docview/NxView.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/NxDlgContinueBlockExit.h"
#include "ui/flowchart/NxDlgNameBlock.h"
#include "ui/flowchart/NxDlgNameFlowchart.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtTextWin.h"

namespace {

QWidget* ParentOf(NxView* view) {
    auto* widget = dynamic_cast<QWidget*>(view);
    return widget ? widget : NxDialogOwner();
}

} // namespace

int QtChartUiHooks::EditBlockName(NxView* view, NxLumenString& name, int justification) {
    NxLumenString edited = name;
    NxDlgNameBlock dialog(&edited, justification, ParentOf(view));
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    name = edited;
    return 1;
}

int QtChartUiHooks::ChooseContinueTarget(NxView* view, int& targetId, int ownerKind, int ownerId) {
    NxDlgContinueBlockExit dialog(ParentOf(view), &targetId, ownerKind, ownerId);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

std::unique_ptr<NxTextWin> QtChartUiHooks::CreateTextEditor(NxView* view, const NxRect& rect, int controlId) {
    auto* widget = dynamic_cast<QWidget*>(view);
    if (!widget)
        return nullptr;
    // The view owns the window; the chart text holds it through the handle.
    return std::make_unique<QtTextWinHandle>(new QtTextWin(widget, rect, /*background=*/0xFFFFFF, controlId));
}

int QtChartUiHooks::EditFlowchartName(int kind, NxLumenString& name, NxLumenString& description) {
    NxDlgNameFlowchart dialog(kind, NxDialogOwner());
    dialog.m_strName = name;
    dialog.m_strDescription = description;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    name = dialog.m_strName;
    description = dialog.m_strDescription;
    return 1;
}

void QtChartUiHooks::PrintFlowchart(NxView* view, int preview) {
    auto* flowchart = dynamic_cast<NxFlowchartView*>(view);
    if (!flowchart)
        return;
    if (preview)
        flowchart->PrintPreviewFlowchart();
    else
        flowchart->PrintFlowchart();
}
