#pragma once
// What the debugger engine asks of a watch document that registered with it
// (NxDebugDude::RegisterWatchDoc), of its first view and of the view's rows.
// The watch document, view and rows (user interface) implement them.
//
// Threads: the engine reads the view's current row and ready flag from its own
// thread; the view changes them on its own thread only while the flag is clear
// (in its handler of WM_DEBUG_WATCH_VALUES and when it chooses its next row), so
// the row the engine reads stays put while it reads. The view publishes only rows
// of the kinds the engine reads; a row of another kind is answered with an empty
// record, which the view handles on its own thread. A view keeps its window and
// its published row until its document has unregistered
// (NxDebugDude::UnregisterWatchDoc returns only when the engine no longer serves
// the document).

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <QObject>

#include <atomic>
#include <cstdint>

// One watched item of a watch view.
class NxWatchRowSeam {
public:
    virtual ~NxWatchRowSeam() = default;
    // The item's name without sigil.
    NxLumenString m_strName;
    NxTypeMask m_TypeMask;
    // The element a table row shows; the view steps it, a pointer table read may
    // reset it.
    std::atomic<int32_t> m_nTableIndex{0};
};

class NxWatchViewSeam {
public:
    virtual ~NxWatchViewSeam() = default;

    // The view's window, which receives WM_DEBUG_WATCH_VALUES; null once it no
    // longer exists.
    virtual QObject* GetWindow() = 0;
    // True while the frame around the view is minimized: it is not read then. The
    // view's thread publishes it (m_bParentIconic).
    bool IsParentIconic() const { return m_bParentIconic != 0; }

    bool IsScanReady() const { return m_bScanReady != 0; }
    void SetScanReady(int ready) { m_bScanReady = ready; }

    // Scan ready: nonzero while the view wants the value of its current row; the
    // poll clears it when it reads, the view sets it again when it has shown the
    // value.
    std::atomic<int32_t> m_bScanReady{0};
    // The row whose value is wanted; null when the view has none.
    std::atomic<NxWatchRowSeam*> m_pScanRow{nullptr};
    // Nonzero while the frame around the view is minimized.
    std::atomic<int32_t> m_bParentIconic{0};
    // Set while the document is registered with the engine.
    std::atomic<int32_t> m_bRegistered{0};
    // The display-format word: 1 hexadecimal integers, 2 hexadecimal strings, 4
    // binary integers.
    std::atomic<int32_t> m_nDisplayFormat{0};
};

class NxWatchDocSeam {
public:
    virtual ~NxWatchDocSeam() = default;
    // The document's first view, or null while it has none.
    virtual NxWatchViewSeam* GetFirstView() const = 0;
};
