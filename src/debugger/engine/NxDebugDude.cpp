/*
 * Keeps the communication log in step with the logging switch, gives back the engine lock and
 * reads decimal replies. UpdateLog moves m_hLog toward m_bLogEnabled. The queries go through
 * Transact, whose low 16 bits are the status.
 */
#include "debugger/engine/NxDebugDude.h"

#include "core/NxAppCore.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

std::atomic<int32_t> g_bDebuggerQuit{0};
std::atomic<int32_t> g_bDebuggerPolling{0};
std::atomic<int32_t> g_bPollingHeldByLock{0};

namespace {
constexpr const char* kLogSource = "Zel Control";
}

NxDebugDude::NxDebugDude() : m_pClock(&NxClock::System()), m_ConnectionHelper(this) {
    // The flag is process-wide, so a hold left by an earlier object is dropped here.
    g_bPollingHeldByLock = 0;
    ComputePollTiming();
}

NxDebugDude::~NxDebugDude() {
    // The thread ends first, since its idle pass could still use or reopen the log.
    EndThread();
    TlHandle log = m_hLog.exchange(0);
    if (log)
        m_Tapline.TlCloseLog(&log, kLogSource);
}

void NxDebugDude::UpdateLog() {
    if (m_bLogEnabled && !m_hLog) {
        TlHandle log = 0;
        // A failed open withdraws the request, so later passes do not retry it.
        if (m_Tapline.TlOpenLog(&log, kLogSource))
            m_hLog = log;
        else
            m_bLogEnabled = 0;
    } else if (!m_bLogEnabled && m_hLog) {
        // The exchange leaves 0 behind, so two callers cannot close the same handle.
        TlHandle log = m_hLog.exchange(0);
        m_Tapline.TlCloseLog(&log, kLogSource);
    }
}

QString NxDebugDude::GetLogFilePath() const {
    return m_Tapline.LogFilePath(kLogSource);
}

bool NxDebugDude::IsLogging() const {
    return m_bLogEnabled && m_hLog && m_Tapline.TlIsLogging(m_hLog);
}

bool NxDebugDude::ReleaseEngineLock(int connection) {
    NxLumenString reply;
    const int16_t status = static_cast<int16_t>(Transact("ReleaseLC", reply, 10, connection));
    int32_t held = 1;
    // Runs even when ReleaseLC failed; a flag already 0 leaves polling as it was.
    if (connection != 1 && g_bPollingHeldByLock.compare_exchange_strong(held, 0))
        g_bDebuggerPolling = 1;
    return status == 0;
}

bool NxDebugDude::ReadSyncData(int number, int* state, int connection) {
    return QueryNumber(NxFormat("%d SYNC.DATA .", number), state, connection);
}

bool NxDebugDude::QueryNumber(const NxLumenString& text, int* value, int connection) {
    if (!value)
        return false;
    *value = 0;
    NxLumenString reply;
    if (static_cast<int16_t>(Transact(text, reply, 1025, connection)) != 0)
        return false;
    int32_t number = 0;
    // A successful exchange without a number still answers true, with *value 0.
    if (NxScan(reply.c_str(), "%d", &number) == 1)
        *value = number;
    return true;
}
