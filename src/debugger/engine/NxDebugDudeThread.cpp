// The engine thread: its start and end, the idle pass that polls the registered windows in
// turn, the registrations and the polls of chart and task status.

#include "debugger/engine/NxDebugDude.h"

#include "charts/NxFlowchartDocument.h"
#include "charts/NxFlowchartViewSeam.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugEvent.h"
#include "debugger/engine/NxInspectDialogSeam.h"
#include "debugger/engine/NxWatchDocSeam.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxStrategyViewSeam.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <system_error>

namespace {

// One minute without use of connection 0, measured in OnIdle.
constexpr uint32_t kHeartbeatAfterMs = 60000;
// The text sent starts with a single backslash, which in Forth opens a comment, so the line
// exercises the connection without asking for any work.
constexpr const char* kHeartbeat = "\\ DEBUGGER HEARTBEAT";

// Status-word bits of a chart.
constexpr uint32_t kChartRunning = 0x01;
constexpr uint32_t kChartSuspended = 0x02;
constexpr uint32_t kChartStepping = 0x04;
constexpr uint32_t kChartAtBlock = 0x10;
// Overrides the bits that would otherwise call for a position: PollChartStatus then posts the
// status without one.
constexpr uint32_t kChartNoPosition = 0x20;

// Lets the calling thread's events be dispatched for a moment.
void PumpEvents() {
    // Without a Qt application there are no events to dispatch, and the sleep below is all that
    // happens. It also keeps the loops that call this from spinning at full speed.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The debugger's side of a flowchart document's first view; null without one.
NxFlowchartViewSeam* ChartView(const NxFlowchartDocument* document) {
    // The cast also gives null for a view of another type, so callers need to test one pointer
    // only.
    return document ? dynamic_cast<NxFlowchartViewSeam*>(document->GetFirstView()) : nullptr;
}

CStrategyDoc* StrategyDoc() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

// Takes no lock itself: the caller must hold m_listMutex, and likewise for Remove.
template <class T> bool Contains(const std::vector<T*>& list, const T* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Drops each entry equal to the object; one that is not in the list changes nothing.
template <class T> void Remove(std::vector<T*>& list, const T* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

} // namespace

// ---- The thread ----

bool NxDebugDude::CreateThread() {
    // A thread stays joinable after its loop has ended, so a new one can start only once EndThread
    // has joined the old one.
    if (m_thread.joinable())
        return false;
    std::mutex startMutex;
    std::condition_variable started;
    bool running = false;
    // Set before the thread exists, since Run stores the real exit code and a later write here
    // would hide it from EndThread.
    m_dwExitCode = kStillActive;
    try {
        // The lambda borrows the locals of this function, so it may touch them only inside the
        // locked block, before Run.
        m_thread = std::thread([&] {
            InitInstance();
            {
                // Notified under the lock: the starter's locals live until it has the lock.
                std::lock_guard lock(startMutex);
                running = true;
                started.notify_one();
            }
            Run();
        });
    } catch (const std::system_error&) {
        m_dwExitCode = 0;
        return false;
    }
    std::unique_lock lock(startMutex);
    // The predicate covers a notification sent before this wait began, as well as spurious
    // wake-ups. On return InitInstance has finished.
    started.wait(lock, [&] { return running; });
    return true;
}

void NxDebugDude::Run() {
    int count = 0;
    while (OnIdle(count++)) {
    }
    // Stored last: EndThread takes any value other than kStillActive as the sign that the clean-up
    // is done.
    m_dwExitCode = static_cast<uint32_t>(ExitInstance());
}

// To be called from another thread, as it waits for the engine thread to finish. A second call
// finds nothing to join and returns.
void NxDebugDude::EndThread() {
    if (!m_thread.joinable())
        return;
    g_bDebuggerQuit = 1;
    // Events go on being dispatched while the thread winds down; joining at once would block them
    // for the whole of that time. After this loop the join has little left to wait for.
    while (m_dwExitCode == kStillActive)
        PumpEvents();
    m_thread.join();
}

// One pass serves at most one chart, one inspect dialog and one watch document, so with three
// charts each gets its turn every third pass. False ends the loop in Run.
bool NxDebugDude::OnIdle(int /*count*/) {
    if (g_bDebuggerQuit) {
        g_bDebuggerPolling = 0;
        return false;
    }
    UpdateLog();
    // Marked before the flag is read: StopPolling either sees this pass or the pass sees the
    // flag off.
    m_bPollPassRunning = 1;
    if (g_bDebuggerPolling && !m_bPaused) {
        PollTaskStatus(1);

        bool noCharts = false;
        // A null result can mean an empty list or polling just switched off; noCharts tells the
        // two apart, so the strategy's status is not asked for in the second case.
        if (NxFlowchartDocument* document =
                BeginServing(m_pChartDocs, m_nChartIndex, m_pServingChartDoc, &noCharts)) {
            PollChartStatus(document, 1);
            EndServing(m_pServingChartDoc);
        } else if (noCharts && !m_bChartCommand) {
            // A document's command has its chart unregistered for a moment: the strategy's
            // status poll waits until it is registered again.
            int status = 0;
            if (ReadStrategyStatus(&status, 1))
                m_dwLastStatusWord = static_cast<uint32_t>(status);
        }

        // A dialog without a window uses up its turn but causes no traffic.
        if (NxInspectDialogSeam* dialog = BeginServing(m_pInspectDialogs, m_nDialogIndex, m_pServingDialog)) {
            if (dialog->GetWindow())
                PollInspectDialog(dialog, 1);
            EndServing(m_pServingDialog);
        }

        if (NxWatchDocSeam* document = BeginServing(m_pWatchDocs, m_nWatchIndex, m_pServingWatchDoc)) {
            PollWatchDoc(document, 1);
            EndServing(m_pServingWatchDoc);
        }

        // Unsigned subtraction stays right when the tick counter wraps: last use at 0xFFFFFF00 and
        // now at 0x100 gives 512 ms. The polls use connection 1, so they do not stand in for this
        // check of connection 0.
        const uint32_t unused = GetClock().GetTickCount() - m_ConnectionHelper.GetLastUseTick(0);
        if (unused > kHeartbeatAfterMs) {
            NxLumenString reply;
            Transact(kHeartbeat, reply, 1025, 0);
        }
    }
    // Cleared before the sleep below, so StopPolling waits for the polls of this pass but not for
    // the pause after it.
    m_bPollPassRunning = 0;
    // (The framework's own idle work has no counterpart here.)
    if (++m_nIdlePasses >= m_nPassesPerSleep) {
        m_nIdlePasses = 0;
        GetClock().Sleep(m_nSleepMs);
        // Done after the sleep, so a changed performance level takes effect from the next group of
        // passes.
        ComputePollTiming();
    }
    return true;
}

// Runs on the engine thread once the loop has ended, when nothing is being served any more; the
// waits inside the Unregister calls therefore return at once.
int NxDebugDude::ExitInstance() {
    CloseConnections();
    {
        std::lock_guard lock(m_listMutex);
        m_pChartDocs.clear();
    }
    for (;;) {
        NxInspectDialogSeam* dialog = nullptr;
        {
            std::lock_guard lock(m_listMutex);
            if (m_pInspectDialogs.empty())
                break;
            // The lock covers just the look at the front entry, because UnregisterInspectDialog
            // takes the mutex itself. That call removes the entry, which is what lets the loop
            // end.
            dialog = m_pInspectDialogs.front();
        }
        UnregisterInspectDialog(dialog);
        if (QObject* window = dialog->GetWindow())
            NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, 0, 0);
    }
    for (;;) {
        NxWatchDocSeam* document = nullptr;
        {
            std::lock_guard lock(m_listMutex);
            if (m_pWatchDocs.empty())
                break;
            document = m_pWatchDocs.front();
        }
        UnregisterWatchDoc(document);
    }
    for (QObject* window : NxGetAppCore()->GetUiHooks().Debug().GetOpenWatchViewWindows())
        NxPostDebugEvent(window, WM_DEBUG_WATCH_VALUES, 0, 0);
    if (m_bLogEnabled && m_hLog) {
        m_bLogEnabled = 0;
        UpdateLog();
    }
    return 0;
}

void NxDebugDude::ComputePollTiming() {
    // Levels outside 0 to 7 are taken as the nearest level.
    const NxAppCore* app = NxGetAppCore();
    // Without an application object level 2 is used, which means a sleep of 40 ms.
    const int level = std::clamp(app ? app->GetDebuggerPerformance() : 2, 0, 7);
    if (level == m_nPerformanceLevel)
        return;
    m_nPerformanceLevel = level;
    // The sleep doubles with each level, from 10 ms at level 0 to 1280 ms at level 7. Levels 0 to
    // 4 (up to 160 ms) run two passes between sleeps, levels 5 to 7 (320 ms and more) just one.
    m_nSleepMs = 10 * static_cast<int>(std::pow(2.0, level));
    m_nPassesPerSleep = m_nSleepMs <= 250 ? 2 : 1;
}

// ---- Serving ----

template <class T>
T* NxDebugDude::BeginServing(std::vector<T*>& list, int32_t& index, T*& serving, bool* empty) {
    // Choosing the element and marking it as served happen under one lock. An Unregister call thus
    // either removes the element before it can be chosen or finds it marked and waits.
    std::lock_guard lock(m_listMutex);
    if (empty)
        *empty = list.empty();
    if (list.empty())
        return nullptr;
    // Handles both the end of a round and a list that has shrunk: with three entries, index 2
    // serves the last one and becomes 3, and the next call starts again at 0.
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        index = 0;
    T* element = list[static_cast<size_t>(index++)];
    // The flags are read again because polling may have been stopped since the pass began. The
    // index has moved on already, so the refused element waits for the next round.
    if (!element || g_bDebuggerQuit || !g_bDebuggerPolling)
        return nullptr;
    serving = element;
    return element;
}

template <class T> void NxDebugDude::EndServing(T*& serving) {
    // Has to follow each successful BeginServing; otherwise an Unregister call for that element
    // would wait forever.
    std::lock_guard lock(m_listMutex);
    serving = nullptr;
}

// The object must be out of its list before this is called, or it could be chosen again. The
// engine thread must not call it for the element it is serving, since it would wait for itself.
template <class T> void NxDebugDude::WaitWhileServing(T* const& serving, const T* object) {
    for (;;) {
        {
            std::lock_guard lock(m_listMutex);
            if (serving != object)
                return;
        }
        // Outside the lock, so that the engine thread can take the mutex in EndServing.
        PumpEvents();
    }
}

// Returns the earlier polling state for the caller to restore. When another thread calls it, the
// pass in progress has ended by the time it returns.
int32_t NxDebugDude::StopPolling() {
    const int32_t polling = g_bDebuggerPolling.exchange(0);
    // The engine thread itself is let through: it would be waiting for a flag that it alone
    // clears.
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        while (m_bPollPassRunning)
            PumpEvents();
    return polling;
}

// ---- Registrations ----

bool NxDebugDude::RegisterChartDoc(NxFlowchartDocument* document) {
    if (!document)
        return false;
    // Set before the document enters the list, so its first turn already polls it.
    if (NxFlowchartViewSeam* view = ChartView(document))
        view->m_bStatusWanted = 1;
    std::lock_guard lock(m_listMutex);
    // A second registration adds no entry, which would give the document two turns in a round.
    if (!Contains(m_pChartDocs, document))
        m_pChartDocs.push_back(document);
    return true;
}

bool NxDebugDude::UnregisterChartDoc(NxFlowchartDocument* document) {
    if (!document)
        return false;
    // Makes PollChartStatus pass over the document if its turn comes before it has left the list.
    if (NxFlowchartViewSeam* view = ChartView(document))
        view->m_bStatusWanted = 0;
    {
        std::lock_guard lock(m_listMutex);
        Remove(m_pChartDocs, document);
    }
    // Waits with the mutex released. Afterwards the engine thread no longer uses the document, so
    // its owner may go on to change or destroy it.
    WaitWhileServing(m_pServingChartDoc, document);
    return true;
}

bool NxDebugDude::RegisterInspectDialog(NxInspectDialogSeam* dialog) {
    if (!dialog)
        return false;
    dialog->m_bWantsValues = 1;
    std::lock_guard lock(m_listMutex);
    if (!Contains(m_pInspectDialogs, dialog))
        m_pInspectDialogs.push_back(dialog);
    return true;
}

bool NxDebugDude::UnregisterInspectDialog(NxInspectDialogSeam* dialog) {
    if (!dialog)
        return false;
    dialog->m_bWantsValues = 0;
    {
        std::lock_guard lock(m_listMutex);
        Remove(m_pInspectDialogs, dialog);
    }
    // The same order as for charts: out of the list first, then wait for a poll in progress.
    WaitWhileServing(m_pServingDialog, dialog);
    return true;
}

bool NxDebugDude::RegisterWatchDoc(NxWatchDocSeam* document) {
    if (!document)
        return false;
    document->SetRegistered(true);
    std::lock_guard lock(m_listMutex);
    if (!Contains(m_pWatchDocs, document))
        m_pWatchDocs.push_back(document);
    return true;
}

bool NxDebugDude::UnregisterWatchDoc(NxWatchDocSeam* document) {
    if (!document)
        return false;
    // Marked as unregistered before it leaves the list; the wait at the end covers a poll that is
    // already under way.
    document->SetRegistered(false);
    {
        std::lock_guard lock(m_listMutex);
        Remove(m_pWatchDocs, document);
    }
    WaitWhileServing(m_pServingWatchDoc, document);
    return true;
}

void NxDebugDude::UnregisterDialogsByKey(int itemId) {
    std::vector<NxInspectDialogSeam*> dialogs;
    {
        // The matches are collected first, because unregistering changes the list being walked and
        // takes this mutex again. Several dialogs may show the same item, and all of them are
        // dropped.
        std::lock_guard lock(m_listMutex);
        for (NxInspectDialogSeam* dialog : m_pInspectDialogs)
            if (dialog && dialog->GetInspectedItemId() == itemId)
                dialogs.push_back(dialog);
    }
    for (NxInspectDialogSeam* dialog : dialogs) {
        UnregisterInspectDialog(dialog);
        if (QObject* window = dialog->GetWindow())
            NxPostDebugEvent(window, WM_DEBUG_INSPECT_VALUES, 0, 0);
    }
}

void NxDebugDude::SetWatchDisplayFormat(int format) {
    // Held for the whole walk, so no document can leave the list halfway. Documents registered
    // later are not reached.
    std::lock_guard lock(m_listMutex);
    for (NxWatchDocSeam* document : m_pWatchDocs)
        if (document)
            document->SetDisplayFormat(static_cast<uint32_t>(format));
}

// ---- Polls ----

bool NxDebugDude::PollChartStatus(NxFlowchartDocument* document, int connection) {
    NxFlowchartViewSeam* view = ChartView(document);
    if (!view)
        return false;
    // True here and in the skips below means that nothing was due; false means that the status
    // could not be obtained or delivered.
    if (!view->GetWindow())
        return true;
    // A minimized chart is polled only while it steps.
    const NxFrame* frame = document->GetFrame();
    if (frame && frame->IsIconic() && !(document->GetChartStatus() & kChartStepping))
        return true;
    // The previous status has not been handled yet.
    if (!view->m_bStatusWanted)
        return true;
    NxLumenString name;
    if (!FindChartName(document->GetId(), name))
        return false;

    uint32_t status = 0;
    if (QueryBinaryNumber(NxFormat("&%s ?BITSTAT .", name.c_str()), &status, connection) != 0)
        return false;
    // Stored before the position is asked for, so the word is kept even if that query fails.
    m_dwLastStatusWord = status;

    std::unique_ptr<NxBlockPositionRecord> position;
    // Status 0x11 asks BLOCK?, and 0x13 asks SUSP.BLOCK? because the suspended bit decides. Status
    // 0x31 asks nothing and posts a null record. If the query fails, m_bStatusWanted is still 1
    // and the next turn tries again.
    if ((status & kChartRunning) && (status & (kChartSuspended | kChartAtBlock)) &&
        !(status & kChartNoPosition)) {
        position = std::make_unique<NxBlockPositionRecord>();
        if (!ReadBlockPosition(name, position->m_strPosition, (status & kChartSuspended) != 0, connection))
            return false;
    }
    // Fetched anew, as the window may have gone or the debugger may be quitting after the
    // exchanges above.
    QObject* window = view->GetWindow();
    if (g_bDebuggerQuit || !window)
        return false;
    // Cleared before posting: if it came afterwards, it could wipe out a new request made by the
    // window on receiving the event. The event takes over the position record.
    view->m_bStatusWanted = 0;
    NxPostDebugEvent(window, WM_DEBUG_CHART_STATUS, std::move(position), status);
    return true;
}

bool NxDebugDude::PollTaskStatus(int connection) {
    CStrategyDoc* strategy = StrategyDoc();
    NxStrategyViewSeam* view = strategy ? strategy->GetFirstView() : nullptr;
    if (!view)
        return false;
    if (!view->m_bTaskStatusWanted)
        return true;
    int status = 0;
    if (!ReadTaskStatus(&status, connection))
        return false;
    if (QObject* window = view->GetWindow(); window && !g_bDebuggerQuit) {
        // Cleared only when there is a window to post to; without one the request stays open for a
        // later pass.
        view->m_bTaskStatusWanted = 0;
        NxPostDebugEvent(window, WM_DEBUG_TASK_STATUS, 0, status);
    }
    return true;
}

bool NxDebugDude::ReadStrategyStatus(int* status, int connection) {
    *status = 0;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(" ?STRATSTAT .", reply, 3500, connection)) != 0)
        return false;
    // A reply without a number leaves the 0 set above and still counts as success.
    NxScan(reply.c_str(), "%d", status);
    return true;
}

// Uses the message of PollTaskStatus with 1 as its first value, where a normal status carries 0.
// It ignores m_bTaskStatusWanted, so an abort is reported even while an earlier status is
// unhandled.
void NxDebugDude::NotifyAbort() {
    CStrategyDoc* strategy = StrategyDoc();
    NxStrategyViewSeam* view = strategy ? strategy->GetFirstView() : nullptr;
    QObject* window = view ? view->GetWindow() : nullptr;
    if (window && !g_bDebuggerQuit)
        NxPostDebugEvent(window, WM_DEBUG_TASK_STATUS, 1, 0);
}

// ---- Helpers shared by the commands and queries ----

bool NxDebugDude::FindChartName(int chartId, NxLumenString& name) const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return false;
    std::unique_ptr<NxLumenItem> chart;
    // Looks among the strategy's charts alone. The caller's name is changed only if an item is
    // found, and the item is released on return.
    app->GetDataDude().FindItemById(chart, chartId, NxTypeMask(0, NxTypeMaskWords::kChart, 0, 0, 0),
                                    NxScopeStrategy, -1);
    if (!chart)
        return false;
    name = chart->GetName();
    return true;
}

// Returns the status itself, with 0 for success, so callers compare it with 0 instead of testing
// it like a bool.
int16_t NxDebugDude::QueryBinaryNumber(const NxLumenString& text, uint32_t* value, int connection) {
    // Zero-filled and one byte longer than the 1025 that may be received, so a zero follows even a
    // full reply.
    char reply[1026] = {};
    int length = 0;
    const auto status = static_cast<int16_t>(TransactBinaryReply(text, reply, 1025, &length, connection));
    // Stays 0 on failure. The reply is decimal text; it is read as signed and then converted, so
    // "-1" becomes 0xFFFFFFFF. The length is clamped to keep the scanned view inside the buffer.
    int32_t number = 0;
    if (status == 0)
        NxScan(std::string_view(reply, static_cast<size_t>(std::clamp(length, 0, 1025))), "%d", &number);
    *value = static_cast<uint32_t>(number);
    return status;
}
