#pragma once
// The strategy-level windows the model opens: the workspace pane, option sheets, PID loop and
// event/reaction dialogs, reports and the strategy's own dialogs.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

class StrategyUiHooks {
public:
    virtual ~StrategyUiHooks() = default;
};
