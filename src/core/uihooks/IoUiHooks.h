#pragma once
// The I/O unit, module and point windows the model opens: unit and point editors, module
// and channel dialogs, detection, and the inspection windows of units and points.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

class IoUiHooks {
public:
    virtual ~IoUiHooks() = default;
};
