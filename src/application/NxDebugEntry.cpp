// The road into Debug mode: checks, the engine thread, the connection, the engine's strategy
// stamps against the strategy on disk, the build, the download (or the lighter set-up when the
// engine holds the strategy already) and the start of polling.

#include "application/CStrategyDocModeSupport.h"
#include "application/NxDownloadSequences.h"
#include "application/NxLumenApp.h"

#include "core/CursorService.h"
#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "items/NxLumenTable.h"
#include "items/NxStringTable.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/NxStrategyKindMasks.h"
#include "strategy/NxStrategyViewSeam.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int kStringNoEngine = 2102;
constexpr int kStringMemoryCleared = 2118;
constexpr int kStringFileListsChanged = 2422;
constexpr int kConnection = 0;
constexpr const char* kNestedSubroutineFirmware = "R9.5a";
constexpr int kBackupControllerStart = 6;

// The download progress window's layout for a full download.
int FullDownloadLayout(const CStrategyDoc& strategy) {
    const CStrategyDocSettings& settings = strategy.GetSettings();
    return NxDownloadWindowLayout(settings, settings.m_nBackgroundDownload == 1);
}

// A table's size in bytes: 4 bytes a number, the width of each string.
int64_t TableBytes(const NxLumenItem& item) {
    if (auto* strings = dynamic_cast<const NxStringTable*>(&item))
        return int64_t(strings->GetNumberOfElements()) * strings->GetMaxStringLength();
    if (auto* table = dynamic_cast<const NxLumenTable*>(&item))
        return int64_t(table->GetNumberOfElements()) * 4;
    return 0;
}

// A reply time limit for the largest table of the strategy: 1500 ms plus 400 ms per 64 KiB.
// Numeric, string and pointer tables are kept in lists of their own: each list is walked.
int32_t TableTimeLimit() {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    using namespace NxTypeMaskWords;
    int64_t largest = 0;
    for (uint32_t kinds : {kNumericTables, kStringTable, kPointerTable})
        app->GetDataDude().VisitItems(NxTypeMask(0, 0, 0, kinds, 0), NxScopeStrategy, -1,
                                      [&](NxLumenItem& item) {
                                          largest = std::max(largest, TableBytes(item));
                                          return true;
                                      });
    return static_cast<int32_t>(1500 + 400 * largest / 65536);
}

// The engine's answers to the four stamp words, trimmed.
struct EngineStamps {
    NxLumenString name, date, time, crc;
    bool allRead = false;
};

EngineStamps QueryStamps(NxDebugDude& engine) {
    EngineStamps stamps;
    stamps.allRead =
        engine.QueryFileName(stamps.name, kConnection) && engine.QueryDateStamp(stamps.date, kConnection) &&
        engine.QueryTimeStamp(stamps.time, kConnection) && engine.QueryCrcStamp(stamps.crc, kConnection);
    for (NxLumenString* text : {&stamps.name, &stamps.date, &stamps.time, &stamps.crc})
        text->Trim();
    return stamps;
}

NxLumenString Joined(const NxLumenString& a, const NxLumenString& b) {
    return a + "  " + b;
}

} // namespace

// The steps of one entry; each Fail... member leaves the entry as the mode change expects.
class NxDebugEntry {
public:
    NxDebugEntry(CStrategyDoc& strategy, NxLumenApp& app) : m_strategy(strategy), m_app(app) {}

    bool Run();

private:
    // Abandons the entry: the half-started engine is told to quit and forgotten.
    bool Leave() {
        if (m_pEngine)
            m_pEngine->m_bPaused = 0;
        g_bDebuggerQuit = 1;
        m_pEngine = nullptr;
        m_strategy.SetDebugDude(nullptr);
        return false;
    }
    bool StartEngine();
    bool BuildDownloadFile();
    // 1 a download is needed, 0 none, -1 the entry is abandoned.
    int DecideDownload(const EngineStamps& stamps);
    // The reply time-out in force and the engine's estimate for the download file (0 fails).
    bool ReadReplyLimits(int& current, int32_t& estimate);
    bool Download(int archivePermission);
    bool SetUpWithoutDownload();
    // Polling starts: the strategy view wants task statuses and the documents follow the mode.
    bool StartPolling(bool subroutinesToo);

    CStrategyDoc& m_strategy;
    NxLumenApp& m_app;
    NxDebugDude* m_pEngine = nullptr;
    NxVintraController* m_pActive = nullptr;
    NxLumenString m_strName;
    NxLumenString m_strDownloadFile;
    NxLumenString m_strChecksum;
    int m_bRedundancyReady = 0;
};

bool NxDebugEntry::Run() {
    if (m_app.GetUiHooks().Strategy().CountOpenScriptEditors() > 0) {
        NxMessageBox("All script dialogs must be closed before entering Debug Mode.", MB_OK | MB_ICONWARNING);
        return false;
    }
    m_pActive = m_strategy.GetActiveController();
    if (!m_pActive) {
        NxMessageBox(kStringNoEngine);
        return false;
    }
    m_strName = m_strategy.GetTitle();
    m_strName.Replace("*", " ");
    m_strName.Trim();
    m_strDownloadFile = m_strategy.GetDownloadFilePath(m_pActive, /*withClosingCommands=*/0);
    m_strategy.ClearBreakpoints(-1, 1);

    if (!StartEngine())
        return false;
    if (!m_pEngine->ConnectController(m_pActive,
                                      m_strategy.GetBackgroundDownload() == 1      ? 1
                                      : m_strategy.IsControllerRedundancyEnabled() ? 2
                                                                                   : 0,
                                      &m_bRedundancyReady))
        return Leave();
    if (!m_strategy.CheckEngineFirmware())
        return Leave();
    NxDebugDude::SetEngineFirmwareA72OrLater(m_strategy.GetEngineAtLeastA72a() != 0);

    const EngineStamps stamps = QueryStamps(*m_pEngine);
    // An abort in a communication error box has asked the strategy to leave Debug mode.
    if (m_pEngine->m_bAborted)
        return Leave();
    // -1: the engine holds no strategy stamps.
    if (!stamps.allRead && m_pEngine->GetLastStatus(kConnection) != -1)
        return Leave();
    if (!m_strategy.GetOnlineChangesPending() && !BuildDownloadFile())
        return Leave();
    if (m_strategy.GetUseShortSubroutineNames() == 1 && !m_strategy.EngineSupportsNestedSubroutines()) {
        NxMessageBox(
            NxFormat("Your strategy contains nested subroutines.\nYou must have control engine version %s "
                     "or greater in order to use nested subroutines.",
                     kNestedSubroutineFirmware),
            MB_OK | MB_ICONWARNING);
        return Leave();
    }

    const bool sameName = NxEqualsNoCase(stamps.name, m_strName);
    if (sameName && m_strategy.GetOnlineChangesPending()) {
        if (!NxModeSupport::CompileOnlineChanges(m_strategy))
            return Leave();
        return StartPolling(/*subroutinesToo=*/false);
    }
    const int downloadNeeded = DecideDownload(stamps);
    if (downloadNeeded < 0)
        return Leave();
    if (downloadNeeded || m_strategy.GetFullDownloadInProgress()) {
        if (!Download(downloadNeeded ? 1 : 0))
            return Leave();
        m_app.SetJustDownloaded(1);
    } else if (!SetUpWithoutDownload()) {
        return Leave();
    }
    return StartPolling(/*subroutinesToo=*/true);
}

bool NxDebugEntry::StartEngine() {
    g_bDebuggerQuit = 0;
    g_bDebuggerPolling = 0;
    std::unique_ptr<NxDebugDude> engine = m_app.MakeDebugDude();
    // Paused from its first pass: nothing but the entry's own exchanges reaches the engine.
    engine->m_bPaused = 1;
    if (!engine->CreateThread()) {
        g_bDebuggerQuit = 1;
        return false;
    }
    m_pEngine = engine.get();
    m_strategy.SetDebugDude(std::move(engine));
    m_app.GetUiHooks().Debug().InvalidateStatusBar();
    return true;
}

bool NxDebugEntry::BuildDownloadFile() {
    CStrategyDocSettings& settings = m_strategy.GetSettings();
    if (settings.m_nSavesPendingAfterCompile > 0)
        m_strategy.SetTagsNeedCompiling(1);
    // Each forced build that succeeds counts the forced builds down.
    if (m_strategy.GetTagsNeedCompiling())
        while (settings.m_nSavesPendingAfterCompile > 0)
            if (!m_strategy.CompileStrategy(1))
                return false;
    if (!m_strategy.CreateDownloadFile(m_pActive, m_strategy.GetFullCompileRequired(), 0))
        return false;
    m_strChecksum = CStrategyDoc::ReadCrcStamp(NxFileName(m_strDownloadFile));
    return true;
}

int NxDebugEntry::DecideDownload(const EngineStamps& stamps) {
    if (NxEqualsNoCase(stamps.name, m_strName) && stamps.crc == m_strChecksum) {
        // Only name and checksum decide; a changed list of files around the run file may.
        return m_pActive->m_arrnPortValue4[NxVintraController::kMarkEntry] &&
               NxMessageBox(kStringFileListsChanged, MB_YESNO) == IDYES;
    }
    if (stamps.name.empty() || stamps.date.empty() || stamps.time.empty())
        return NxMessageBox(kStringMemoryCleared, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : -1;
    if (m_pActive->GetRedundancyStartValue() == kBackupControllerStart) {
        NxMessageBox(
            "Cannot connect to the backup controller for debugging purposes.\n\nThe strategy does not "
            "match the one in the controller.");
        return -1;
    }
    const TagVaultTime& built = m_strategy.GetSaveTime();
    const std::string year = NxFormat("%4.4d", built.year);
    NxDownloadWarning warning;
    warning.m_strEngineName = m_pActive->GetName();
    warning.m_strDownloadName = m_strName;
    warning.m_strDownloadTime =
        Joined(NxFormat("%2.2d/%2.2d/%s", built.month, built.day, year.substr(year.size() - 2).c_str()),
               NxFormat("%2.2d:%2.2d:%2.2d", built.hour, built.minute, built.second));
    warning.m_strDownloadChecksum = m_strChecksum;
    warning.m_strEngineStrategyName = stamps.name;
    warning.m_strEngineStrategyTime = Joined(stamps.date, stamps.time);
    warning.m_strEngineStrategyChecksum = stamps.crc;
    warning.m_nUnused = m_strategy.IsControllerRedundancyEnabled() ? m_bRedundancyReady : 0;
    warning.m_bPermanentStorage = m_strategy.GetSettings().m_bSavePermanentAfterDownload;
    return m_app.GetUiHooks().Debug().RunDownloadWarning(warning) == 1 ? 1 : -1;
}

bool NxDebugEntry::ReadReplyLimits(int& current, int32_t& estimate) {
    if (!m_pEngine->GetReplyTimeout(&current, kConnection))
        return false;
    return m_pActive->EstimateDownloadTime(NxFileName(m_strDownloadFile), estimate) && estimate != 0;
}

bool NxDebugEntry::Download(int archivePermission) {
    int oldLimit = 0;
    int32_t limit = 0;
    if (!ReadReplyLimits(oldLimit, limit))
        return false;
    limit = std::max({limit, int32_t(oldLimit), TableTimeLimit()});
    if (!m_pEngine->OpenConnections())
        return false;
    m_pEngine->SetReplyTimeout(limit, kConnection);

    std::shared_ptr<NxDownloadProgressSeam> dialog = m_app.GetUiHooks().Debug().CreateDownloadProgress(
        FullDownloadLayout(m_strategy), /*fullDownload=*/1, {});
    if (!dialog)
        return false;
    auto params = std::make_shared<NxDownloadThreadParams>();
    params->m_pDocument = &m_strategy;
    params->m_pDialog = dialog;
    params->m_strDownloadFile = m_strDownloadFile;
    params->m_bPending = m_strategy.GetBackgroundDownload() == 1 ? 1 : 0;
    params->m_bArchivePermission = archivePermission;
    params->m_bRedundancy = m_strategy.IsControllerRedundancyEnabled() ? 1 : 0;
    params->m_nConnection = kConnection;
    params->m_nTimeoutToRestore = oldLimit;
    const int result = NxRunDownloadSequence(DownloadStrategyThread, params);

    if (!m_strategy.GetDebugDude()) {
        m_pEngine = nullptr;
        return false;
    }
    // A cancelled download may still be writing the archive: the engine's lock is released and
    // the partial run file forgotten once it is done, before the connections close (closed, they
    // could no longer reach the engine, which would keep its lock).
    bool failed = result == 4;
    if (result == 4) {
        while (m_strategy.IsArchiveInProgress() || m_pEngine->m_bArchiveDownloadActive)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (m_pEngine->IsConnectionOpen(kConnection)) {
            m_pEngine->ReleaseEngineLock(kConnection);
            if (m_strategy.GetBackgroundDownload() != 1)
                m_pEngine->ForgetRunFile(kConnection);
        }
    }
    const int finalStatus = dialog->GetFinalStatus();
    if (finalStatus == 0)
        m_pEngine->FinishConnections(m_strategy.GetBackgroundDownload());
    else
        m_pEngine->CloseConnections();
    if (finalStatus != 0)
        failed = true;

    if (result == 2 || result == 3) {
        int code = 0;
        if (!m_pEngine->SwapDictionary(result == 3 ? 1 : 0, &code)) {
            failed = true;
        } else if (code != 0) {
            char text[200] = {};
            int length = 0;
            NxMessageBox(FbLookupErrorText(static_cast<uint16_t>(code), text, sizeof text, &length)
                             ? NxFormat("Unable to switch over to the new stategy.\n\n%s\n\nError code: %d",
                                        text, code)
                             : NxFormat("Unable to switch over to the new stategy.\n\nError code: %d", code),
                         MB_OK | MB_ICONWARNING);
            failed = true;
        }
    }
    return !failed;
}

bool NxDebugEntry::SetUpWithoutDownload() {
    m_pEngine->ReadBreakpoints(m_strategy.GetBreakpointRecords(), kConnection);
    int32_t& portSetUpPending = m_pActive->m_arrnPortValue5[NxVintraController::kMarkEntry];
    if (!portSetUpPending)
        return true;
    int oldLimit = 0;
    int32_t limit = 0;
    if (!ReadReplyLimits(oldLimit, limit))
        return false;
    m_pEngine->SetReplyTimeout(std::max(limit, int32_t(oldLimit)), kConnection);
    if (!m_pEngine->InitPorts(kConnection) || !m_pEngine->MakeCheck(kConnection))
        return false;
    m_pEngine->SetReplyTimeout(oldLimit, kConnection);
    portSetUpPending = 0;
    m_app.GetDataDude().SaveControlEngines(1);
    return true;
}

bool NxDebugEntry::StartPolling(bool subroutinesToo) {
    if (NxStrategyViewSeam* view = m_strategy.GetFirstView(); view && subroutinesToo)
        view->m_bTaskStatusWanted = 1;
    if (subroutinesToo)
        NxModeSupport::SetFlowchartDocumentsMode(m_app, m_strategy.GetMode());
    else
        NxModeSupport::SetChartDocumentsMode(m_app, m_strategy.GetMode());
    if (!m_pEngine->PickConnection())
        return Leave();
    g_bDebuggerPolling = 1;
    m_pEngine->m_bPaused = 0;
    if (NxStrategyViewSeam* view = m_strategy.GetFirstView(); view && !subroutinesToo)
        view->m_bTaskStatusWanted = 1;
    return true;
}

bool NxModeSupport::EnterDebugMode(CStrategyDoc& strategy) {
    const NxWaitCursor wait;
    NxLumenApp* app = NxGetApp();
    if (!app)
        return false;
    return NxDebugEntry(strategy, *app).Run();
}
