// The full-download and online-change sequences and the starter that runs them under the
// download progress window.

#include "application/NxDownloadSequences.h"

#include "application/NxLumenApp.h"
#include "charts/NxChart.h"
#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "core/uihooks/NxDownloadProgressSeam.h"
#include "database/NxControllerList.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/link/NxDownloadProgressEvent.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

constexpr int kOnlineDownloadFailed = 2550;
constexpr int kOnlinePrepareFailed = 2551;
constexpr int kOnlineSteppingFailed = 2552;
constexpr int kOnlineStatusFailed = 2553;
constexpr int kOnlineChangeover = 2554;
constexpr int kOnlineMarkerFailed = 2555;
constexpr int kGetTimeoutFailed = 2556;
constexpr int kMakeCheckFailed = 2557;
constexpr int kSetTimeoutFailed = 2558;
constexpr int kMemoryQueryFailed = 2560;

// Stages of the progress window.
constexpr int kStageStrategy = 1;
constexpr int kStageCreateArchive = 2;
constexpr int kStageDownloadArchive = 4;
constexpr int kStageStorage = 8;
constexpr int kStagePending = 16;
constexpr int kStageMemory = 32;
constexpr int kStageDone = 64;

// Entry 32 of the engine's fourth and fifth port tables: the file lists changed, the port
// set-up is pending.
constexpr size_t kEngineMarkEntry = 32;
// The chart's online-download flag among its unstored words.
constexpr size_t kOnlineDownloadWord = 0;

// The status a failed step after the transfer leaves as the window's final status: any status
// but 0 fails the download (the step has said why).
constexpr int kStepFailedStatus = 1;

constexpr int kItableSecondNumber = 1073741824;
constexpr int kMakeCheckFallbackMs = 30000;
constexpr const char* kZeroStamp = "00000000000000000000000000000000";
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

// The memory an online change took, from two free-memory readings: a change that frees memory
// shows its size with a minus sign, not as an unsigned count near 4 GB.
NxLumenString SignedByteSize(int64_t difference) {
    NxLumenString text;
    const uint64_t magnitude =
        difference < 0 ? uint64_t(0) - static_cast<uint64_t>(difference) : static_cast<uint64_t>(difference);
    text.FormatByteSize(static_cast<uint32_t>(std::min<uint64_t>(magnitude, UINT32_MAX)));
    if (difference < 0)
        text.insert(0, 1, '-');
    return text;
}

class Sequence {
public:
    explicit Sequence(const NxDownloadThreadParams& params)
        : m_params(params), m_strategy(*params.m_pDocument), m_dialog(*params.m_pDialog),
          m_engine(dynamic_cast<NxDebugDude*>(params.m_pDocument->GetDebugDude())),
          m_connection(params.m_nConnection) {}

    void WaitForWindow() const {
        while (!m_dialog.IsInitialised())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void Post(int command, int argument, int64_t value = 0,
              std::unique_ptr<NxLumenString> text = nullptr) const {
        NxPostDownloadProgress(m_dialog.GetProgressWindow(), WM_DOWNLOAD_PROGRESS,
                               static_cast<uint16_t>(command), static_cast<uint16_t>(argument), value,
                               std::move(text));
    }
    void Stage(int stage, int64_t value = 0) const { Post(6, stage, value); }
    void BusyStart(int stage) const { Post(9, stage); }
    void BusyStop(int stage) const { Post(10, stage); }
    // Ends the window; answers 0 for the sequence's result.
    int End() const {
        Post(5, 0);
        return 0;
    }
    bool Cancelled() const { return m_dialog.IsCancelPending() != 0; }
    // Ends the window with the download failed: the starter enters no mode and starts nothing.
    int Fail() const {
        Post(5, 1, kStepFailedStatus);
        return End();
    }
    // Runs a step that talks to the engine: true when it succeeded, or when the user answered
    // Ignore in the box of its failure; the sequence then goes on as after a good step. A failure
    // the user did not ignore (Abort, a box with OK alone, no box) stops the sequence.
    template <typename Step> static bool GoesOn(Step step) {
        NxDebugDude::TakeIgnoredFailures();
        const bool succeeded = step();
        const bool ignored = NxDebugDude::TakeIgnoredFailures() > 0;
        return succeeded || ignored;
    }

    int FullDownload();
    int OnlineChanges();

private:
    CStrategyDocSettings& Settings() const { return m_strategy.GetSettings(); }
    NxVintraController* Engine() const { return m_strategy.GetActiveController(); }
    // Clears the mark of the active engine's port table and stores the engine list.
    void ClearEngineMark(NxVintraController::PortTable NxVintraController::*table) const {
        if (NxVintraController* engine = Engine()) {
            (engine->*table)[kEngineMarkEntry] = 0;
            if (NxAppDatabase* app = NxGetAppDatabase())
                app->GetDataDude().SaveControlEngines(1);
        }
    }
    bool EngineMark(NxVintraController::PortTable NxVintraController::*table) const {
        const NxVintraController* engine = Engine();
        return engine && (engine->*table)[kEngineMarkEntry] != 0;
    }
    bool StoreInPermanentStorage() const {
        NxLumenApp* app = NxGetApp();
        return app && app->StoreStrategyInPermanentStorage(1, m_connection) != 0;
    }
    // The storage step both sequences end with when the settings ask for it; false when it failed.
    bool StoreWhenAsked() const {
        if (!Settings().m_bArchiveToEngine && !Settings().m_bSavePermanentAfterDownload)
            return true;
        Stage(kStageStorage);
        BusyStart(kStageStorage);
        const bool stored = StoreInPermanentStorage();
        BusyStop(kStageStorage);
        return stored;
    }
    bool Send(const NxLumenString& command) const {
        NxLumenString reply;
        return static_cast<int16_t>(m_engine->Transact(command, reply, 1025, m_connection)) == 0;
    }
    std::vector<std::unique_ptr<NxChart>> OnlineDownloadCharts() const;

    const NxDownloadThreadParams& m_params;
    CStrategyDoc& m_strategy;
    NxDownloadProgressSeam& m_dialog;
    NxDebugDude* m_engine;
    int m_connection;
};

int Sequence::FullDownload() {
    Stage(kStageStrategy);
    m_engine->DownloadRunFiles(m_params.m_strDownloadFile,
                               static_cast<uint32_t>(Settings().m_nDownloadCompression), m_params.m_bPending,
                               m_params.m_bRedundancy, &m_dialog);
    if (Cancelled())
        return End();
    if (const int status = m_dialog.GetFinalStatus(); status != 0) {
        if (status != -67 && status != -1)
            FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
        return End();
    }
    if (EngineMark(&NxVintraController::m_arrnPortValue4))
        ClearEngineMark(&NxVintraController::m_arrnPortValue4);
    m_strategy.MarkDownloadedSubroutines(0);

    if (m_params.m_bArchivePermission && Settings().m_bArchiveOnDownload) {
        Stage(kStageCreateArchive);
        BusyStart(kStageCreateArchive);
        const NxLumenString path = m_strategy.ArchiveStrategy(1, nullptr, nullptr);
        if (Cancelled())
            return 0;
        if (path.empty())
            return Fail();
        BusyStop(kStageCreateArchive);
        Settings().m_strEngineArchivePath = path;
    }
    if (Settings().m_bArchiveToEngine) {
        Stage(kStageDownloadArchive, 100);
        // The table is sized for the archive and some growth by online changes; a file that
        // cannot be read keeps the stored length.
        const QFileInfo archive(NxNativePath::FromModelPath(Settings().m_strEngineArchivePath));
        if (archive.isFile())
            Settings().m_nEngineArchiveSize = NxArchiveTableLength(archive.size());
        const NxLumenString declare =
            NxFormat("%ld %d ITABLE %s\r", static_cast<long>(Settings().m_nEngineArchiveSize),
                     kItableSecondNumber, NxDebugDude::kArchiveTable);
        if (Cancelled())
            return 0;
        m_engine->AcquireEngineLock(45, m_connection);
        if (!GoesOn([&] { return Send(declare); }))
            return Fail();
        m_engine->GetClock().Sleep(500);
        if (Cancelled())
            return 0;
        m_engine->ReleaseEngineLock(m_connection);
        // A cancel has closed the window; a failure has not.
        if (!GoesOn([&] { return m_engine->DownloadArchive(&m_dialog, m_connection); }))
            return Cancelled() ? 0 : Fail();
    }
    if (!GoesOn([&] { return m_engine->InitPorts(m_connection); }))
        return Fail();
    ClearEngineMark(&NxVintraController::m_arrnPortValue5);
    if (!GoesOn([&] { return m_engine->MakeCheck(m_connection); }))
        return Fail();
    m_strategy.ClearBreakpoints(-1, 2);
    if (!GoesOn([&] { return StoreWhenAsked(); }))
        return Fail();
    m_engine->SetReplyTimeout(m_params.m_nTimeoutToRestore, m_connection);
    if (!GoesOn([&] { return m_engine->SetAutorun(Settings().m_bSetAutorunAfterDownload, m_connection); }))
        return Fail();
    Send("?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN");
    if (m_params.m_bRedundancy)
        Send("2 MAINT");
    if (m_params.m_bPending)
        Stage(kStagePending, 100);
    else
        End();
    return 1;
}

std::vector<std::unique_ptr<NxChart>> Sequence::OnlineDownloadCharts() const {
    std::vector<std::unique_ptr<NxChart>> charts;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return charts;
    app->GetDataDude().VisitItems(kCharts, NxScopeStrategy, -1, [&](NxLumenItem& item) {
        if (auto* chart = dynamic_cast<NxChart*>(&item); chart && chart->m_nUnstored[kOnlineDownloadWord])
            charts.emplace_back(static_cast<NxChart*>(chart->Clone().release()));
        return true;
    });
    return charts;
}

int Sequence::OnlineChanges() {
    int freeBefore = 0;
    if (!m_engine->ReadFreeMemory(&freeBefore, 0))
        freeBefore = 0;
    Stage(kStageStrategy);
    bool filesDownloaded = false;
    if (!m_params.m_lstFiles.empty()) {
        const bool sent = m_engine->DownloadFileList(
            m_params.m_lstFiles, static_cast<uint32_t>(Settings().m_nDownloadCompression), &m_dialog);
        if (Cancelled())
            return End();
        if (const int status = m_dialog.GetFinalStatus(); status != 0) {
            char text[256] = {};
            int length = 0;
            FbLookupErrorText(static_cast<uint16_t>(status), text, sizeof text, &length);
            NxMessageBox(
                NxFormat("An error occurred while downloading the online changes.\n\nThe controller is "
                         "likely in an undefined state and should have its power cycled or memory "
                         "cleared.\n\nError: (%d) %s\n",
                         status, text),
                MB_OK | MB_ICONEXCLAMATION);
            return End();
        }
        if (!sent) {
            NxMessageBox(kOnlineDownloadFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
        filesDownloaded = true;
    }
    Post(5, 1, 0);
    m_strategy.MarkDownloadedSubroutines(1);

    if (filesDownloaded && Settings().m_bArchiveOnDownload) {
        Stage(kStageCreateArchive);
        BusyStart(kStageCreateArchive);
        const NxLumenString path = m_strategy.ArchiveStrategy(3, nullptr, nullptr);
        Settings().m_strEngineArchivePath = path;
        BusyStop(kStageCreateArchive);
        // An archive that cannot be read is not downloaded (it would not fit any table).
        const QFileInfo archive(NxNativePath::FromModelPath(path));
        if (!archive.isFile() || !NxArchiveFitsTable(archive.size(), Settings().m_nEngineArchiveSize)) {
            NxMessageBox(
                "The amount of control engine memory preallocated for the strategy archive is not large "
                "enough to hold online changes.\n\nThe control engine's copy of the strategy archive will "
                "not be updated until a full download is done.",
                MB_OK | MB_ICONEXCLAMATION);
        } else if (Settings().m_bArchiveToEngine) {
            Stage(kStageDownloadArchive, 100);
            if (!GoesOn([&] { return m_engine->DownloadArchive(&m_dialog, 0); }))
                return 0;
        }
    }
    m_engine->ReadBreakpoints(m_strategy.GetBreakpointRecords(), 0);

    const std::vector<std::unique_ptr<NxChart>> charts = OnlineDownloadCharts();
    for (const std::unique_ptr<NxChart>& chart : charts) {
        if (!GoesOn([&] { return m_engine->SetChartTask(chart->GetName(), chart->GetId(), 0); })) {
            NxMessageBox(NxFormat(NxStrings::Get(kOnlinePrepareFailed).c_str(), chart->GetName().c_str()),
                         MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    const bool chartsPrepared = !charts.empty();
    bool portsSetUp = false;
    if (EngineMark(&NxVintraController::m_arrnPortValue5)) {
        if (!GoesOn([&] { return m_engine->InitPorts(0); }))
            return 0;
        portsSetUp = true;
        ClearEngineMark(&NxVintraController::m_arrnPortValue5);
    }
    if (chartsPrepared) {
        if (!GoesOn([&] { return m_engine->DefineOnlineMarker(0); })) {
            NxMessageBox(kOnlineMarkerFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
        if (!GoesOn([&] { return m_engine->DefineCrcStamp(kZeroStamp, 0, 1); })) {
            m_dialog.SetCancelPending(1);
            return End();
        }
    }
    if (chartsPrepared || portsSetUp) {
        int current = 0;
        if (!m_engine->GetReplyTimeout(&current, 0)) {
            NxMessageBox(kGetTimeoutFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
        int32_t estimate = 0;
        const NxVintraController* engine = Engine();
        const NxFileName runFile(m_strategy.GetStrategyFolder() + m_strategy.GetStrategyStem() + ".crn");
        const int limit = std::max(
            engine && engine->EstimateDownloadTime(runFile, estimate) ? 4 * estimate : kMakeCheckFallbackMs,
            current);
        if (!m_engine->SetReplyTimeout(limit, 0)) {
            NxMessageBox(kSetTimeoutFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
        if (!GoesOn([&] { return m_engine->MakeCheck(0); })) {
            NxMessageBox(kMakeCheckFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
        if (!m_engine->SetReplyTimeout(current, 0)) {
            NxMessageBox(kSetTimeoutFailed, MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    if (chartsPrepared) {
        if (!GoesOn([&] { return StoreWhenAsked(); }))
            return 0;
        if (!GoesOn([&] { return m_engine->SetAutorun(Settings().m_bSetAutorunAfterDownload, 0); })) {
            m_engine->m_bPaused = 0;
            g_bDebuggerQuit = 1;
            return 0;
        }
    }
    for (const std::unique_ptr<NxChart>& chart : charts) {
        chart->m_nUnstored[kOnlineDownloadWord] = 0;
        chart->m_bNeedsCompile = 0;
        if (NxAppDatabase* app = NxGetAppDatabase())
            app->GetDataDude().UpdateItem(*chart, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1,
                                          /*scriptFlag=*/0, /*forceFlag=*/0);
        const NxLumenString name = chart->GetName();
        if (!GoesOn([&] { return m_engine->SetChartStepping(chart->GetId(), 0, 0); })) {
            NxMessageBox(NxFormat(NxStrings::Get(kOnlineSteppingFailed).c_str(), name.c_str()),
                         MB_OK | MB_ICONERROR);
            return 0;
        }
        m_strategy.ClearBreakpoints(chart->GetId(), 3);
        m_engine->SetChartBreakpointsEnabled(chart->GetId(), 0, 0);
        uint32_t status = 0;
        NxLumenString position;
        if (!GoesOn([&] { return m_engine->ReadChartStatus(name, &status, position, 0); })) {
            NxMessageBox(NxFormat(NxStrings::Get(kOnlineStatusFailed).c_str(), name.c_str()),
                         MB_OK | MB_ICONERROR);
            return 0;
        }
        if ((status & 0x3) && NxMessageBox(NxFormat(NxStrings::Get(kOnlineChangeover).c_str(), name.c_str()),
                                           MB_YESNO | MB_ICONQUESTION) == IDYES)
            m_engine->RestartChart(name, 0);
    }
    int freeAfter = 0;
    if (!GoesOn([&] { return m_engine->ReadFreeMemory(&freeAfter, 0); })) {
        NxMessageBox(kMemoryQueryFailed, MB_OK | MB_ICONERROR);
        return 0;
    }
    const NxLumenString used = SignedByteSize(int64_t{freeBefore} - freeAfter);
    NxLumenString remaining;
    remaining.FormatByteSize(freeAfter);
    Stage(kStageMemory);
    Post(11, 32, 0,
         std::make_unique<NxLumenString>(used + " memory used for online changes\r\n" + remaining +
                                         " memory remaining"));
    Stage(kStageDone);
    return 1;
}

bool HasDocumentAndWindow(const std::shared_ptr<NxDownloadThreadParams>& params) {
    return params && params->m_pDocument && params->m_pDialog &&
           dynamic_cast<NxDebugDude*>(params->m_pDocument->GetDebugDude());
}

std::atomic<bool> g_bSequenceRunning{false};

} // namespace

int32_t NxArchiveTableLength(int64_t archiveBytes) {
    return static_cast<int32_t>((static_cast<double>(archiveBytes) * 1.1 + 300) / 4);
}

bool NxArchiveFitsTable(int64_t archiveBytes, int32_t tableLength) {
    return (archiveBytes + 300) / 4 <= tableLength;
}

int DownloadStrategyThread(std::shared_ptr<NxDownloadThreadParams> params) {
    if (!HasDocumentAndWindow(params))
        return -1;
    Sequence sequence(*params);
    sequence.WaitForWindow();
    return sequence.FullDownload();
}

int DownloadOnlineChangesThread(std::shared_ptr<NxDownloadThreadParams> params) {
    if (!HasDocumentAndWindow(params))
        return -1;
    Sequence sequence(*params);
    sequence.WaitForWindow();
    // A step that failed has shown why; the window still has to end, or it would wait for Cancel,
    // and with a final status that fails the download.
    const int result = sequence.OnlineChanges();
    if (result == 0)
        sequence.Fail();
    return result;
}

int NxRunDownloadSequence(NxDownloadSequence sequence, std::shared_ptr<NxDownloadThreadParams> params) {
    // One download at a time: a second start while one runs is refused as cancelled.
    constexpr int kCancelled = 4;
    // Without a document, window or engine the sequence would never end the window.
    if (!HasDocumentAndWindow(params) || g_bSequenceRunning.exchange(true))
        return kCancelled;
    std::atomic<bool> returned{false};
    std::thread worker([sequence, params, &returned] {
        sequence(params);
        returned = true;
    });
    const int result = params->m_pDialog->RunModal();
    while (!returned)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    g_bSequenceRunning = false;
    return result;
}

int NxDownloadWindowLayout(const CStrategyDocSettings& settings, bool background) {
    int flags = 0x1;
    if (settings.m_bArchiveOnDownload)
        flags |= 0x2;
    if (settings.m_bArchiveToEngine)
        flags |= 0x4;
    if (settings.m_bArchiveToEngine || settings.m_bSavePermanentAfterDownload)
        flags |= 0x8;
    if (background)
        flags |= 0x10;
    return flags;
}
