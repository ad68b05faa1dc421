#pragma once
// What the debugger engine asks of a watch document that registered with it
// (NxDebugDude::RegisterWatchDoc) and of its first view. The watch document and view (user
// interface) implement them.
//
// Threads: the engine reads the view from its own thread. A view keeps its window until its
// document has unregistered (NxDebugDude::UnregisterWatchDoc returns only when the engine no
// longer serves the document).

#include <QObject>

#include <atomic>
#include <cstdint>

class NxWatchViewSeam {
public:
    virtual ~NxWatchViewSeam() = default;

    // The view's window, which receives WM_DEBUG_WATCH_VALUES; null once it no longer exists.
    virtual QObject* GetWindow() = 0;

    // Scan ready: nonzero while the view wants the value of its current row; the poll clears
    // it when it posts, the view sets it again when it has shown the value.
    std::atomic<int32_t> m_bScanReady{0};
    // Set while the document is registered with the engine.
    std::atomic<int32_t> m_bRegistered{0};
    // The display-format word: 1 hexadecimal integers, 2 hexadecimal strings, 4 binary integers.
    std::atomic<int32_t> m_nDisplayFormat{0};
};

class NxWatchDocSeam {
public:
    virtual ~NxWatchDocSeam() = default;
    // The document's first view, or null while it has none.
    virtual NxWatchViewSeam* GetFirstView() const = 0;
};
