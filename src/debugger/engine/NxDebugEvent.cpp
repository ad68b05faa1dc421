/*
 * Carries debugger messages to a window as Qt events that hold either an owned record or a plain
 * number. Events are posted at once or kept in one shared list; a release posts the kept ones in
 * the order they were held, and a drain removes a window's events of one message from both Qt's
 * queue and the list.
 */
#include "debugger/engine/NxDebugEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// The QPointer becomes null when the window is destroyed, so a release skips the entry and frees
// its event with the list.
struct HeldEvent {
    QPointer<QObject> window;
    std::unique_ptr<NxDebugEvent> event;
};

std::vector<HeldEvent>& HeldEvents() {
    static std::vector<HeldEvent> held;
    return held;
}

} // namespace

NxDebugEvent::NxDebugEvent(int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_pRecord(std::move(record)), m_nLParam(lParam) {}

NxDebugEvent::NxDebugEvent(int message, int64_t wParam, int64_t lParam)
    : QEvent(static_cast<QEvent::Type>(message)), m_nWParam(wParam), m_nLParam(lParam) {}

NxDebugEvent::~NxDebugEvent() = default;

void NxPostDebugEvent(QObject* window, int message, std::unique_ptr<NxDebugRecord> record, int64_t lParam) {
    if (window)
        QCoreApplication::postEvent(window, new NxDebugEvent(message, std::move(record), lParam));
}

void NxPostDebugEvent(QObject* window, int message, int64_t wParam, int64_t lParam) {
    if (window)
        QCoreApplication::postEvent(window, new NxDebugEvent(message, wParam, lParam));
}

void NxDrainDebugEvents(QObject* window, int message) {
    if (!window)
        return;
    QCoreApplication::removePostedEvents(window, message);
    std::erase_if(HeldEvents(), [&](const HeldEvent& held) {
        return held.window == window && held.event->Message() == message;
    });
}

void NxHoldDebugEvent(QObject* window, NxDebugEvent& event) {
    // Qt deletes a posted event after delivery, so a new one is built; a record moves over and
    // leaves the original.
    auto moved = event.Record()
                     ? std::make_unique<NxDebugEvent>(event.Message(), event.TakeRecord(), event.LParam())
                     : std::make_unique<NxDebugEvent>(event.Message(), event.WParam(), event.LParam());
    HeldEvents().push_back({window, std::move(moved)});
}

void NxReleaseDebugEvents() {
    std::vector<HeldEvent> held = std::move(HeldEvents());
    HeldEvents().clear();
    for (HeldEvent& entry : held)
        if (entry.window)
            QCoreApplication::postEvent(entry.window, entry.event.release());
}

size_t NxHeldDebugEventCount() {
    return HeldEvents().size();
}
