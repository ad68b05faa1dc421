#pragma once
// What the debugger engine asks of the view of a chart or subroutine document while it polls
// the chart's step position. The flowchart view (user interface) implements it beside NxView;
// the engine finds it on the document's first view.
//
// Threads: the engine reads the view from its own thread. The view keeps its window until its
// document has unregistered from the engine (NxDebugDude::UnregisterChartDoc returns only
// when the engine no longer serves the document).

#include <QObject>

#include <atomic>
#include <cstdint>

class NxFlowchartViewSeam {
public:
    virtual ~NxFlowchartViewSeam() = default;

    // The view's window, which receives WM_DEBUG_CHART_STATUS; null once it no longer exists.
    virtual QObject* GetWindow() = 0;
    // Whether the whole block lies in the visible part of the view; centres the view on it.
    virtual int IsBlockVisible(int /*blockId*/) { return 1; }
    virtual void CenterOnBlock(int /*blockId*/) {}
    // Centres the view on the flowchart's first block (id 0), when it has one.
    virtual void CenterOnFirstBlock() {}
    // Abandons the connection line the connect tool is drawing, freeing the exit it claimed.
    virtual void CancelConnection() {}
    // Ends an in-place text edit keeping what was typed: a new text joins the flowchart, an
    // existing one is written back.
    virtual void EndTextEdit() {}

    // Status wanted: set when the document registers and again when the view has handled a
    // WM_DEBUG_CHART_STATUS; the poll clears it when it posts, so at most one status waits.
    std::atomic<int32_t> m_bStatusWanted{0};
};
