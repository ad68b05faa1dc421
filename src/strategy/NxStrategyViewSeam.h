#pragma once
// What the debugger engine asks of the strategy document's view (the workspace pane) while it
// polls the task status. The strategy view (user interface) implements it.
//
// Threads: the engine reads the view from its own thread; the view keeps its window while the
// strategy is in Debug mode.

#include "core/NxLumenString.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <vector>

class NxStrategyViewSeam {
public:
    virtual ~NxStrategyViewSeam() = default;

    // The view's window, which receives WM_DEBUG_TASK_STATUS; null once it no longer exists.
    virtual QObject* GetWindow() = 0;
    // The entries of the pane's find box, which the settings file keeps.
    virtual std::vector<NxLumenString> GetFindHistory() const { return {}; }
    // Brings the main window's title up to the strategy's name, mode and modified flag: the
    // document calls it when one of them changes, since a change need not repaint the pane.
    virtual void UpdateCaption() {}

    // Task status wanted: set on entering Debug mode and when the view has handled a
    // WM_DEBUG_TASK_STATUS; the task poll clears it when it posts.
    std::atomic<int32_t> m_bTaskStatusWanted{0};
};
