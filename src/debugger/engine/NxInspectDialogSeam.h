#pragma once
// What the debugger engine asks of a live inspection dialog that registered with it
// (NxDebugDude::RegisterInspectDialog). The dialog base (user interface) implements it.
//
// Threads: the engine reads the dialog from its own thread. A dialog keeps its window until it
// has unregistered (NxDebugDude::UnregisterInspectDialog returns only when the engine no
// longer serves it).

#include <QObject>

#include <atomic>
#include <cstdint>

class NxInspectDialogSeam {
public:
    virtual ~NxInspectDialogSeam() = default;

    // The dialog's window, which receives WM_DEBUG_INSPECT_VALUES; null once it no longer
    // exists.
    virtual QObject* GetWindow() = 0;
    // The id of the item the dialog shows; -1 when none.
    virtual int GetInspectedItemId() const = 0;

    // Wants values: 1 after construction and after registering; the poll clears it when it
    // posts a record, the dialog sets it again when it has handled the record.
    std::atomic<int32_t> m_bWantsValues{1};
};
