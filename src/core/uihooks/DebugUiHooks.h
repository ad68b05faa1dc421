#pragma once
// The debugging windows the model opens: download and engine dialogs, watch windows,
// breakpoints, and the inspection windows of PID loops, event/reactions and charts.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

class DebugUiHooks {
public:
    virtual ~DebugUiHooks() = default;
};
