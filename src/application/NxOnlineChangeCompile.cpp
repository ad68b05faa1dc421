// The compile of the charts changed in Online mode into their online change files (".con"),
// checked against the datestamps the control engine holds, and their download.

#include "application/CStrategyDocModeSupport.h"
#include "application/NxDownloadSequences.h"
#include "application/NxLumenApp.h"

#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "core/ProgressService.h"
#include "database/NxDataDude.h"
#include "debugger/engine/NxDebugDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/NxStrategyKindMasks.h"

#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <optional>

namespace {

constexpr int kStringQuote = 372;
constexpr int kStringCannotOpenFile = 2103;
constexpr int kStringCompileProgress = 2121;
constexpr int kStringCompilingChart = 2123;
constexpr int kStringNoCommunication = 2541;
constexpr int kStringUnexpectedDatestamp = 2542;
constexpr int kStringNoChartDocument = 2543;
constexpr int kStringNoChartFile = 2544;
constexpr int kStringEarlierThanEngine = 2545;
constexpr int kStringPartialDownload = 2546;
constexpr int kStringNoSubroutines = 2547;
constexpr int kStringCannotCompile = 2549;
// The datestamp query and the download both use this connection, so the charts are checked on the
// same one that receives them.
constexpr int kConnection = 0;
// The progress window with the status line only.
constexpr int kProgressStatusOnly = 3;

void ShowError(const std::string& text) {
    NxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The chart's datestamp on the engine ("mm/dd/yyyy hh:mm:ss", any one-character separators) as
// local time; none for a text that does not read as a date and time.
std::optional<int64_t> ReadDatestamp(const NxLumenString& text) {
    std::tm local{};
    char separators[4] = {};
    // All ten conversions must succeed. "03/15/2024 10:20:30" gives five date parts with their
    // separators and five time parts, while a text that stops after the date gives five and is no
    // datestamp.
    if (NxScan(text, "%d %c %d %c %d %d %c %d %c %d", &local.tm_mon, &separators[0], &local.tm_mday,
               &separators[1], &local.tm_year, &local.tm_hour, &separators[2], &local.tm_min, &separators[3],
               &local.tm_sec) != 10)
        return std::nullopt;
    // The ranges are tested before mktime, which would not refuse a wrong field but carry it over:
    // month 13 would become January of the next year.
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 ||
        local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 60 || local.tm_hour < 0 ||
        local.tm_min < 0 || local.tm_sec < 0)
        return std::nullopt;
    // std::tm counts months from 0 and years from 1900, so 03/2024 becomes 2 and 124. The -1 for
    // daylight saving lets mktime work out whether it applied on that date.
    local.tm_mon -= 1;
    local.tm_year -= 1900;
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<int64_t>(time);
}

// The online change files are newer than the chart they were compiled from, or compiled again.
bool IsNewerThan(const QString& path, int64_t timestamp) {
    // The comparison is strict and in whole seconds: a file written in the same second as the
    // chart's time counts as old and is generated again. A missing file is not newer either.
    const QFileInfo file(path);
    return file.exists() && file.lastModified().toSecsSinceEpoch() > timestamp;
}

} // namespace

// One run of the online change compile over the strategy's charts.
class NxOnlineChangeCompile {
public:
    NxOnlineChangeCompile(CStrategyDoc& strategy, NxLumenApp& app, NxDebugDude& engine)
        : m_strategy(strategy), m_app(app), m_engine(engine) {}

    int Run();

private:
    // 0 ends the compile with 0; 1 goes on with the next chart.
    int CompileChart(NxChart& chart);
    int GenerateOnlineChangeFile(NxChart& chart, const NxLumenString& path);
    int DownloadFiles();

    CStrategyDoc& m_strategy;
    NxLumenApp& m_app;
    NxDebugDude& m_engine;
    // Opened by the first chart that is really compiled, reused by the later ones and released
    // before the download window appears.
    std::unique_ptr<ProgressWindow> m_pProgress;
    // The model paths of the files to send, in the order in which the database lists the charts.
    std::vector<NxLumenString> m_lstFiles;
    // Set once the partial download question has been put, so one run asks it at most once.
    bool m_bAsked = false;
};

// Works in two passes: every chart is checked and compiled first, and the collected files are
// downloaded afterwards. A chart that fails or a question answered with No therefore ends the run
// before anything is sent. With no file to send the result is 1 and no download window opens.
int NxOnlineChangeCompile::Run() {
    NxDataDude& database = m_app.GetDataDude();
    std::unique_ptr<NxLumenItem> item;
    for (database.GetFirstItem(item, NxStrategyKinds::kCharts, NxScopeStrategy, -1, 0); item;
         database.GetNextItem(item, NxStrategyKinds::kCharts, NxScopeStrategy, -1, 0)) {
        auto* chart = dynamic_cast<NxChart*>(item.get());
        if (chart && !CompileChart(*chart))
            return 0;
    }
    m_pProgress.reset();
    return m_lstFiles.empty() ? 1 : DownloadFiles();
}

// Compares the chart's own time with the engine's datestamp, makes the online change file where it
// is needed and puts it on the download list. A result of 1 does not mean that the chart was
// listed: one the engine already has is passed over.
int NxOnlineChangeCompile::CompileChart(NxChart& chart) {
    // The name is sent to the engine and names the chart's files.
    const NxLumenString conPath = m_strategy.GetChartFile(chart.GetName(), ".con");
    if (conPath.empty()) {
        ShowError(NxChart::InvalidNameText(chart.GetName()));
        return 0;
    }
    NxLumenString datestamp;
    if (!m_engine.GetChartDatestamp(chart.GetName(), datestamp, kConnection)) {
        ShowError(NxStrings::Get(kStringNoCommunication));
        return 0;
    }
    datestamp.Trim();
    // Stays empty when the engine answers with a blank text, which means it has no datestamp for
    // this chart. A text that cannot be read is handled like a failed query, not like a missing
    // datestamp.
    std::optional<int64_t> engineTime;
    if (!datestamp.empty()) {
        engineTime = ReadDatestamp(datestamp);
        if (!engineTime) {
            ShowError(NxStrings::Get(kStringNoCommunication));
            return 0;
        }
    }
    // Without an online change the engine should have no datestamp for the chart. If it has one,
    // the two sides disagree and the run stops.
    if (!chart.m_bOnlineChange) {
        if (engineTime) {
            ShowError(NxFormat(NxStrings::Get(kStringUnexpectedDatestamp).c_str(), chart.GetName().c_str()));
            return 0;
        }
    } else {
        const NxLumenString chartFile = m_strategy.GetChartFile(chart.GetName(), ".cht");
        if (!QFile::exists(NxNativePath::FromModelPath(chartFile))) {
            ShowError(NxFormat(NxStrings::Get(kStringNoChartFile).c_str(), chart.GetName().c_str()));
            return 0;
        }
        // An open document answers from memory, a closed chart from the head of its file. A file
        // whose schema has no time leaves the 0, which is earlier than a usual engine datestamp
        // and so leads to the question below.
        int64_t timestamp = 0;
        if (CChartDoc* open = m_app.FindChartDoc(chart.GetId()))
            timestamp = open->GetModificationTimestamp();
        else if (!CChartDoc::ReadChartFileHeader(chartFile, &timestamp, nullptr, nullptr, nullptr))
            return 0;
        if (engineTime) {
            // With an engine time of 1000, a chart of 1000 is skipped, a chart of 900 goes on only
            // after a Yes, and a chart of 1100 goes on without a question.
            if (timestamp == *engineTime)
                return 1; // the engine has this change already
            if (timestamp < *engineTime &&
                NxMessageBox(kStringEarlierThanEngine, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return 0;
        }
        if (!m_bAsked) {
            m_bAsked = true;
            if (NxMessageBox(kStringPartialDownload, MB_YESNO) != IDYES)
                return 0;
        }
        // The mark is handed to the database before the file is made, so it outlasts a failed
        // compile or a cancelled download.
        chart.m_nUnstored[0] = 1;
        m_app.GetDataDude().UpdateItem(chart, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                       /*forceFlag=*/0);
        // A file newer than the chart is used as it is: a download cancelled earlier is only
        // repeated.
        if (!IsNewerThan(NxNativePath::FromModelPath(conPath), timestamp) &&
            !GenerateOnlineChangeFile(chart, conPath))
            return 0;
    }
    // The mark decides here, not the branch above: a chart without an online change that still
    // carries it from earlier is listed too.
    if (chart.m_nUnstored[0])
        m_lstFiles.push_back(conPath);
    return 1;
}

// Writes the changed subroutines, closes the file, and then has the chart compiler add the chart's
// code to it. The order matters because the compiler appends to what is already there.
int NxOnlineChangeCompile::GenerateOnlineChangeFile(NxChart& chart, const NxLumenString& path) {
    int openedHere = 0;
    CChartDoc* document = m_strategy.OpenChartForBuild(chart.GetId(), openedHere);
    if (!document) {
        ShowError(NxFormat(NxStrings::Get(kStringNoChartDocument).c_str(), chart.GetName().c_str()));
        return 0;
    }
    // A document that was already open stays open. Each exit after this point has to call this, or
    // a chart opened for the build would remain open.
    const auto closeIfOpenedHere = [&] {
        if (openedHere)
            m_strategy.CloseBuildDocument(*document);
    };
    const QString nativePath = NxNativePath::FromModelPath(path);
    NxTextFileWriter file;
    if (!file.Open(nativePath)) {
        ShowError(NxStrings::Get(kStringCannotOpenFile) + path + NxStrings::Get(kStringQuote));
        closeIfOpenedHere();
        return 0;
    }
    // Closing counts as part of the writing, so a failure there ends the chart as well. The
    // incomplete file is removed because its fresh date would make IsNewerThan accept it in the
    // next run.
    if (!m_strategy.AppendChangedSubroutines(&file, document) || !file.Close()) {
        ShowError(NxStrings::Get(kStringNoSubroutines));
        QFile::remove(nativePath);
        closeIfOpenedHere();
        return 0;
    }
    if (!m_pProgress)
        m_pProgress =
            m_app.GetProgressService().Open(NxStrings::Get(kStringCompileProgress), kProgressStatusOnly);
    if (m_pProgress)
        m_pProgress->SetStatusText(NxStrings::Get(kStringCompilingChart) + chart.GetName());
    // The chart compiler appends the chart's code to the online change file.
    const int compiled = m_strategy.CompileChartDocument(*document, nullptr);
    // The document may be gone after this call, so the lines below use the chart item.
    closeIfOpenedHere();
    if (!compiled) {
        ShowError(NxFormat(NxStrings::Get(kStringCannotCompile).c_str(), chart.GetName().c_str()));
        QFile::remove(nativePath);
        return 0;
    }
    return 1;
}

// Runs the download of the listed files under a progress window and turns its outcome into 0 or 1.
// Without a window there is no download and the result is 0.
int NxOnlineChangeCompile::DownloadFiles() {
    const int flags = NxDownloadWindowLayout(m_strategy.GetSettings(), /*background=*/false);
    std::shared_ptr<NxDownloadProgressSeam> dialog =
        m_app.GetUiHooks().Debug().CreateDownloadProgress(flags, /*fullDownload=*/0, m_lstFiles);
    if (!dialog)
        return 0;
    auto params = std::make_shared<NxDownloadThreadParams>();
    params->m_pDocument = &m_strategy;
    params->m_pDialog = dialog;
    params->m_bPending = 0;
    params->m_bArchivePermission = 1;
    params->m_bRedundancy = m_strategy.IsControllerRedundancyEnabled() ? 1 : 0;
    params->m_nConnection = kConnection;
    params->m_nTimeoutToRestore = -1;
    params->m_lstFiles = m_lstFiles;
    // Result 4 gives 0. Result 1 leaves the answer to the window's final status, where 0 means
    // success. Any other result gives 1.
    const int result = NxRunDownloadSequence(DownloadOnlineChangesThread, params);
    if (result == 4)
        return 0;
    if (result == 1)
        return dialog->GetFinalStatus() == 0 ? 1 : 0;
    return 1;
}

// Needs the application and an engine of type NxDebugDude and returns 0 without a message when
// either is missing. The run's state lives for this one call.
int NxModeSupport::CompileOnlineChanges(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    auto* engine = dynamic_cast<NxDebugDude*>(strategy.GetDebugDude());
    if (!app || !engine)
        return 0;
    return NxOnlineChangeCompile(strategy, *app, *engine).Run();
}
