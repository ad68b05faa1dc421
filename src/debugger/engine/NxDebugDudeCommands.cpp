// The commands that change what the control engine runs: the strategy, its charts (tasks),
// stepping and breakpoints, the engine's lock, permanent storage, and the set-up of I/O and
// variables after a download.

#include "debugger/engine/NxDebugDude.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <cstring>

namespace {

// Wait before each status query in ConfigureIoAndVariables, so that the loop neither floods the
// engine with requests nor keeps the processor busy.
constexpr int kConfigureIoPauseMs = 250;
constexpr int kInitPortsPauseMs = 500;
// A floor, not a fixed value: SendEepromCommand keeps the current reply limit when that is already
// longer.
constexpr int kEepromReplyTimeout = 2000;
constexpr int kRunStrategyCaption = 3145;
constexpr int kEepromStored = 245;
constexpr int kEepromCleared = 246;
// The progress window with a status line and a Cancel button.
constexpr int kProgressStatusAndCancel = 4;

NxAppDatabase* App() {
    return NxGetAppDatabase();
}

// Whether the strategy's I/O unit of that name is enabled; a unit the strategy does not hold
// counts as enabled.
int IsIoUnitEnabled(const NxLumenString& name) {
    if (!App())
        return 1;
    std::unique_ptr<NxLumenItem> item;
    App()->GetDataDude().FindItemByName(
        item, name, NxTypeMask(0, 0, NxTypeMaskWords::kAllUnitsLow, 0, NxTypeMaskWords::kAllUnitsHigh),
        NxScopeStrategy, -1);
    return 1; // PENDING-IO: the unit's enabled flag
}

// False as well when there is no application database, so the step commands then send nothing.
bool IsChartDocumentOpen(int chartId) {
    return App() && App()->FindChartDoc(chartId) != nullptr;
}

// The name of an I/O unit as the commands send it.
NxLumenString UnitWord(const NxLumenString& name, int nameAsGiven) {
    // "Mixer" becomes "%Mixer", unless the caller says the text must go out unchanged.
    return nameAsGiven ? name : NxLumenString("%" + name);
}

} // namespace

// For commands whose answer doesn't matter: the reply is read and dropped, and only a zero in the
// low 16 bits of Transact's result counts as success. The capacity is handed on as the room for
// that reply.
bool NxDebugDude::Send(const NxLumenString& command, int capacity, int connection) {
    NxLumenString reply;
    return static_cast<int16_t>(Transact(command, reply, capacity, connection)) == 0;
}

// ---- Charts given by name ----

bool NxDebugDude::StartChart(const NxLumenString& name, int connection) {
    return Send(NxFormat("&%s START.T DROP", name.c_str()), 1024, connection);
}

bool NxDebugDude::StopChart(const NxLumenString& name, int connection) {
    return Send(NxFormat("&%s STOP.T ", name.c_str()), 1024, connection);
}

bool NxDebugDude::SuspendChart(const NxLumenString& name, int connection) {
    return Send(NxFormat("&%s SUSP.T DROP ", name.c_str()), 1024, connection);
}

bool NxDebugDude::ContinueChart(const NxLumenString& name, int connection) {
    return Send(NxFormat("&%s CONT.T DROP ", name.c_str()), 1024, connection);
}

bool NxDebugDude::RestartChart(const NxLumenString& name, int connection) {
    // DUP leaves a second copy of the chart reference on the engine's stack, because STOP.T uses
    // up the first and START.T needs one after the delay. Stop, wait and start travel as one line,
    // so no other command from here can fall between them.
    return Send(NxFormat(" &%s DUP STOP.T 1 DELAY START.T DROP", name.c_str()), 1025, connection);
}

// Two exchanges, the second sent only if the first succeeds. For chart "Main" and task 2 they are
// "&Main ' T2 SETTASK" and "&Main DUP STEPOFF STEP". A false result can therefore mean that the
// task was already set but the step did not follow.
bool NxDebugDude::SetChartTask(const NxLumenString& name, int task, int connection) {
    return Send(NxFormat("&%s ' T%ld SETTASK", name.c_str(), task), 1025, connection) &&
           Send(NxFormat("&%s DUP STEPOFF STEP", name.c_str()), 1025, connection);
}

// ---- Charts given by id ----

bool NxDebugDude::StepInto(int chartId, int connection) {
    // Stepping needs an open chart document and a known name. When either is missing nothing is
    // sent and the result is still true, so true does not prove that the engine took a step.
    // StepOver and StepOut keep the same rule.
    NxLumenString name;
    if (!IsChartDocumentOpen(chartId) || !FindChartName(chartId, name))
        return true;
    return Send(NxFormat("&%s STEP.IN", name.c_str()), 1024, connection);
}

bool NxDebugDude::StepOver(int chartId, int connection) {
    NxLumenString name;
    if (!IsChartDocumentOpen(chartId) || !FindChartName(chartId, name))
        return true;
    return Send(NxFormat("&%s STEP.OVER", name.c_str()), 1024, connection);
}

bool NxDebugDude::StepOut(int chartId, int connection) {
    NxLumenString name;
    if (!IsChartDocumentOpen(chartId) || !FindChartName(chartId, name))
        return true;
    return Send(NxFormat("&%s STEP.OUT", name.c_str()), 1024, connection);
}

// Unlike StepInto, this works without an open document; an unknown chart id alone makes it a
// successful no-op.
bool NxDebugDude::LeaveSubroutineStepping(int chartId, int connection) {
    NxLumenString name;
    if (!FindChartName(chartId, name))
        return true;
    return Send(NxFormat("&%s DUP LSTEPOFF LSTEP", name.c_str()), 1024, connection);
}

// Switching on is a single word. Switching off also sends a STEP, after STEPOFF, and first deals
// with auto-stepping if the open chart document reports it.
bool NxDebugDude::SetChartStepping(int chartId, int on, int connection) {
    NxLumenString name;
    if (!FindChartName(chartId, name))
        return true;
    const char* chart = name.c_str();
    if (on)
        return Send(NxFormat("&%s STEPON", chart), 25, connection);
    NxLumenString command;
    auto* document = App() ? dynamic_cast<CChartDoc*>(App()->FindChartDoc(chartId)) : nullptr;
    // The trailing space in this piece matters, since the next one is appended directly. With
    // auto-step on, chart "Main" gets "&Main DUP STEPOFF LSTEP &Main STEPOFF &Main STEP";
    // otherwise only the last two commands.
    if (document && document->GetAutoStep())
        command = NxFormat("&%s DUP STEPOFF LSTEP ", chart);
    command += NxFormat("&%s STEPOFF &%s STEP", chart, chart);
    return Send(command, 25, connection);
}

bool NxDebugDude::AutoStepChart(int chartId, int connection) {
    NxLumenString name;
    // The short circuit makes an unknown chart a success without any traffic, as in the other
    // commands that take a chart id.
    return !FindChartName(chartId, name) ||
           Send(NxFormat("&%s DUP LSTEPOFF LSTEP", name.c_str()), 1025, connection);
}

bool NxDebugDude::SetAutoStepOn(int chartId, int connection) {
    NxLumenString name;
    return !FindChartName(chartId, name) || Send(NxFormat("&%s LSTEPON", name.c_str()), 1025, connection);
}

bool NxDebugDude::BlitzAutoStep(int chartId, int connection) {
    NxLumenString name;
    return !FindChartName(chartId, name) ||
           Send(NxFormat("&%s DUP Blitz LSTEP", name.c_str()), 1025, connection);
}

bool NxDebugDude::SetChartBreakpointsEnabled(int chartId, int on, int connection) {
    NxLumenString name;
    return !FindChartName(chartId, name) ||
           Send(NxFormat(on ? "&%s BREAKON" : "&%s BREAKOFF", name.c_str()), 4, connection);
}

bool NxDebugDude::CopyLocalPointer(int chartId, int connection) {
    NxLumenString name;
    return !FindChartName(chartId, name) ||
           Send(NxFormat("&%s CopyLocalPtr", name.c_str()), 1025, connection);
}

// ---- Stepping and breakpoints of the whole strategy ----

bool NxDebugDude::StopAllStepping(int connection) {
    // All the "off" words come before the step words, the same order SetChartStepping uses for a
    // single chart.
    return Send("LSTEPOFF.ALL STEPOFF.ALL LSTEP.ALL STEP.ALL", 75, connection);
}

bool NxDebugDude::ClearBreakpointSlot(int slot, int connection) {
    return Send(NxFormat("0 0 %d BP!", slot), 4, connection);
}

bool NxDebugDude::ClearAllBreakpoints(int connection) {
    return Send("CLEAR.BREAKS ", 4, connection);
}

// Builds one of two command forms by kind. Kind 1 names the block by flowchart and block id; kind
// 2 needs an open subroutine document that the current strategy also includes. An unmet condition
// leaves the command empty and gives false.
bool NxDebugDude::SetBlockBreakpoint(int kind, int flowchartId, int blockId, int extra, int slot,
                                     int connection) {
    NxLumenString command;
    if (kind == 1) {
        command = NxFormat("%d ' %ld_%ld %d BP!", slot, flowchartId, blockId, extra);
    } else if (kind == 2 && App()) {
        auto* subroutine = dynamic_cast<CSubroutineDoc*>(App()->FindSubroutineDoc(flowchartId));
        NxStrategyDocumentSeam* strategy = App()->GetStrategyDoc();
        if (subroutine && strategy && strategy->FindIncludedSubroutine(subroutine->GetPathName())) {
            const NxLumenString name = subroutine->GetEngineName();
            // The top bit is set in the last number of the subroutine form and stays clear of the
            // caller's lower bits. It is printed as signed: extra 5 becomes 0x80000005, sent as
            // -2147483643. The cast through uint32_t keeps the OR free of signed arithmetic.
            command = NxFormat("%d &%s L.LOOKUP &%s.%d %d BP!", slot, name.c_str(), name.c_str(), blockId,
                               static_cast<int32_t>(static_cast<uint32_t>(extra) | 0x80000000u));
        }
    }
    // Without a form there is nothing to send: an empty line would only draw the engine's error.
    if (command.empty())
        return false;
    return Send(command, 1025, connection);
}

// ---- The strategy ----

bool NxDebugDude::StopStrategy(int connection) {
    return Send("_END", 5, connection);
}

// On success polling stays stopped, as the strategy it would ask about is gone. On failure the
// state StopPolling returned is put back, so polling that was already off is not switched on by
// accident. ForgetRunFile works the same way.
bool NxDebugDude::ClearEngineMemory(int connection) {
    const int32_t polling = StopPolling();
    if (Send("EMPTY ", 4, connection))
        return true;
    g_bDebuggerPolling = polling;
    return false;
}

bool NxDebugDude::ForgetRunFile(int connection) {
    const int32_t polling = StopPolling();
    if (Send("NEW $$$.RUN FORGET $$$.RUN ", 4, connection))
        return true;
    g_bDebuggerPolling = polling;
    return false;
}

bool NxDebugDude::MakeCheck(int connection) {
    return Send("MAKECHECK", 1025, connection);
}

bool NxDebugDude::SetAutorun(int on, int connection) {
    // Any nonzero argument is sent as 1.
    return Send(NxFormat("%d I!AUTORUN", on ? 1 : 0), 4, connection);
}

// True means only that the exchange worked; the engine's own verdict is in errorCode, so callers
// must look at both. errorCode may be null. It is zeroed first and stays 0 if the connection is
// missing, the exchange fails or the reply holds no number.
bool NxDebugDude::SwapDictionary(int run, int* errorCode) {
    if (errorCode)
        *errorCode = 0;
    if (!m_ConnectionHelper.GetHandle(0))
        return false;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(NxFormat("%d DICT.SWAP .", run ? 1 : 0), reply, 1025, 0)) != 0)
        return false;
    reply.Trim();
    int32_t code = 0;
    NxScan(reply.c_str(), "%d", &code);
    if (errorCode)
        *errorCode = code;
    return true;
}

bool NxDebugDude::ClearLocalPointer(int connection) {
    return Send("ClearLocalPtr", 1025, connection);
}

// done and value must not be null. True with *done at 0 means the engine doesn't know the word,
// and *value is then left untouched. *value is meaningful only when *done is 1.
bool NxDebugDude::BurnStrategy(int* done, int* value, int connection) {
    g_bDebuggerPolling = 0;
    m_bQuietProbe = 1;
    NxLumenString reply;
    const auto status = static_cast<int16_t>(Transact("BurnIt .", reply, 1025, connection));
    // The flag covers just this one exchange, so it is cleared before the status is examined and
    // before any return.
    m_bQuietProbe = 0;
    g_bDebuggerPolling = 1;
    if (status != 0) {
        *done = 0;
        // An engine without the word has nothing to store: no error.
        return status == LwStatus::unknownWord;
    }
    *done = 1;
    reply.Trim();
    int32_t answer = 0;
    NxScan(reply.c_str(), "%d", &answer);
    *value = answer;
    return true;
}

// ---- The engine's lock ----

bool NxDebugDude::AcquireEngineLock(int seconds, int connection) {
    // A negative wait is refused before polling is touched, so there is nothing to undo.
    if (seconds < 0)
        return false;
    int32_t polling = 1;
    // The atomic exchange succeeds only if polling was on, and g_bPollingHeldByLock then records
    // that the lock turned it off. Polling that was already off for another reason is not claimed.
    // Connection 1 leaves polling alone.
    if (connection != 1 && g_bDebuggerPolling.compare_exchange_strong(polling, 0))
        g_bPollingHeldByLock = 1;
    NxLumenString reply;
    const auto status =
        static_cast<int16_t>(Transact(NxFormat("%d.0 AcquireLC .", seconds), reply, 1025, connection));
    int32_t granted = 0;
    // Three things must hold: a clean exchange, a readable number, and that number being 1. On
    // this path polling stays off while the lock is held.
    if (status == 0 && NxScan(reply.c_str(), "%d", &granted) == 1 && granted == 1)
        return true;
    int32_t held = 1;
    // The lock was not granted, so polling resumes, but only if the held flag was set; clearing it
    // in the same atomic step lets just one caller do so.
    if (connection != 1 && g_bPollingHeldByLock.compare_exchange_strong(held, 0))
        g_bDebuggerPolling = 1;
    return false;
}

// ---- I/O units ----

bool NxDebugDude::SendEepromCommand(const NxLumenString& command, int connection) {
    int limit = 0;
    if (!GetReplyTimeout(&limit, 0))
        return false;
    // With a limit of 500 the command runs under 2000 and 500 is restored afterwards; with 5000
    // the limit stays as it is and no restore is needed.
    const int used = std::max(kEepromReplyTimeout, limit);
    SetReplyTimeout(used, 0);
    // The result is kept rather than returned at once, so the old limit comes back after a failed
    // command too.
    const bool sent = Send(command, 1025, connection);
    if (limit < used)
        SetReplyTimeout(limit, 0);
    return sent;
}

bool NxDebugDude::ClearIoUnitEeprom(const NxLumenString& unitName, int nameAsGiven, int connection) {
    const int enabled = IsIoUnitEnabled(unitName);
    const bool cleared =
        SendEepromCommand(NxFormat("%s ClearIOEE", UnitWord(unitName, nameAsGiven).c_str()), connection);
    // Sent whether or not the clearing worked, and its own result does not affect the return
    // value. The message box appears only after a successful clear.
    SetIoUnitEnabled(unitName, enabled, /*configurePortsFirst=*/0, nameAsGiven, connection);
    if (cleared)
        NxMessageBox(kEepromCleared, MB_OK | MB_ICONINFORMATION);
    return cleared;
}

bool NxDebugDude::WriteIoUnitEeprom(const NxLumenString& unitName, int nameAsGiven, int connection) {
    const bool stored =
        SendEepromCommand(NxFormat("%s WriteEE", UnitWord(unitName, nameAsGiven).c_str()), connection);
    if (stored)
        NxMessageBox(kEepromStored, MB_OK | MB_ICONINFORMATION);
    return stored;
}

// isParameter sends the name as given, otherwise "%" is put in front. Port configuration happens
// only when enabling a unit by plain name; if it fails, the unit is not enabled.
bool NxDebugDude::SetIoUnitEnabled(const NxLumenString& unitName, int enable, int configurePortsFirst,
                                   int isParameter, int connection) {
    const char* name = unitName.c_str();
    if (isParameter)
        return Send(NxFormat(enable ? "%s ENABLE" : "%s DISABLE", name), 1025, connection);
    if (!enable)
        return Send(NxFormat("%%%s DISABLE", name), 1025, connection);
    if (configurePortsFirst && !Send("CONFIG_PORTS", 1025, connection))
        return false;
    return Send(NxFormat("%%%s ENABLE", name), 1025, connection);
}

// ---- Running the strategy ----

bool NxDebugDude::RunStrategy(int setToDefaults, int connection) {
    g_bDebuggerPolling = 0;
    if (setToDefaults && !Send("SetToDefaults", 10, connection))
        return false;
    // _END goes first so that _RUN starts from a stopped strategy; a failure of either skips the
    // I/O configuration.
    if (!Send("_END", 10, connection) || !Send("_RUN", 10, connection))
        return false;
    if (ConfigureIoAndVariables(connection) != 0)
        return false;
    g_bDebuggerPolling = 1;
    return true;
}

// Watches the engine's _INIT_IO task until bit 0 of its status word clears, showing progress
// meanwhile. A word of 5 means another round, 4 ends the loop. Returns 0 on success, otherwise the
// status of the failed exchange.
int16_t NxDebugDude::ConfigureIoAndVariables(int connection) {
    std::unique_ptr<ProgressWindow> progress = NxGetAppCore()->GetProgressService().Open(
        NxStrings::Get(kRunStrategyCaption), kProgressStatusAndCancel);
    int16_t status = 0;
    bool stopped = false;
    uint32_t word = 0;
    do {
        GetClock().Sleep(kConfigureIoPauseMs);
        status = QueryBinaryNumber("&_INIT_IO ?BITSTAT .", &word, connection);
        if (status != 0)
            break;
        // Cancel asks the task to stop once only; the loop then goes on until the engine reports
        // that the task has ended. The progress window may be null, hence the check.
        if (progress && progress->IsCancelled() && (word & 0x01) && !stopped) {
            char ignored[1026] = {};
            int length = 0;
            status = static_cast<int16_t>(
                TransactBinaryReply("&_INIT_IO STOP.T", ignored, 1025, &length, connection));
            stopped = true;
        }
        char reply[1026] = {};
        int length = 0;
        status = static_cast<int16_t>(
            TransactBinaryReply("*_HSV_INIT_IO PRINT$", reply, 1025, &length, connection));
        if (status != 0)
            break;
        // The length is bounded by the buffer, so the copy stays inside it even if the reply has
        // no terminator.
        NxLumenString text(reply, strnlen(reply, sizeof reply - 1));
        // A leading % marks an I/O unit name: "%Mixer" is shown as "Configuring I/O unit: Mixer".
        // Other text is shown unchanged.
        if (!text.empty() && text.front() == '%') {
            text.Replace("%", "");
            text = "Configuring I/O unit: " + text;
        }
        if (progress) {
            progress->SetStatusText(text);
            // This thread is busy in the loop, so without pumping the window could neither repaint
            // nor notice a click on Cancel.
            progress->PumpMessages();
        }
    } while (word & 0x01);
    // After a cancel the whole strategy is ended too, and the result is the status of this _END. A
    // cancelled run that ends cleanly therefore returns 0, which RunStrategy takes as success.
    if (stopped) {
        char ignored[1026] = {};
        int length = 0;
        status = static_cast<int16_t>(TransactBinaryReply("_END", ignored, 1025, &length, connection));
    }
    return status;
}

bool NxDebugDude::InitPorts(int connection) {
    uint32_t feature = 0;
    // Only whether the read succeeds matters here; the word itself is not used. Failing at this
    // point leaves polling and the link option untouched.
    if (!ReadFeatureWord(&feature, connection))
        return false;
    g_bDebuggerPolling = 0;
    GetClock().Sleep(kInitPortsPauseMs);
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    link.LwSetOption(handle, kLwOptionPortSetup, /*on=*/1);
    // _InitPorts2 is opened and closed in two sends, and must exist before _InitPorts, whose
    // definition refers to it. The first failure skips the remaining sends but not the clean-up
    // below.
    const bool sent = Send(": _InitPorts2 ", 1025, connection) && Send(" ; ", 1025, connection) &&
                      Send(": _InitPorts UNLOCK _InitPorts2 RELOCK ; ", 1025, connection);
    // Runs whatever the sends returned, so the option does not outlive this call; a failure to
    // switch it off also makes the result false.
    const int16_t switched = link.LwSetOption(handle, kLwOptionPortSetup, /*on=*/0);
    g_bDebuggerPolling = 1;
    return sent && switched == 0;
}

// ---- The communication library's windows ----

void NxDebugDude::ShowEngineMessages() {
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const NxLumenString name = m_ConnectionHelper.GetEngineName();
    // This handle is opened here by engine name, separate from the one the connection helper
    // holds, so this method must close it. A failed open shows the error and returns with nothing
    // to close.
    LwHandle handle = 0;
    const int16_t status = link.LwOpenByName(&handle, name.c_str());
    if (status != 0) {
        FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
        return;
    }
    link.LwShowMessages(handle, name.c_str());
    link.LwClose(&handle);
}

void NxDebugDude::ShowInspectWindow() {
    // The title is the key by which an open window is found, including the two spaces after the
    // colon. CloseInspectWindow builds the same text, so both must change together.
    const NxLumenString title = "Inspect Controller:  " + m_ConnectionHelper.GetEngineName();
    // An inspect window already open for this engine is brought forward instead of opening a
    // second one.
    if (NxGetAppCore()->GetUiHooks().Debug().RaiseWindowByTitle(title))
        return;
    NxGetAppCore()->GetLinkwire().LwShowInspectWindow(m_ConnectionHelper.GetHandle(0), 0, 1, 0, 0);
}

void NxDebugDude::CloseInspectWindow() {
    NxGetAppCore()->GetUiHooks().Debug().CloseWindowByTitle("Inspect Controller:  " +
                                                            m_ConnectionHelper.GetEngineName());
}
