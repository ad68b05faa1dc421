#pragma once
// The debugging windows the model opens: download and engine dialogs, watch windows,
// breakpoints, and the inspection windows of PID loops, event/reactions and charts.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice).

#include "core/NxLumenString.h"

#include <cstdint>
#include <vector>

class NxEventReaction;
class NxPidLoop;
class QObject;

class DebugUiHooks {
public:
    virtual ~DebugUiHooks() = default;

    // ---- Windows of the communication library ----

    // The engine-definition editor: the user edits an engine's name and address; the window
    // writes the accepted values back. Nonzero when accepted, 0 when cancelled.
    virtual int EditEngineDefinition(NxLumenString& /*engineName*/, NxLumenString& /*address*/) { return 0; }
    // The inspection window of the engine behind a connection handle.
    virtual void ShowEngineInspectWindow(uint32_t /*handle*/) {}
    // The message window of the named engine.
    virtual void ShowEngineMessages(uint32_t /*handle*/, const NxLumenString& /*engineName*/) {}

    // ---- Inspection windows ----
    // Each is modeless and owns itself; null when none was opened.

    // The one-page PID loop view (NxDlgViewPID) of a loop of the older units.
    virtual void* OpenPidView(NxPidLoop& /*loop*/) { return nullptr; }
    // The tabbed PID loop view (NxDlgViewPID2) of a loop of the newer units.
    virtual void* OpenPidView2(NxPidLoop& /*loop*/) { return nullptr; }
    // "View Event/Reaction" (NxDlgViewEventReaction).
    virtual void* OpenEventReactionView(NxEventReaction& /*item*/) { return nullptr; }

    // ---- Top-level windows by title ----

    // Brings the top-level window with this title to the top without moving or sizing it;
    // nonzero when one exists.
    virtual int RaiseWindowByTitle(const NxLumenString& /*title*/) { return 0; }
    // Closes the top-level window with this title when one exists.
    virtual void CloseWindowByTitle(const NxLumenString& /*title*/) {}

    // ---- Watch windows ----

    // The windows of the first views of every open watch document. Called on the debugger
    // thread: the answer must not touch the windows themselves.
    virtual std::vector<QObject*> GetOpenWatchViewWindows() { return {}; }

    // ---- The main frame's status bar ----

    // True once the application has its main window.
    virtual bool HasMainWindow() { return false; }
    // The text a pane of the status bar shows now.
    virtual NxLumenString GetStatusPaneText(int /*paneId*/) { return {}; }
    // Has the status bar repaint.
    virtual void InvalidateStatusBar() {}
};
