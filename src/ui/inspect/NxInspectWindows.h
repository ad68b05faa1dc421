#pragma once
// Opening the live inspection windows: each exists only in Debug mode (while the strategy has
// its debugger engine); it shows itself and owns itself from then on.

#include "ui/inspect/NxDlgCommunctionVariableInspect.h"
#include "ui/inspect/NxDlgPointerInspection.h"
#include "ui/inspect/NxDlgTableInspect.h"
#include "ui/inspect/NxDlgVariableInspect.h"
#include "ui/inspect/NxLiveInspectDialog.h"

// A new window of class Window on the item, shown; null outside Debug mode.
template <class Window, class Item> NxInspectionWindow* OpenLiveWindow(Item& item) {
    if (!NxLiveInspectDialog::IsDebugging())
        return nullptr;
    auto* window = new Window(item);
    window->show();
    return window;
}
