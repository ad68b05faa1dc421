#pragma once
// The debugging windows the model opens: download and engine dialogs, watch windows,
// breakpoints, and the inspection windows of PID loops, event/reactions and charts.
// See UiHooks. Each operation is added by the work that first needs it, as a virtual function
// with a do-nothing default (answering "cancelled" where it returns a choice) and an enumerator
// of its own; an implementation lists the operations it provides (NxHookArea).

#include "core/NxLumenString.h"
#include "core/uihooks/NxDownloadProgressSeam.h"
#include "core/uihooks/NxHookArea.h"
#include "core/uihooks/NxInspectionWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class NxEventReaction;
class NxLumenItem;
class NxPidLoop;
class QObject;
class QString;

// What the download warning sets side by side: the strategy about to be downloaded and the
// one in the control engine.
struct NxDownloadWarning {
    NxLumenString m_strEngineName; // kept, not shown
    NxLumenString m_strDownloadName;
    NxLumenString m_strDownloadTime;
    NxLumenString m_strDownloadChecksum;
    NxLumenString m_strEngineStrategyName;
    NxLumenString m_strEngineStrategyTime;
    NxLumenString m_strEngineStrategyChecksum;
    int32_t m_nUnused = 0;
    // The strategy is saved into permanent storage after the download.
    int32_t m_bPermanentStorage = 0;
};

// The operations of DebugUiHooks, in the order of the class (see NxHookArea).
enum class DebugUiOperation {
    EditEngineDefinition,
    ShowEngineInspectWindow,
    ShowEngineMessages,
    CreateDownloadProgress,
    RunDownloadWarning,
    RunDebugPrompt,
    StartMessageViewer,
    OpenPidView,
    OpenPidView2,
    OpenEventReactionView,
    CloseInspectionWindows,
    RaiseWindowByTitle,
    CloseWindowByTitle,
    GetOpenWatchViewWindows,
    HasMainWindow,
    GetStatusPaneText,
    InvalidateStatusBar,
    OpenChartStatus,
    OpenChartInspect,
    RunAddWatchDialog,
    RunBreakpointDialog,
    Count
};

class DebugUiHooks : public NxHookArea<DebugUiOperation> {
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

    // ---- Download windows ----

    // The download progress window of a full download (fullDownload 1) or of online changes
    // (0). Layout flags: 0x1 the strategy row, 0x2 archive creation, 0x4 archive download,
    // 0x8 permanent storage, 0x10 the pending strategy with its Switch buttons. The file names
    // are kept, not shown. Null when there is no window (batch runs).
    virtual std::unique_ptr<NxDownloadProgressSeam>
    CreateDownloadProgress(int /*layoutFlags*/, int /*fullDownload*/,
                           const std::vector<NxLumenString>& /*fileNames*/) {
        return nullptr;
    }
    // "Download Warning": 1 go on with the download, 2 abandon it.
    virtual int RunDownloadWarning(const NxDownloadWarning& /*warning*/) { return 2; }

    // The question before the strategy is started (start 1) or stopped (0) while the
    // "Debugger Prompt For Start or Stop" setting is on: 1 go on, 2 do not. The window turns
    // the setting off itself when its box is checked, whatever the answer.
    virtual int RunDebugPrompt(int /*start*/) { return 2; }

    // ---- The communication log ----

    // Starts a window that shows the log file as it grows, checking it every intervalMs.
    virtual void StartMessageViewer(const QString& /*logFile*/, int /*intervalMs*/) {}

    // ---- Inspection windows ----
    // Each is modeless and owns itself; null when none was opened.

    // The one-page PID loop view (NxDlgViewPID) of a loop of the older units.
    virtual NxInspectionWindow* OpenPidView(NxPidLoop& /*loop*/) { return nullptr; }
    // The tabbed PID loop view (NxDlgViewPID2) of a loop of the newer units.
    virtual NxInspectionWindow* OpenPidView2(NxPidLoop& /*loop*/) { return nullptr; }
    // "View Event/Reaction" (NxDlgViewEventReaction).
    virtual NxInspectionWindow* OpenEventReactionView(NxEventReaction& /*item*/) { return nullptr; }
    // Closes every live inspection window, registered with the engine or paused: Debug mode
    // has ended and none of them has an engine to read from or write to.
    virtual void CloseInspectionWindows() {}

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

    // ---- Windows of the workspace tree in Debug mode ----

    // The modeless chart status window (NxDlgChartStatus), owned by the main window; true when
    // one was opened.
    virtual bool OpenChartStatus() { return false; }
    // The modeless chart inspection window (NxDlgChartInspect) of the chart with that name; it
    // closes itself when the chart cannot be found. True when one was opened.
    virtual bool OpenChartInspect(const NxLumenString& /*chartName*/) { return false; }
    // "Add Watch Entry" (NxDlgAddWatch), modal, for the item: into the watch window of that name
    // (empty: the dialog lets the user choose) at the position (-1: the end). The default
    // answers Cancel (2).
    virtual int RunAddWatchDialog(const NxLumenItem& /*item*/, const NxLumenString& /*watchWindowName*/,
                                  int /*insertPosition*/) {
        return 2;
    }

    // ---- Breakpoints ----

    // "Breakpoints" (NxDlgBreakpoint), modal, over the open strategy's 16 breakpoint slots; its
    // OK brings the slots, the blocks' marks and the control engine in line with the list
    // (ApplyBreakpointList). 1 OK, 2 Cancel (the default).
    virtual int RunBreakpointDialog() { return 2; }
};
