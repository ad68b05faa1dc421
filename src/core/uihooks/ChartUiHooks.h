#pragma once
// The chart, block and subroutine windows the model opens: block and instruction editors, the
// in-place text editor, script editors, default properties, chart and subroutine dialogs.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

class ChartUiHooks {
public:
    virtual ~ChartUiHooks() = default;
};
