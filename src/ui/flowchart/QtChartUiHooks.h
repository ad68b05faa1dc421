#pragma once
// The chart windows' part of the user interface the model opens: the in-place text editor and
// the chart name dialog.

#include "core/uihooks/ChartUiHooks.h"

class QtChartUiHooks : public ChartUiHooks {
public:
    bool Provides(ChartUiOperation operation) const override {
        return IsListed(operation, {ChartUiOperation::CreateTextEditor, ChartUiOperation::EditFlowchartName});
    }

    // A text window over the view (a widget) at the device rectangle, on white.
    std::unique_ptr<NxTextWin> CreateTextEditor(NxView* view, const NxRect& rect, int controlId) override;
    // "Add New Chart" (kind 0) or "Rename Chart" (kind 1), modal over the active window.
    int EditFlowchartName(int kind, NxLumenString& name, NxLumenString& description) override;
};
