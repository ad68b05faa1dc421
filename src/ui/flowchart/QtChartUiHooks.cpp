#include "ui/flowchart/QtChartUiHooks.h"

#include "platform/docview/NxView.h"
#include "ui/flowchart/QtTextWin.h"

std::unique_ptr<NxTextWin> QtChartUiHooks::CreateTextEditor(NxView* view, const NxRect& rect, int controlId) {
    auto* widget = dynamic_cast<QWidget*>(view);
    if (!widget)
        return nullptr;
    // The view owns the window; the chart text holds it through the handle.
    return std::make_unique<QtTextWinHandle>(new QtTextWin(widget, rect, /*background=*/0xFFFFFF, controlId));
}
