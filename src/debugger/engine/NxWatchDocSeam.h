#pragma once
// What the debugger engine shares with a watch document that registered with it
// (NxDebugDude::RegisterWatchDoc): the read the document's view asks for, handed over as a copy,
// and the window the answer is posted to (WM_DEBUG_WATCH_VALUES). The watch document (user
// interface) derives from it, and its view fills it.
//
// Threads: the view's thread publishes a request, its window and its flags; the engine thread
// takes a copy of the request and posts the answer to the window. One lock guards both sides, so
// the view may rename, sort and delete its rows while the engine reads, and the engine touches
// nothing of the view itself. A view keeps its window published until its document has
// unregistered (NxDebugDude::UnregisterWatchDoc returns only when the engine no longer serves the
// document).

#include "core/NxLumenString.h"
#include "strategy/watch/NxWatchItem.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

class QObject;

// One row to read: the view's copy of its name, read kind and element.
struct NxWatchScanRequest {
    // The item's name without sigil.
    NxLumenString name;
    NxWatchReadKind kind = NxWatchReadKind::kNone;
    // The element a table row shows.
    int32_t tableIndex = 0;
};

class NxWatchDocSeam {
public:
    virtual ~NxWatchDocSeam() = default;

    // ---- Published by the view's thread ----
    // The row whose value is wanted next, replacing the one published before.
    void PublishScanRequest(const NxWatchScanRequest& request) { Set(&NxWatchDocSeam::m_request, {request}); }
    // No row is wanted.
    void WithdrawScanRequest() { Set(&NxWatchDocSeam::m_request, {}); }
    bool HasScanRequest() const { return Get(&NxWatchDocSeam::m_request).has_value(); }
    // The window that receives the answers; null while the document has none.
    void SetAnswerWindow(QObject* window) { Set(&NxWatchDocSeam::m_pWindow, window); }
    // While the frame around the view is minimized nothing is read.
    void SetParentIconic(bool iconic) { Set(&NxWatchDocSeam::m_bParentIconic, iconic); }

    // Ready: set while the view wants the value of its request; the engine clears it when it
    // takes the request, the view sets it again when it has shown the value.
    bool IsScanReady() const { return Get(&NxWatchDocSeam::m_bReady); }
    void SetScanReady(bool ready) { Set(&NxWatchDocSeam::m_bReady, ready); }
    bool IsRegistered() const { return Get(&NxWatchDocSeam::m_bRegistered); }
    // The display-format word: 1 hexadecimal integers, 2 hexadecimal strings, 4 binary integers.
    uint32_t DisplayFormat() const { return Get(&NxWatchDocSeam::m_nDisplayFormat); }
    void SetDisplayFormat(uint32_t format) { Set(&NxWatchDocSeam::m_nDisplayFormat, format); }

    // ---- Used by the engine's thread ----
    // A copy of the request when it is ready, a window takes the answer and the frame is not
    // minimized; the ready flag is cleared with it, so one value is in flight per window.
    std::optional<NxWatchScanRequest> TakeScanRequest();
    QObject* AnswerWindow() const { return Get(&NxWatchDocSeam::m_pWindow); }
    // Registering sets the ready and registered flags, unregistering clears both.
    void SetRegistered(bool registered);

private:
    // Every field is read and written under the lock.
    template <class Field> Field Get(Field NxWatchDocSeam::*field) const {
        std::lock_guard lock(m_mutex);
        return this->*field;
    }
    template <class Field> void Set(Field NxWatchDocSeam::*field, Field value) {
        std::lock_guard lock(m_mutex);
        this->*field = std::move(value);
    }

    mutable std::mutex m_mutex;
    std::optional<NxWatchScanRequest> m_request;
    QObject* m_pWindow = nullptr;
    bool m_bReady = false;
    bool m_bParentIconic = false;
    bool m_bRegistered = false;
    uint32_t m_nDisplayFormat = 0;
};
