#pragma once
// What the debugger engine asks of the strategy document's view (the workspace pane) while it
// polls the task status. The strategy view (user interface) implements it.
//
// Threads: the engine reads the view from its own thread; the view keeps its window while the
// strategy is in Debug mode.

#include <QObject>

#include <atomic>
#include <cstdint>

class NxStrategyViewSeam {
public:
    virtual ~NxStrategyViewSeam() = default;

    // The view's window, which receives WM_DEBUG_TASK_STATUS; null once it no longer exists.
    virtual QObject* GetWindow() = 0;

    // Task status wanted: set on entering Debug mode and when the view has handled a
    // WM_DEBUG_TASK_STATUS; the task poll clears it when it posts.
    std::atomic<int32_t> m_bTaskStatusWanted{0};
};
