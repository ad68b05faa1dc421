#pragma once
// The one place the user interface dispatches events from inside a handler, and the guard
// around it. A long operation on the user-interface thread shows a progress window and pumps
// the events between its steps, so that windows repaint and Cancel works. While such a window is
// open (a Busy scope lives), what would start another long operation or delete the window waits
// instead of running inside the operation: commands (DeferWhileBusy) and the debugger's posted
// messages (held by the debugger's event list). When the last operation ends they run, in
// order, from the event loop.
//
// User-interface thread only.

#include <QObject>

#include <functional>

class NxEventPump {
public:
    // While an object lives the user interface is busy with a long operation.
    class Busy {
    public:
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    static bool IsBusy();
    // Dispatches every event waiting, then returns.
    static void Pump();
    // While busy: keeps the action to run once the last operation ended (from the event loop,
    // and only while the context object still exists) and answers true. Otherwise false: the
    // caller runs it now.
    static bool DeferWhileBusy(QObject* context, std::function<void()> action);
};
