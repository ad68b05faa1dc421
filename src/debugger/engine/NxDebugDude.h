#pragma once
// The debugger engine of a strategy in Debug mode. So far it holds what every exchange with
// the control engine needs: the process-wide flags, the communication log, the three command
// transactions and the connection object with its records and states. The worker thread, its
// idle loop, the registrations and the command vocabulary build on them.
//
// Threads: the user-interface thread, a download worker and the engine thread may call the
// transactions at the same time. Each connection handle serializes its own exchanges (in the
// communication library); the flags are atomic; only one thread at a time shows the
// communication error box (m_bErrorBoxShown is taken by compare-and-swap), and a box raised
// on a worker blocks only that worker.

#include "core/Linkwire.h"
#include "core/NxLumenString.h"
#include "database/NxVintraController.h"
#include "debugger/link/Tapline.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class NxClock;

// Set to ask the engine thread to end.
extern std::atomic<int32_t> g_bDebuggerQuit;
// Polling allowed; commands that change the engine's program and open error boxes clear it.
extern std::atomic<int32_t> g_bDebuggerPolling;
// Polling was switched off by AcquireEngineLock and goes on again at ReleaseEngineLock.
extern std::atomic<int32_t> g_bPollingHeldByLock;

// The statuses a caller expects of a command: a status in the list comes back without a box.
using NxStatusList = std::vector<int16_t>;

class NxDebugDude {
public:
    // The connection object: four connection records, the connection mode and state, and the
    // choice between the two controllers of a redundant pair.
    class ControllerConnectionHelper {
    public:
        enum State : int32_t {
            connected = 0,
            openedForDownload = 1,
            downloadFinished = 2,
            picked = 3,
            closed = 4
        };
        enum Mode : int32_t { singleEngine = 0, backgroundDownload = 1, redundantPair = 2 };

        explicit ControllerConnectionHelper(NxDebugDude* owner);
        ControllerConnectionHelper(const ControllerConnectionHelper&) = delete;
        ControllerConnectionHelper& operator=(const ControllerConnectionHelper&) = delete;
        virtual ~ControllerConnectionHelper();

        // Runs request 0 (reconnect) to 4 (close all); 1 when the state changed.
        int Request(int kind);
        // The record that serves the connection number, or null; selecting connection 0 in
        // most states stamps the last-use tick.
        NxVintraController* SelectRecord(int connection);
        // The handle of the record that serves the connection number; 0 when none does.
        LwHandle GetHandle(int connection);
        // Copies the engine into the four records, then reads its redundancy status.
        void SetController(const NxVintraController& engine);
        void SetMode(int mode) { m_nMode = mode; }
        int GetMode() const { return m_nMode; }
        void SetRedundancyStart(int start) { m_nRedundancyStart = start; }
        int GetRedundancyStart() const { return m_nRedundancyStart; }
        // The tick of the last selection for connection 0; 0 for any other number.
        uint32_t GetLastUseTick(int connection) const;
        // True when the record of connection 0 (m_Primary) or 1 (m_Background) has a handle.
        int IsOpen(int connection) const;
        NxLumenString GetEngineName() const;

        int OpenRecord(NxVintraController* record, uint32_t openFlags);
        int CloseRecord(NxVintraController* record);
        void CloseAll();

        int GetState() const { return m_nState; }
        int GetActiveController() const { return m_nActiveController; }
        int GetSelectedController() const { return m_nSelectedController; }
        int GetPickedController() const { return m_nPickedController; }
        int IsMaintenancePending() const { return m_bMaintenancePending; }
        const NxVintraController& Primary() const { return m_Primary; }
        const NxVintraController& Secondary() const { return m_Secondary; }
        const NxVintraController& Background() const { return m_Background; }
        const NxVintraController& DownloadLink() const { return m_DownloadLink; }

    private:
        int Reconnect();
        // The record of a controller of the pair (2: m_Secondary, else m_Primary) and its flags.
        NxVintraController* ControllerRecord(int controller) {
            return controller == 2 ? &m_Secondary : &m_Primary;
        }
        static uint32_t ControllerFlags(int controller) {
            return controller == 2 ? kLwOpenSecondController : 0;
        }
        NxVintraController* SelectRecordLocked(int connection);

        NxDebugDude* m_pOwner;
        NxVintraController m_Primary;
        NxVintraController m_Secondary;
        NxVintraController m_Background;
        NxVintraController m_DownloadLink;
        std::atomic<int32_t> m_nActiveController{1};
        std::atomic<int32_t> m_nSelectedController{1};
        std::atomic<int32_t> m_nPickedController{0};
        std::atomic<int32_t> m_bMaintenancePending{0};
        std::atomic<int32_t> m_nMode{singleEngine};
        std::atomic<int32_t> m_nRedundancyStart{1};
        std::atomic<uint32_t> m_dwLastUseTick{0};
        uint8_t m_RedundancyStatus[kLwRedundancyStatusSize] = {};
        std::atomic<int32_t> m_nState{closed};
        // Guards the records' handles while a thread selects a record and reads its handle;
        // never held across a library call or a message box.
        mutable std::mutex m_recordMutex;
    };

    NxDebugDude();
    NxDebugDude(const NxDebugDude&) = delete;
    NxDebugDude& operator=(const NxDebugDude&) = delete;
    virtual ~NxDebugDude();

    // ---- Command transactions ----
    // The status is in the low 16 bits of the result.

    // Sends a command text, receives the reply text (emptied on failure).
    int32_t Transact(const NxLumenString& command, NxLumenString& reply, int capacity, int connection,
                     const NxStatusList* filter = nullptr);
    // Sends a command text, receives counted bytes into destination (capacity bytes, zeroed on
    // failure); *length is the reply's length (0 or what the library reported on failure).
    int32_t TransactBinaryReply(const NxLumenString& command, void* destination, int capacity, int* length,
                                int connection, const NxStatusList* filter = nullptr);
    // Sends counted bytes, receives counted bytes as TransactBinaryReply does.
    int32_t TransactBinary(const void* data, int dataLength, void* destination, int capacity, int* length,
                           int connection);
    // Clears the engine's powerup state; on failure shows the library's error box.
    bool PowerupClear(int connection);
    // The status of the last transaction on connection 0 or 1; 0 for any other number.
    int16_t GetLastStatus(int connection) const;
    // Each byte as two lower-case hexadecimal digits and a blank.
    static void HexDump(const void* bytes, NxLumenString& text, int length);
    // The bytes, each outside 0x20 to 0x7E replaced by '.'.
    static void PrintableCopy(const void* bytes, NxLumenString& text, int length);
    // Tells the strategy that the user aborted: it leaves Debug mode. The engine thread posts
    // WM_DEBUG_TASK_STATUS (1, 0) to the strategy view.
    virtual void NotifyAbort() {}

    // ---- Connections ----
    // Each answers 1 when its request changed the connection state, 0 when it did not.

    // Copies the engine into the connection records, stores the mode and reconnects; *connected
    // becomes 1. A connection object that is not closed is left as it is (0).
    int ConnectController(const NxVintraController* engine, int mode, int* connected);
    int OpenConnections();
    // Sends "ReleaseLC" first when releaseFirst is nonzero.
    int FinishConnections(int releaseFirst);
    // Opens the background record; 0 also when that open failed (the state is picked all the
    // same), so that Debug mode is not entered without a polling connection.
    int PickConnection();
    int CloseConnections();
    int IsConnectionOpen(int connection) const { return m_ConnectionHelper.IsOpen(connection); }
    int GetPickedController() const { return m_ConnectionHelper.GetPickedController(); }
    ControllerConnectionHelper& GetConnectionHelper() { return m_ConnectionHelper; }

    // ---- Commands the connections send ----

    // "ReleaseLC"; then, off connection 1, switches polling on again when the lock had held it.
    bool ReleaseEngineLock(int connection);
    // "%d SYNC.DATA ." with the number.
    bool ReadSyncData(int number, int* state, int connection);
    // Sends the text and reads the reply as a decimal number (0 on failure).
    bool QueryNumber(const NxLumenString& text, int* value, int connection);

    // ---- The communication log ----

    // Opens the log while logging is wanted and closes it when it is not (the idle pass's log
    // upkeep).
    void UpdateLog();
    Tapline& GetTapline() { return m_Tapline; }

    // ---- Time ----
    // The clock of pauses and ticks: the real one unless a test sets its own.
    NxClock& GetClock() const { return *m_pClock; }
    void SetClock(NxClock& clock) { m_pClock = &clock; }

    std::atomic<int32_t> m_bLogEnabled{0};
    std::atomic<int32_t> m_bQuietProbe{0};
    std::atomic<int32_t> m_bAborted{0};
    std::atomic<int32_t> m_bErrorBoxShown{0};

private:
    enum class Form { text, binaryReply, binary };
    struct Exchange;
    int32_t RunTransaction(const Exchange& exchange);
    int16_t SendOnce(const Exchange& exchange, LwHandle handle, char* reply, int* replyLength);
    bool IsLogging() const;
    // Lets the strategy document switch its charts' breakpoints on again after a powerup.
    void ResendBreakpoints();

    Tapline m_Tapline;
    std::atomic<TlHandle> m_hLog{0};
    std::atomic<int16_t> m_nLastStatus1{0};
    std::atomic<int16_t> m_nLastStatus0{0};
    NxClock* m_pClock;
    ControllerConnectionHelper m_ConnectionHelper;
};
