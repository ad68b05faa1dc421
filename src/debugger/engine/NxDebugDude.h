#pragma once
// The debugger engine of a strategy in Debug mode: the worker thread that keeps the windows of
// the debugger supplied with live values, the command vocabulary of the control engine, the
// process-wide flags, the communication log, the three command transactions and the
// connection object with its records and states. Topic files: NxDebugDudeThread.cpp (thread,
// idle loop, registrations, chart and task polls), NxDebugDudePolls.cpp (inspection and watch
// polls), NxDebugDudeCommands.cpp (what changes the engine's
// program), NxDebugDudeQueries.cpp (status queries), NxDebugDudeTransact.cpp,
// NxDebugDudeConnections.cpp.
//
// Threads: the user-interface thread, a download worker and the engine thread may call the
// transactions at the same time. Each connection handle serializes its own exchanges (in the
// communication library); the flags are atomic; only one thread at a time shows the
// communication error box (m_bErrorBoxShown is taken by compare-and-swap), and a box raised
// on a worker blocks only that worker. The three lists of registered windows and the pointers
// to the element being served are guarded by one mutex; an unregistering caller keeps its
// thread's events flowing and returns only when the engine no longer serves its object, so
// the object can be destroyed afterwards.

#include "core/Linkwire.h"
#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "database/NxVintraController.h"
#include "debugger/engine/NxIoUnitRecords.h"
#include "debugger/engine/NxLiveValueRecords.h"
#include "debugger/link/Tapline.h"
#include "strategy/NxBreakpointRecord.h"
#include "strategy/NxDebugDudeSeam.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class NxClock;
class NxDownloadProgressSeam;
class NxDebugRecord;
class NxFlowchartDocument;
class NxInspectDialogSeam;
class NxLumenItem;
class NxWatchDocSeam;
class QObject;

// Set to ask the engine thread to end.
extern std::atomic<int32_t> g_bDebuggerQuit;
// Polling allowed; commands that change the engine's program and open error boxes clear it.
extern std::atomic<int32_t> g_bDebuggerPolling;
// Polling was switched off by AcquireEngineLock and goes on again at ReleaseEngineLock.
extern std::atomic<int32_t> g_bPollingHeldByLock;

// The statuses a caller expects of a command: a status in the list comes back without a box.
using NxStatusList = std::vector<int16_t>;

class NxDebugDude : public NxDebugDudeSeam {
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
    // Ends the engine thread first when it still runs (see EndThread).
    ~NxDebugDude() override;

    // ---- The engine thread ----

    // The exit code of a thread that still runs.
    static constexpr uint32_t kStillActive = 259;

    // Begins the engine thread and returns once it runs (InitInstance has returned); false
    // when no thread could be begun.
    bool CreateThread();
    // kStillActive while the thread runs; then the code ExitInstance returned (0 before).
    uint32_t GetExitCode() const { return m_dwExitCode; }
    // Sets g_bDebuggerQuit and waits for the thread to end, keeping the calling thread's events
    // flowing. A class that overrides the idle pass ends the thread in its own destructor.
    void EndThread();

    // The thread's start: nothing to do (true).
    virtual bool InitInstance() { return true; }
    // One idle pass: quit check, log upkeep, the polls, the heartbeat and the pause after a
    // group of passes. False once the thread is to end.
    virtual bool OnIdle(int count);
    // The thread's end: closes the connections, tells the remaining dialogs and every open
    // watch view that no more values follow, closes the log; answers the exit code (0).
    virtual int ExitInstance();

    // ---- Registered windows ----
    // Registering an object that is registered already changes nothing. Unregistering returns
    // only when the engine no longer serves the object, dispatching the calling thread's events
    // meanwhile; the caller then drains its queue of the message (NxDrainDebugEvents).

    bool RegisterChartDoc(NxFlowchartDocument* document) override;
    bool UnregisterChartDoc(NxFlowchartDocument* document) override;
    bool RegisterInspectDialog(NxInspectDialogSeam* dialog);
    bool UnregisterInspectDialog(NxInspectDialogSeam* dialog);
    bool RegisterWatchDoc(NxWatchDocSeam* document);
    bool UnregisterWatchDoc(NxWatchDocSeam* document);
    // Unregisters every dialog that shows the item and tells each whose window exists that no
    // more values follow (WM_DEBUG_INSPECT_VALUES (0, 0)).
    void UnregisterDialogsByKey(int itemId);
    // Stores the display-format word in the first view of every registered watch document.
    virtual void SetWatchDisplayFormat(int format);

    // ---- Polls (connection 1 from the idle pass) ----

    // Reads a registered chart's status word and block position and posts them to its view.
    bool PollChartStatus(NxFlowchartDocument* document, int connection);
    // Reads the task status and posts it to the strategy view while the view wants one.
    bool PollTaskStatus(int connection);
    // " ?STRATSTAT .": the strategy's status (0 on failure).
    bool ReadStrategyStatus(int* status, int connection);
    // Reads the values a registered inspection dialog or watch view shows and posts them.
    bool PollInspectDialog(NxInspectDialogSeam* dialog, int connection);
    bool PollWatchDoc(NxWatchDocSeam* document, int connection);
    // Applies the application's debugger performance level N (0 to 7) when it changed: a pause
    // of 10 x 2^N ms after every 2 passes up to 250 ms, after every pass above.
    void ComputePollTiming();
    // The status word read last (the strategy's, or a chart's).
    uint32_t GetLastStatusWord() const override { return m_dwLastStatusWord; }
    // The redundancy state the last task-status read stored; -1 until one was read.
    int GetRedundancyState() const override { return m_nRedundancyState; }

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
    // Tells the strategy that the user aborted, so that it leaves Debug mode: posts
    // WM_DEBUG_TASK_STATUS (1, 0) to the strategy view while the engine runs.
    virtual void NotifyAbort();
    // How many failures the calling thread's transactions showed in their error box and the user
    // answered Ignore since the last call; the count starts again at 0. A sequence of steps (a
    // download) goes on after a step whose failure the user ignored, and stops after any other.
    static int TakeIgnoredFailures();

    // ---- Connections ----
    // Each answers 1 when its request changed the connection state, 0 when it did not.

    // Copies the engine into the connection records, stores the mode and reconnects; *connected
    // becomes 1. A connection object that is not closed is left as it is (0).
    int ConnectController(const NxVintraController* engine, int mode, int* connected);
    // Why the communication library cannot take an engine's name or address (too long for its
    // definition texts); empty when it can.
    static NxLumenString DefinitionProblem(const NxLumenString& name, const NxLumenString& address);
    int OpenConnections();
    // Sends "ReleaseLC" first when releaseFirst is nonzero.
    int FinishConnections(int releaseFirst);
    // Opens the background record; 0 also when that open failed (the state is picked all the
    // same), so that Debug mode is not entered without a polling connection.
    int PickConnection();
    int CloseConnections();
    int IsConnectionOpen(int connection) const { return m_ConnectionHelper.IsOpen(connection); }
    int GetPickedController() const override { return m_ConnectionHelper.GetPickedController(); }
    ControllerConnectionHelper& GetConnectionHelper() { return m_ConnectionHelper; }

    // ---- Strategy, task, step and breakpoint commands ----
    // Each sends its command text and answers true when the engine answered status 0 (the
    // transaction has reported any error). Charts given by id are looked up in the strategy
    // database; for an id that names no chart nothing is sent and the answer is true.

    bool StartChart(const NxLumenString& name, int connection);
    bool StopChart(const NxLumenString& name, int connection);
    bool SuspendChart(const NxLumenString& name, int connection);
    bool ContinueChart(const NxLumenString& name, int connection);
    bool RestartChart(const NxLumenString& name, int connection);
    // Moves the chart to the task; steps it off only when that succeeded.
    bool SetChartTask(const NxLumenString& name, int task, int connection);
    // The three steps are sent only while the chart's document is open.
    bool StepInto(int chartId, int connection) override;
    bool StepOver(int chartId, int connection) override;
    bool StepOut(int chartId, int connection) override;
    // "&%s DUP LSTEPOFF LSTEP".
    bool LeaveSubroutineStepping(int chartId, int connection) override;
    void SetChartCommandFlag(int on) override { m_bChartCommand = on; }
    int GetChartCommandFlag() const { return m_bChartCommand; }
    // Off also ends auto-stepping of an open auto-stepping chart, in the same line.
    bool SetChartStepping(int chartId, int on, int connection) override;
    bool AutoStepChart(int chartId, int connection);
    bool SetAutoStepOn(int chartId, int connection);
    bool BlitzAutoStep(int chartId, int connection);
    bool StopAllStepping(int connection);
    bool SetChartBreakpointsEnabled(int chartId, int on, int connection) override;
    bool ClearBreakpointSlot(int slot, int connection) override;
    bool ClearAllBreakpoints(int connection) override;
    // Kind 1 a chart block, kind 2 a block of an open included subroutine (extra word with bit
    // 31 set). Any other case sends nothing and fails.
    bool SetBlockBreakpoint(int kind, int flowchartId, int blockId, int extra, int slot,
                            int connection) override;
    bool StopStrategy(int connection);
    // Both switch polling off; it stays off when they succeed (the engine no longer holds the
    // strategy that was polled).
    bool ClearEngineMemory(int connection);
    bool ForgetRunFile(int connection);
    bool MakeCheck(int connection);
    bool SetAutorun(int on, int connection);
    // Switches the engine to the downloaded strategy (run 1: and runs it) on connection 0;
    // *errorCode is the engine's error code (0 none).
    bool SwapDictionary(int run, int* errorCode);
    bool ClearLocalPointer(int connection);
    bool CopyLocalPointer(int chartId, int connection);
    // Stores the strategy in permanent storage. *done is 1 when the engine did it and *value
    // its answer; an engine without the word is no error (true, *done 0).
    bool BurnStrategy(int* done, int* value, int connection);
    // Takes the engine's lock, waiting up to the seconds; off connection 1 polling stays off
    // while the lock is held.
    bool AcquireEngineLock(int seconds, int connection);
    // "ReleaseLC"; then, off connection 1, switches polling on again when the lock had held it.
    bool ReleaseEngineLock(int connection);
    // Clear and store an I/O unit's configuration in its permanent storage, with a reply
    // time-out of at least 2000 ms on connection 0. nameAsGiven: the name is sent as it is,
    // else as the unit's controller name ("%" in front).
    bool ClearIoUnitEeprom(const NxLumenString& unitName, int nameAsGiven, int connection);
    bool WriteIoUnitEeprom(const NxLumenString& unitName, int nameAsGiven, int connection);
    // Starts the strategy (setToDefaults: sets the engine's defaults first) and sets up its
    // I/O and variables; polling stays off on a failure.
    bool RunStrategy(int setToDefaults, int connection);
    // Waits for the strategy's I/O set-up chart under a progress window; answers the status of
    // the last exchange.
    int16_t ConfigureIoAndVariables(int connection);
    // Defines and runs the engine's port set-up words.
    bool InitPorts(int connection);
    // The communication library's windows of the engine.
    void ShowEngineMessages();
    void ShowInspectWindow();
    void CloseInspectWindow();

    // ---- Downloads (NxDebugDudeDownloads.cpp) ----
    // All on connection 0 unless a connection is given; the progress window receives the
    // library's WM_DOWNLOAD_PROGRESS commands and tells when the transfer finished.

    // The engine's integer table that holds the strategy archive.
    static constexpr const char* kArchiveTable =
        "}_____VOSTRELLE_STRATEGY_ARCHIVE_DOWNLOAD_INT_TABLE_______1";
    // Defines the marker word ONLINE?, then sends the files (each with the value); a failed or
    // cancelled transfer is taken back (" REVEAL FORGET ONLINE? "). A library failure shows
    // its error box, a cancel nothing.
    bool DownloadFileList(const std::vector<NxLumenString>& files, uint32_t value,
                          NxDownloadProgressSeam* dialog);
    // Sends the run file (value: the compression setting); true when the window's final status
    // is 0. Polling is off during the transfer and stays off unless it succeeded.
    bool DownloadRunFiles(const NxLumenString& runFile, uint32_t value, int background, int redundancy,
                          NxDownloadProgressSeam* dialog);
    // Writes the strategy's latest archive (its engine archive path) into the archive table
    // on bar 4 of the window; element 66 holds the size only once the whole file is written.
    bool DownloadArchive(NxDownloadProgressSeam* dialog, int connection);
    bool DownloadArchiveFile(const NxLumenString& path, NxDownloadProgressSeam* dialog, int connection);
    // " : ONLINE? .\" YES \" ;"
    bool DefineOnlineMarker(int connection);
    // "ONLINE? . ": *defined 1 for status 0, 0 for -1 (true both); any other status false.
    bool IsOnlineMarkerDefined(int* defined, int connection);
    // Refuses (false, with a message) while the engine runs tasks; sends no file.
    bool DownloadPersistentValues(int connection);
    // Asks for a .nvf file and writes the engine's persistent values into it as streamed, under
    // a progress window with Cancel; false when cancelled, when the file cannot be created, when
    // the engine refused or the connection failed, and when the stream runs past its bound (the
    // engine's persistent area). The file is written only when the whole stream came.
    bool UploadPersistentValues(int connection);
    // The bound of an upload: the size of the engine's persistent area, which the reply to
    // "STREAM.PVARS" gives as a positive decimal number, else 64 MB.
    static constexpr int64_t kDefaultPersistentValueLimit = int64_t{64} << 20;
    static int64_t PersistentValueLimit(const char* reply, int length);

    // ---- Status queries ----
    // On a failed exchange the outputs take their failure value and the answer is false.
    // Decimal replies read as the C library's integer conversion reads them (empty: 0).

    // Sends the text and reads the reply as a decimal number (0 on failure).
    bool QueryNumber(const NxLumenString& text, int* value, int connection);
    // The task status; on a redundant pair also the redundancy state (stored only when the
    // reply holds both numbers).
    bool ReadTaskStatus(int* status, int connection);
    bool HasRunningTasks(int* running, int connection);
    // "%d SYNC.DATA ." with the number.
    bool ReadSyncData(int number, int* state, int connection);
    bool ReadCallDepth(const NxLumenString& name, int* depth, int connection) override;
    bool ReadFreeMemory(int* bytes, int connection);
    bool ReadErrorCount(int* count, int connection);
    bool ReadTimeSince(int chartId, float* seconds, int connection) override;
    // The chart's datestamp word on the engine; an engine without it (status -1) answers true
    // with an empty text.
    bool GetChartDatestamp(const NxLumenString& name, NxLumenString& datestamp, int connection);
    bool ReadCurrentBlockAtLevel(int level, const NxLumenString& name, NxLumenString& position,
                                 int connection) override;
    // The block a chart stands in; the suspended form is cut to its position and line 0.
    bool ReadCurrentBlock(const NxLumenString& name, NxLumenString& position, int suspended,
                          int connection) override;
    bool ReadBlockPosition(const NxLumenString& name, NxLumenString& position, int suspended, int connection);
    bool ReadSubroutineNumber(int chartId, int* number, int connection);
    // The strategy's stamps; all but the time stamp are asked quietly (an engine without the
    // word shows no box).
    bool QueryCrcStamp(NxLumenString& stamp, int connection);
    bool QueryFileName(NxLumenString& stamp, int connection);
    bool QueryDateStamp(NxLumenString& stamp, int connection);
    bool QueryTimeStamp(NxLumenString& stamp, int connection);
    // Breakpoint slot 0 to 15: the flowchart and block it stands at and its extra number.
    bool ReadBreakpoint(int slot, int* flowchartId, int* blockId, int* extra, int connection);
    bool ReadBreakpointLocation(int slot, int* flowchartId, int* blockId, int connection);
    // The chart's status word and, while it runs paused or stepping, its block position
    // (emptied when that read fails).
    bool ReadChartStatus(const NxLumenString& name, uint32_t* status, NxLumenString& position,
                         int connection) override;
    // Fills the 16 breakpoint records from the engine's slots; a slot that cannot be read is
    // free.
    bool ReadBreakpoints(NxBreakpointRecord* records, int connection);
    // Redefines the engine's CRCSTAMP word, under the engine's lock when withLock is set.
    bool DefineCrcStamp(const NxLumenString& stamp, int connection, int withLock);
    bool ReadFirmwareRevision(NxLumenString& revision, int connection) override;
    // The engine's feature word (-1 until read).
    bool ReadFeatureWord(uint32_t* word, int connection);
    // The connection's reply time-out in milliseconds, left as it was found.
    bool GetReplyTimeout(int* milliseconds, int connection);
    bool SetReplyTimeout(int milliseconds, int connection);
    // Sends nothing and leaves the text as it is: how an argument maps to the controller's call
    // frame is not known, so the text stays empty and no item is found for it.
    bool ReadSubroutineParameter(int chartId, int argument, NxLumenString& text, int flag) override;
    bool ReadParameterObjectName(const NxLumenString& chartName, int position, NxLumenString& name,
                                 int connection) override;

    // ---- Live values (NxDebugDudeValues.cpp, NxDebugDudeWrites.cpp) ----
    // An item is named without its sigil. The scope arguments, in this order: isParameter,
    // parameterIndex (from 0), scopeId (-1 the strategy, below -1 a subroutine), the path of
    // the subroutine that owns the item and the connection. A subroutine item is reached in
    // the call of the chart chosen for debugging in its subroutine's window, when that window
    // had the focus last; otherwise nothing is sent and the answer is 1. Each answers 1 done,
    // 0 failed (the transaction has shown what the user is to see).

    // The chart in whose call a subroutine item is read: *chartId -1 when none (always for a
    // strategy item, *isStrategyItem 1).
    void ResolveSubroutineScope(int isParameter, int scopeId, const NxFileName& subroutinePath,
                                NxLumenString* chartName, int32_t* chartId, int32_t* isStrategyItem);

    int32_t ReadFloatVariable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                              int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    // The reply rewritten as "%-20.3f".
    int32_t ReadFloatVariableFixed(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                   int parameterIndex, int scopeId, NxFileName subroutinePath,
                                   int connection);
    int32_t ReadIntegerVariable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    int32_t ReadInteger64Variable(NxLumenString name, NxTextValueRecord* record, int isParameter,
                                  int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    // The name of the object the pointer points to (no parameter form: an empty reply).
    int32_t ReadPointerTarget(NxLumenString name, NxTextValueRecord* record, int isParameter,
                              int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    int32_t ReadFloatTableElement(NxLumenString name, NxLumenString* reply, int index, int connection);
    int32_t ReadIntegerTableElement(NxLumenString name, NxLumenString* reply, int index, int connection);
    int32_t ReadInteger64TableElement(NxLumenString name, NxLumenString* reply, int index, int connection);
    // *count values from *firstIndex (1 to 50). The parameter form asks for the table's size
    // first and restarts at 0 when it changed (count -1: as many as fit).
    int32_t ReadTableRange(NxLumenString name, NxRangeRecord4* record, int32_t* firstIndex, int32_t* count,
                           int isParameter, int parameterIndex, int scopeId, NxFileName subroutinePath,
                           int connection);
    int32_t ReadInteger64TableRange(NxLumenString name, NxRangeRecord8* record, int32_t* firstIndex,
                                    int32_t* count, int isParameter, int parameterIndex, int scopeId,
                                    NxFileName subroutinePath, int connection);
    // The text zero-terminated in the record, its length in *length and the record.
    int32_t ReadStringVariable(NxLumenString name, NxStringValueRecord* record, uint32_t* length,
                               int isParameter, int parameterIndex, int scopeId, NxFileName subroutinePath,
                               int connection);
    int32_t ReadStringTableElement(NxLumenString name, NxStringTableRecord* record, uint32_t* length,
                                   int32_t* index, int isParameter, int parameterIndex, int scopeId,
                                   NxFileName subroutinePath, int connection);
    int32_t ReadPointerTableElement(NxLumenString name, NxPointerTableRecord* record, int32_t* index,
                                    int isParameter, int parameterIndex, int scopeId,
                                    NxFileName subroutinePath, int connection);
    int32_t ReadCommunicationHandle(NxLumenString name, NxHandleRecord* record, uint32_t* length,
                                    int isParameter, int parameterIndex, int scopeId,
                                    NxFileName subroutinePath, int connection);
    // The point's block; the int32 at offset 31 is -1 after the read. A reply longer than the
    // block fails.
    int32_t ReadPoint(NxLumenString name, NxPointRecord* record, int isParameter, int parameterIndex,
                      int scopeId, NxFileName subroutinePath, int connection);
    int32_t ReadPointExtended(NxLumenString name, NxPointRecord* record, int isParameter, int parameterIndex,
                              int scopeId, NxFileName subroutinePath, int connection);
    // isParameter: the name is sent as it is (a parameter holding the loop).
    int32_t ReadPidLoop(NxLumenString name, uint8_t* destination, int capacity, uint32_t* length,
                        int isParameter, int connection);
    // The PID loops of an I/O unit: 395 bytes.
    int32_t ReadUnitPidLoop(NxLumenString name, uint8_t* destination, int connection);
    // The event/reaction's block. There is no parameter form: it sends nothing and fails.
    int32_t ReadEventReaction(NxLumenString name, uint8_t* destination, int capacity, uint32_t* length,
                              int isParameter, int connection);

    // Writes. A value text must be a well-formed number of the item's kind (decimal, "0x"
    // hexadecimal for the integers, decimal with fraction and exponent for floats); any other
    // text sends nothing and fails. Float and timer texts get a decimal point (in the caller's
    // string). String values go as their length (int32) and bytes after the command text.
    int32_t WriteFloatVariable(NxLumenString name, NxLumenString* value, int isParameter, int parameterIndex,
                               int scopeId, NxFileName subroutinePath, int connection);
    int32_t WriteTimerVariable(NxLumenString name, NxLumenString* value, int isParameter, int parameterIndex,
                               int scopeId, NxFileName subroutinePath, int connection);
    int32_t WriteIntegerVariable(NxLumenString name, NxLumenString* value, int isParameter,
                                 int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    int32_t WriteInteger64Variable(NxLumenString name, NxLumenString* value, int isParameter,
                                   int parameterIndex, int scopeId, NxFileName subroutinePath,
                                   int connection);
    int32_t WriteFloatTableElement(NxLumenString name, NxLumenString* value, int index, int isParameter,
                                   int parameterIndex, int scopeId, NxFileName subroutinePath,
                                   int connection);
    int32_t WriteIntegerTableElement(NxLumenString name, NxLumenString* value, int index, int isParameter,
                                     int parameterIndex, int scopeId, NxFileName subroutinePath,
                                     int connection);
    int32_t WriteInteger64TableElement(NxLumenString name, NxLumenString* value, int index, int isParameter,
                                       int parameterIndex, int scopeId, NxFileName subroutinePath,
                                       int connection);
    int32_t WriteStringVariable(NxLumenString name, const char* bytes, int length, int isParameter,
                                int parameterIndex, int scopeId, NxFileName subroutinePath, int connection);
    int32_t WriteStringTableElement(NxLumenString name, const char* bytes, int length, int index,
                                    int isParameter, int parameterIndex, int scopeId,
                                    NxFileName subroutinePath, int connection);
    // The block leaves with 51 in its int16 at offset 2. No local form.
    int32_t WritePoint(NxLumenString name, NxPointRecord record, int isParameter, int parameterIndex,
                       int scopeId, NxFileName subroutinePath, int connection);
    // Feature 0 clears the positive latch, 1 the negative latch, 2 the counter or the pulse
    // measurement (by the point's kind), 3 and 4 the time-proportional output's period and
    // percentage. Codes 3 and 4 have no parameter form (nothing sent, 0).
    int32_t ClearPointFeature(const NxLumenItem* point, int featureCode, int isParameter, int parameterIndex,
                              int scopeId, NxFileName subroutinePath, int connection);
    // Mode 1 sends the caller's change block; mode 0 the input value text (numbers only).
    int32_t WritePidLoop(NxLumenString name, const uint8_t* data, int length, int mode, int isParameter,
                         int connection);
    // The 19-byte block. There is no parameter form: it sends nothing and fails.
    int32_t WriteEventReaction(NxLumenString name, NxEventReactionBlock block, int isParameter,
                               int connection);
    // Enables or disables an I/O unit (configurePortsFirst: sends "CONFIG_PORTS" before an
    // enable; isParameter: the name is sent as it is).
    bool SetIoUnitEnabled(const NxLumenString& unitName, int enable, int configurePortsFirst, int isParameter,
                          int connection);
    // Target 1 the primary, 2 the secondary.
    int32_t SetUnitTargetEnabled(NxLumenString name, int enable, int target, int isParameter, int connection);
    int32_t SetUnitTargetActive(NxLumenString name, int target, int isParameter, int connection);

    // ---- I/O unit inspection (NxDebugDudeIoUnits.cpp) ----

    // Set when Debug mode is entered: the engine's firmware is A7.2a or later, so the units of
    // the larger family are read in sections. Process-wide.
    static bool IsEngineFirmwareA72OrLater();
    static void SetEngineFirmwareA72OrLater(bool later);
    // The two unit families: F1 (the older units) is always read with one query, F2 (the
    // memory-mapped units, the modular ones and the remote ones) in sections with newer firmware.
    static bool IsUnitFamilyF1(const NxTypeMask& kind);
    static bool IsUnitFamilyF2(const NxTypeMask& kind);
    // The place of a section's flag in the sectioned record; -1 for a number that is no section.
    static int UnitSectionFlagIndex(int section);
    // Reads a unit's live state: one "BOARD@P" query into the small record (its capacity and
    // data area), or with newer firmware each flagged section into the sectioned record, in the
    // fixed order, stopping at the first that fails or does not fit (0). A unit passed as a
    // parameter reads only its name into the record's name area; a local reads nothing (1).
    int32_t ReadIoUnit(NxLumenString name, NxUnitRecordHeader* smallRecord,
                       NxSectionedUnitRecord* sectionedRecord, uint32_t* length, NxTypeMask kind,
                       int isParameter, int parameterIndex, int scopeId, NxFileName subroutinePath,
                       int connection);
    // Unpacks the record ReadIoUnit filled (small or sectioned, by the kind and the firmware
    // flag) into the view record the unit dialogs display. User-interface thread.
    static void UnpackIoUnitData(NxTypeMask kind, NxUnitViewRecord* view, const NxUnitRecordHeader* source);
    // An event/reaction with its unit (when its event or reaction works on must-on/must-off
    // masks; skipped, left zeroed, when the unit is read in sections), its points and its PID
    // loop, all in the strategy form.
    int32_t ReadEventReactionDetails(NxInspectDialogSeam* dialog, NxEventReactionRecord* record,
                                     int isParameter, int connection);
    // Writes the event/reaction, then its points (strategy form, connection 0).
    int32_t ApplyEventReactionDetails(NxInspectDialogSeam* dialog, const NxEventReactionRecord* record,
                                      int isParameter, int connection);

    // ---- The communication log ----

    // Opens the log while logging is wanted and closes it when it is not (the idle pass's log
    // upkeep).
    void UpdateLog();
    Tapline& GetTapline() { return m_Tapline; }
    // The file the communication log writes while logging is on.
    QString GetLogFilePath() const;

    // ---- Time ----
    // The clock of pauses and ticks: the real one unless a test sets its own.
    NxClock& GetClock() const { return *m_pClock; }
    void SetClock(NxClock& clock) { m_pClock = &clock; }

    std::atomic<int32_t> m_bLogEnabled{0};
    std::atomic<int32_t> m_bQuietProbe{0};
    // While set the idle pass polls nothing (Debug-mode entry connects and downloads).
    std::atomic<int32_t> m_bPaused{0};
    // Set while the strategy archive is being written to the engine.
    std::atomic<int32_t> m_bArchiveDownloadActive{0};
    std::atomic<int32_t> m_bAborted{0};
    std::atomic<int32_t> m_bErrorBoxShown{0};
    std::atomic<int32_t> m_bChartCommand{0};

private:
    // The element of a list of registered objects that the idle pass serves next (round
    // robin), made the one being served when the flags allow; null when none is. *empty tells
    // whether the list was empty.
    template <class T>
    T* BeginServing(std::vector<T*>& list, int32_t& index, T*& serving, bool* empty = nullptr);
    template <class T> void EndServing(T*& serving);
    // Returns once the engine no longer serves the object, dispatching events meanwhile.
    template <class T> void WaitWhileServing(T* const& serving, const T* object);
    // Turns polling off and returns once a poll pass already under way has ended, dispatching
    // events meanwhile; answers the polling flag it found. Commands that empty the engine call
    // it first, so no poll asks after a chart the engine no longer holds.
    int32_t StopPolling();
    void Run();
    // Sends a command text and answers whether the engine answered status 0.
    bool Send(const NxLumenString& command, int capacity, int connection);
    // The name of the chart with the id; false when none has it.
    bool FindChartName(int chartId, NxLumenString& name) const;
    // Sends the text and reads the reply (the binary form) as a decimal number.
    int16_t QueryBinaryNumber(const NxLumenString& text, uint32_t* value, int connection);
    // The text query behind the stamps: quiet unless loud, the reply empty on failure.
    bool QueryText(const char* command, NxLumenString& reply, bool quiet, int connection);
    // Writes or clears an I/O unit's permanent storage (the EEPROM commands' frame).
    bool SendEepromCommand(const NxLumenString& command, int connection);

    enum class Form { text, binaryReply, binary };
    struct Exchange;
    int32_t RunTransaction(const Exchange& exchange);
    int16_t SendOnce(const Exchange& exchange, LwHandle handle, char* reply, int* replyLength);
    bool IsLogging() const;
    // Lets the strategy document switch its charts' breakpoints on again after a powerup.
    void ResendBreakpoints();

    // The registered windows and the ones being served (guarded by m_listMutex).
    mutable std::mutex m_listMutex;
    std::vector<NxFlowchartDocument*> m_pChartDocs;
    std::vector<NxInspectDialogSeam*> m_pInspectDialogs;
    std::vector<NxWatchDocSeam*> m_pWatchDocs;
    NxFlowchartDocument* m_pServingChartDoc = nullptr;
    NxInspectDialogSeam* m_pServingDialog = nullptr;
    NxWatchDocSeam* m_pServingWatchDoc = nullptr;
    // Set by the debugger thread for the whole of a poll pass (see StopPolling).
    std::atomic<int32_t> m_bPollPassRunning{0};
    int32_t m_nChartIndex = 0;
    int32_t m_nDialogIndex = 0;
    int32_t m_nWatchIndex = 0;

    Tapline m_Tapline;
    std::atomic<TlHandle> m_hLog{0};
    std::atomic<int16_t> m_nLastStatus1{0};
    std::atomic<int16_t> m_nLastStatus0{0};
    // Poll timing (the engine thread's).
    int32_t m_nSleepMs = 0;
    int32_t m_nPerformanceLevel = -1;
    int32_t m_nPassesPerSleep = 1;
    int32_t m_nIdlePasses = 0;
    std::atomic<uint32_t> m_dwLastStatusWord{0};
    std::atomic<int32_t> m_nRedundancyState{-1};
    NxClock* m_pClock;
    ControllerConnectionHelper m_ConnectionHelper;
    // The thread and its exit code.
    std::thread m_thread;
    std::atomic<uint32_t> m_dwExitCode{0};
};
