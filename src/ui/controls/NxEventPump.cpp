/*
 * Counts nested busy scopes in one static state and, while the count is above zero, holds back
 * debugger messages and deferred actions. The first Busy scope installs an application-wide event
 * filter that hands debugger messages to the event list instead of their receiver. The last scope
 * to end removes the filter, releases those messages and then posts RunDeferred to the event loop.
 */
#include "ui/controls/NxEventPump.h"

#include "debugger/engine/NxDebugEvent.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

// Holds the debugger's messages that reach any window while busy.
class DebugEventHolder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const int type = event->type();
        if (type < WM_DEBUG_CHART_STATUS || type > WM_DEBUG_WATCH_VALUES)
            return false;
        // Another class of event may use the same type numbers, so the cast decides and a mismatch
        // is delivered as usual.
        auto* message = dynamic_cast<NxDebugEvent*>(event);
        if (!message)
            return false;
        NxHoldDebugEvent(watched, *message);
        return true;
    }
};

struct Deferred {
    QPointer<QObject> context;
    std::function<void()> action;
};

struct PumpState {
    int busy = 0;
    std::vector<Deferred> deferred;
    DebugEventHolder* holder = nullptr;
};

PumpState& State() {
    static PumpState state;
    return state;
}

// Runs the deferred actions in order, from the event loop; an operation that started before
// the call arrived keeps them waiting until it ended.
void RunDeferred() {
    if (State().busy != 0)
        return;
    // Taken out of the state first, because an action may start a new operation and push further
    // entries while this loop runs.
    std::vector<Deferred> deferred = std::move(State().deferred);
    State().deferred.clear();
    for (Deferred& entry : deferred)
        if (entry.context)
            entry.action();
}

} // namespace

NxEventPump::Busy::Busy() {
    PumpState& state = State();
    if (state.busy++ == 0 && QCoreApplication::instance()) {
        state.holder = new DebugEventHolder;
        QCoreApplication::instance()->installEventFilter(state.holder);
    }
}

NxEventPump::Busy::~Busy() {
    PumpState& state = State();
    if (--state.busy != 0)
        return;
    delete state.holder; // removes the filter
    state.holder = nullptr;
    // The filter is gone by now, so the released messages are not caught by it again.
    NxReleaseDebugEvents();
    if (!state.deferred.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), RunDeferred, Qt::QueuedConnection);
}

bool NxEventPump::IsBusy() {
    return State().busy != 0;
}

void NxEventPump::Pump() {
    const Busy busy;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool NxEventPump::DeferWhileBusy(QObject* context, std::function<void()> action) {
    if (!IsBusy())
        return false;
    State().deferred.push_back({context, std::move(action)});
    return true;
}
