// The strategy build: which pieces are out of date, the phases in their fixed order (tags,
// charts, subroutines, run file) and their progress in the build's log window.

#include "strategy/CStrategyDoc.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "charts/NxOpenToCompileScope.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxNameConflictCheck.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"
#include "platform/text/NxTextFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

// Decides which parts of a strategy need compiling and runs the phases that compile them.
// CompileStrategy first works out whether subroutines call other subroutines and whether existing
// code matches that, then hands the result to the chart and subroutine phases. The phases share
// one progress object, held in m_Build for the length of the build, which takes their steps,
// errors and cancellation. Each phase returns 1 or 0, and the run file is built only if none
// failed. Documents opened for compiling are closed again, while those already open are used as
// they are.
constexpr int kStringUnknownException = 2108;
constexpr int kStringCompileProgress = 2121;
constexpr int kStringOnlineChangesPending = 2564;
// The lines a build logs for its errors begin with this.
constexpr const char* kErrorLinePrefix = "    ERROR - ";

const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

bool Exists(const NxLumenString& path) {
    return QFileInfo::exists(NxFileName(path).ToNativePath());
}

bool Contains(const std::vector<NxLumenString>& list, const NxLumenString& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Steps the bar; true when the user has cancelled.
bool StepCancelled(LoggingProgressWindow* progress) {
    // Without a progress object nothing can be cancelled, so the build simply goes on.
    if (!progress)
        return false;
    // The step comes before the question, so the bar moves even for the item at which the user
    // cancels.
    progress->StepIt();
    return progress->IsCancelled();
}

void Status(LoggingProgressWindow* progress, const NxLumenString& text) {
    if (progress)
        progress->SetStatusText(text);
}

// The build's log line for an included subroutine whose file head cannot be read: the file and
// why, so that a failed build never ends with no error counted.
NxLumenString UnreadableSubroutineText(const NxFileName& path) {
    QFile file(path.ToNativePath());
    // This default holds when the file exists and opens, since then only its content can be at
    // fault.
    const char* cause = "it is not a subroutine file or is damaged";
    // Declared outside the branch because cause points into its buffer until the text is formatted
    // below.
    std::string reason;
    if (!file.exists()) {
        cause = "the file does not exist";
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = NxCodePage::FromQStringLossy(file.errorString());
        cause = reason.c_str();
    }
    return NxFormat("The subroutine file \"%s\" cannot be read: %s.", path.c_str(), cause);
}

} // namespace

// ---- What the document templates provide ----

CChartDoc* CStrategyDoc::OpenChartForBuild(int chartId, int& openedHere) {
    // openedHere tells the caller whether it has to close the document. It stays 0 for one that
    // was open already, so the build does not close a chart the user is working on.
    openedHere = 0;
    if (NxAppDatabase* app = NxGetAppDatabase())
        if (auto* open = dynamic_cast<CChartDoc*>(app->FindChartDoc(chartId)))
            return open;
    CChartDoc* opened = OpenChartById(chartId, 0);
    openedHere = opened ? 1 : 0;
    return opened;
}

// Works like OpenChartForBuild, but finds the document by path. Returns null without an
// application object or template, or if the file does not open as a subroutine document. The
// document is opened without being made visible.
CSubroutineDoc* CStrategyDoc::OpenSubroutineForBuild(const NxFileName& path, int& openedHere) {
    openedHere = 0;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    if (auto* open = dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(path)))
        return open;
    NxDocTemplate* subroutines = app->GetSubroutineDocTemplate();
    if (!subroutines)
        return nullptr;
    auto* opened = dynamic_cast<CSubroutineDoc*>(
        subroutines->OpenDocumentFile(path.WithNativeSeparators(), /*makeVisible=*/false));
    openedHere = opened ? 1 : 0;
    return opened;
}

// Meant for documents whose openedHere came back as 1. Nothing may use the reference after this
// call.
void CStrategyDoc::CloseBuildDocument(NxFlowchartDocument& document) {
    document.OnCloseDocument();
}

int CStrategyDoc::CompileChartDocument(CChartDoc& document, LoggingProgressWindow* progress) {
    return document.Compile(progress);
}

int CStrategyDoc::CompileSubroutineDocument(CSubroutineDoc& document, LoggingProgressWindow* progress) {
    return document.Compile(progress);
}

// Returns 1 on success. On failure it returns 0 and leaves needsCompile as the caller set it.
int CStrategyDoc::ReadSubroutineFileHeader(const NxFileName& path, int& needsCompile, int64_t& timestamp) {
    int32_t flag = 0;
    if (!CSubroutineDoc::ReadSubroutineFileHeader(path, &flag, nullptr, nullptr, nullptr, &timestamp,
                                                  nullptr))
        return 0;
    needsCompile = flag;
    return 1;
}

// Appends to names without clearing it, and adds nothing when it returns 0. That happens if the
// chart name gives no path or the file head cannot be read.
int CStrategyDoc::ReadChartSubroutines(const NxLumenString& chartName, std::vector<NxLumenString>& names) {
    NxLumenObjectList<NxLumenObject> subroutines;
    const NxFileName path = GetChartFile(chartName, ".cht");
    if (path.empty() || !CChartDoc::ReadChartFileHeader(path, nullptr, &subroutines, nullptr, nullptr))
        return 0;
    for (size_t index = 0; index < subroutines.GetCount(); ++index)
        names.push_back(subroutines.GetAt(index)->GetName());
    return 1;
}

int CStrategyDoc::WriteChartCallDepth(CChartDoc& document, NxTextFileWriter& file) {
    return document.WriteLocalAllocation(file);
}

// ---- The build ----

int CStrategyDoc::CompileStrategy(int force) {
    // A second build while one runs (the log window pumps the user interface) is refused.
    if (m_Build.m_bBuilding)
        return 0;
    // Asked before the building flag is set, so answering no leaves nothing to undo. Answering yes
    // drops the pending mark.
    if (m_bOnlineChangesPending) {
        if (NxMessageBox(NxStrings::Get(kStringOnlineChangesPending), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return 0;
        m_bOnlineChangesPending = 0;
    }
    // No return lies between here and the line that clears the flag. An early exit added in
    // between would make each later build be refused.
    m_Build.m_bBuilding = 1;
    NxAppDatabase* app = NxGetAppDatabase();
    // Saved first because the steps below read chart and subroutine heads from the files, not from
    // open documents.
    if (app)
        app->OnFileSaveAll();
    // Must run before SubroutineNamingChanged, which is given the flag that this call sets.
    UpdateSubroutinePointerFlag();

    NxDataDude* database = app ? &app->GetDataDude() : nullptr;
    int charts = 0;
    if (database)
        database->CountItems(charts, kCharts, NxScopeStrategy, -1, /*typeTest=*/0, /*scopeOnly=*/1);
    const int subroutines = static_cast<int>(m_pIncludedSubroutines->GetCount());
    if (app && !app->IsBatchMode()) {
        m_Build.m_pProgress = app->GetProgressService().OpenLogging(NxStrings::Get(kStringCompileProgress));
        if (m_Build.m_pProgress) {
            m_Build.m_pProgress->SetStep(1);
            // The tag phase steps the bar twice, each chart and subroutine once, and the final 1
            // is for the run file. With tags, 3 charts and 2 subroutines the range is 2 + 3 + 2 +
            // 1 = 8.
            const int tags = (GetTagsNeedCompiling() || force) ? 2 : 0;
            m_Build.m_pProgress->SetRange(0, tags + charts + subroutines + 1);
        }
    } else if (app) {
        // Nobody sees a batch build's log; it is kept so that a failure can name its first error.
        m_Build.m_pProgress = std::make_shared<ScriptedLoggingProgressWindow>();
    }
    // A plain pointer for use in this method. m_Build keeps the object alive until it is reset
    // near the end.
    LoggingProgressWindow* progress = m_Build.m_pProgress.get();

    // A forced build compiles everything anyway, so the existing code files need not be searched.
    const int namingChanged = force ? 0 : SubroutineNamingChanged(m_bUseShortSubroutineNames);
    // A missing .crn1 file makes the tag phase run even if nothing is marked as changed.
    if (!Exists(GetStrategyFolder() + GetStrategyStem() + ".crn1"))
        SetTagsNeedCompiling(1);

    int ok = 1;
    if (GetTagsNeedCompiling() || force || m_Settings.m_bArchiveToEngine || namingChanged) {
        Status(progress, "Compiling tags...");
        ok = CompileTags();
    }
    Status(progress, "Compiling charts...");
    // A failed phase does not stop the next one, so a single build can report errors from tags,
    // charts and subroutines together. Only the run file needs all three to succeed.
    if (!CompileCharts(force, namingChanged))
        ok = 0;
    Status(progress, "Compiling subroutines...");
    if (!CompileSubroutines(force, namingChanged))
        ok = 0;
    if (ok)
        ok = BuildRunFile();
    else if (progress)
        progress->StepIt();

    if (!ok) {
        // CompileTags may already have cleared this mark. It is set again so that the next build
        // repeats the tag phase after a failure in a later one.
        SetTagsNeedCompiling(1);
        // A scripted log is only present if there is an application object, so app is not null
        // once the cast succeeds. An error text already set is kept.
        if (auto* log = dynamic_cast<ScriptedLoggingProgressWindow*>(progress);
            log && app->GetLastErrorText().empty())
            for (const std::string& line : log->Lines())
                if (line.rfind(kErrorLinePrefix, 0) == 0) {
                    // Only the first error line is taken, without its 12-character prefix: "
                    // ERROR - Tag unknown" becomes "Tag unknown".
                    app->SetLastErrorText(line.substr(std::string_view(kErrorLinePrefix).size()));
                    break;
                }
    } else {
        m_Build.m_bFullCompileRequired = 0;
        Status(progress, "Done.");
    }
    if (progress) {
        progress->ShowSummary();
        // The window waits for the user only if there is a warning or an error to read.
        if (progress->GetWarningCount() || progress->GetErrorCount())
            progress->WaitForClose();
    }
    m_Build.m_pProgress.reset();
    m_Build.m_bBuilding = 0;

    // Only a successful forced build counts down. Starting from 2, the first such build leaves 1
    // and marks the strategy as modified, and the second reaches 0 and saves everything. The mark
    // is set before the save so that the changed counter counts as unsaved.
    if (force && ok && m_Settings.m_nSavesPendingAfterCompile > 0) {
        --m_Settings.m_nSavesPendingAfterCompile;
        SetModifiedFlag(1);
        if (m_Settings.m_nSavesPendingAfterCompile == 0 && app)
            app->OnFileSaveAll();
    }
    return ok;
}

// Sets the flag if at least one included subroutine is both used and itself calls a subroutine. An
// included subroutine that no chart reaches does not count, whatever it calls.
void CStrategyDoc::UpdateSubroutinePointerFlag() {
    m_bUseShortSubroutineNames = 0;
    CollectUsedSubroutines();
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxSubroutineInfo* entry = list.GetAt(index);
        if (Contains(m_lstCompiledSubroutines, entry->GetFileName().GetFileName(false)) &&
            entry->GetCallList().GetCount() > 0) {
            m_bUseShortSubroutineNames = 1;
            return;
        }
    }
}

// Fills m_lstCompiledSubroutines with the subroutines that charts call directly and those reached
// from them through further calls. Each name appears once.
void CStrategyDoc::CollectUsedSubroutines() {
    m_lstCompiledSubroutines.clear();
    NxAppDatabase* app = NxGetAppDatabase();
    // The list is only ever asked about included subroutines: with none included, the header of
    // every chart file need not be read for it.
    if (!app || m_pIncludedSubroutines->GetCount() == 0)
        return;
    // The database walk is finished before the first chart file is read.
    std::vector<NxLumenString> chartNames;
    NxDataDude& database = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    database.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (chart) {
        chartNames.push_back(chart->GetName());
        database.GetNextItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    for (const NxLumenString& chartName : chartNames) {
        std::vector<NxLumenString> called;
        // A chart whose head cannot be read adds no names and does not stop the collection.
        if (!ReadChartSubroutines(chartName, called))
            continue;
        for (const NxLumenString& name : called) {
            if (Contains(m_lstCompiledSubroutines, name))
                continue;
            // Added before its calls are followed. If A calls B and B calls A, the second visit
            // finds A in the list and the recursion ends.
            m_lstCompiledSubroutines.push_back(name);
            AddCalledSubroutines(name);
        }
    }
}

// Follows the calls of one subroutine depth first. A name that is not among the included
// subroutines has no call list here, so nothing more is added for it.
void CStrategyDoc::AddCalledSubroutines(const NxLumenString& name) {
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxSubroutineInfo* entry = list.GetAt(index);
        if (entry->GetName() != name)
            continue;
        const NxSubroutineInfo::CallList& calls = entry->GetCallList();
        for (size_t call = 0; call < calls.GetCount(); ++call) {
            const NxLumenString called = calls.GetAt(call)->GetName();
            if (Contains(m_lstCompiledSubroutines, called))
                continue;
            m_lstCompiledSubroutines.push_back(called);
            AddCalledSubroutines(called);
        }
        return;
    }
}

// Compares existing subroutine code with the form now needed. Code containing the text "SUBR &_s"
// counts as the pointer form, and one file that differs from pointersNeeded is enough to return 1.
// If pointers are needed and Mixer.isc lacks the text, the result is 1; if they are not needed and
// no file has it, 0.
int CStrategyDoc::SubroutineNamingChanged(int pointersNeeded) {
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxLumenString code =
            GetStrategyFolder() + list.GetAt(index)->GetFileName().GetFileName(false) + ".isc";
        NxTextFileReader file;
        // Code that cannot be opened says nothing about the form. CompileSubroutines compiles a
        // subroutine whose code file is missing in any case.
        if (!file.Open(NxFileName(code).ToNativePath()))
            continue;
        int found = 0;
        std::string line;
        while (file.ReadLine(line, 511))
            if (line.find("SUBR &_s") != std::string::npos) {
                found = 1;
                break;
            }
        if (found != (pointersNeeded ? 1 : 0))
            return 1;
    }
    return 0;
}

// Checks names first, then writes the tag files in a fixed order. The needs-compiling mark is
// cleared only if each writer succeeds, so a cancelled or failed run is repeated by the next
// build.
int CStrategyDoc::CompileTags() {
    NxNameConflictCheck check;
    if (!check.Check(NxScopeStrategy, -1)) {
        NxMessageBox(check.GetReport(), MB_OK);
        return 0;
    }
    // The file title is written between double quotes into the controller text.
    const NxLumenString stem = GetStrategyStem();
    // The cast matters where char is signed: byte 0xE4 would be -28, fall below 0x20, and an
    // accented letter would be refused as a control character.
    if (std::any_of(stem.begin(), stem.end(),
                    [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        NxMessageBox(
            NxFormat("Compile error: The strategy file name \"%s\" cannot be written into controller code.",
                     stem.c_str()),
            MB_OK | MB_ICONSTOP);
        return 0;
    }
    LoggingProgressWindow* progress = GetCompileProgress();
    try {
        if (StepCancelled(progress))
            return 0;
        const NxLumenString inc = GetStrategyFolder() + GetStrategyStem() + ".inc";
        // Deleted only after the checks above, so a name conflict or an unusable file name leaves
        // the previous .inc in place.
        if (Exists(inc))
            QFile::remove(NxFileName(inc).ToNativePath());
        // The calls run from left to right and stop at the first failure, so no writer runs after
        // one that failed.
        int ok =
            WritePersistentFile() && CheckRedundantIoUnits() && WriteRunFileHead() && WriteTagDeclarations();
        // The second of the two steps counted for this phase. It is taken even after a failure,
        // which keeps the bar in line with its range.
        if (StepCancelled(progress))
            return 0;
        if (ok)
            ok = WriteIoInitialisation() && WriteDownloadInitFile();
        if (ok)
            SetTagsNeedCompiling(0);
        return ok;
    } catch (const std::exception&) {
        // Turns an exception into a failed phase, so CompileStrategy still reaches the lines that
        // release the progress object and clear the building flag.
        NxMessageBox(NxStrings::Get(kStringUnknownException), MB_OK | MB_ICONSTOP);
        return 0;
    }
}

// Compiles the charts that are marked, lack their .ccd file or are affected by a naming change, or
// all of them when forced. A compile error lets the remaining charts go on. Cancelling, an invalid
// name or a chart that does not open ends the phase at once.
int CStrategyDoc::CompileCharts(int force, int namingChanged) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& database = app->GetDataDude();
    LoggingProgressWindow* progress = GetCompileProgress();
    int result = 1;
    std::unique_ptr<NxLumenItem> item;
    database.GetFirstItem(item, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        // Kept for the step to the next chart, which starts from this id and not from the item's
        // state after compiling.
        const int chartId = item->GetId();
        if (StepCancelled(progress))
            return 0;
        // Lets the window react, including to its cancel button, during an unforced build.
        // CompileStrategy refuses a second build started from here.
        if (progress && !force)
            progress->PumpMessages();
        auto* chart = dynamic_cast<NxChart*>(item.get());
        const NxLumenString name = item->GetName();
        const NxFileName compiled = GetChartFile(name, ".ccd");
        if (compiled.empty()) {
            NxMessageBox(NxChart::InvalidNameText(name), MB_OK | MB_ICONSTOP);
            return 0;
        }
        if (chart && !Exists(compiled))
            chart->m_bNeedsCompile = 1;
        // An item that is not an NxChart has no mark to ask, so it is compiled.
        int needs = chart ? chart->m_bNeedsCompile : 1;
        // The naming form matters only to charts that call subroutines. The file head is read
        // last, when nothing else has already decided that the chart is compiled.
        if (!needs && !force && namingChanged) {
            std::vector<NxLumenString> called;
            if (ReadChartSubroutines(name, called) && !called.empty())
                needs = 1;
        }
        if (needs || force) {
            int openedHere = 0;
            CChartDoc* document = nullptr;
            {
                // The scope covers just the opening and ends before the chart is compiled.
                const NxOpenToCompileScope toCompile;
                document = OpenChartForBuild(chartId, openedHere);
            }
            if (!document) {
                if (progress)
                    progress->AddError(NxFormat("The chart \"%s\" could not be opened.", name.c_str()));
                return 0;
            }
            Status(progress, "  " + document->GetTitle());
            if (chart) {
                // The online change mark is cleared and stored before compiling, so it is gone
                // from the database even if the compile fails.
                chart->m_bOnlineChange = 0;
                database.UpdateItem(*chart, nullptr, /*treeFlag=*/0, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                    /*forceFlag=*/0);
            }
            if (!CompileChartDocument(*document, progress))
                result = 0;
            if (openedHere)
                CloseBuildDocument(*document);
        }
        database.GetItemAfter(item, chartId, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return result;
}

// Compiles included subroutines whose head asks for it or whose code is missing or older than the
// source, or all of them when forced or after a naming change. Each file head is read even in a
// forced build, and an unreadable one ends the phase with an error.
int CStrategyDoc::CompileSubroutines(int force, int namingChanged) {
    LoggingProgressWindow* progress = GetCompileProgress();
    NxAppDatabase* app = NxGetAppDatabase();
    int result = 1;
    // Paths first: compiling may change the list's entries.
    std::vector<NxFileName> paths;
    for (size_t index = 0; index < m_pIncludedSubroutines->GetCount(); ++index)
        paths.push_back(m_pIncludedSubroutines->GetAt(index)->GetFileName());
    for (const NxFileName& listed : paths) {
        if (StepCancelled(progress))
            return 0;
        if (progress && !force)
            progress->PumpMessages();
        const NxLumenString extension = listed.GetExtension();
        // The entry's extension is cut off by its length and .isb put in its place, so the list
        // may name any file of the subroutine.
        const NxFileName path(listed.substr(0, listed.size() - extension.size()) + ".isb");
        auto* document = app ? dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(path)) : nullptr;
        int needsCompile = 0;
        int64_t timestamp = 0;
        if (!ReadSubroutineFileHeader(path, needsCompile, timestamp)) {
            if (progress)
                progress->AddError(UnreadableSubroutineText(path));
            return 0;
        }
        if (!needsCompile) {
            // The code file lies in the strategy folder under the subroutine's bare name, wherever
            // the source is. It is out of date only if strictly older: with a head timestamp of
            // 1000, code from 999 is compiled again and code from 1000 is kept.
            const QFileInfo code(
                NxFileName(GetStrategyFolder() + path.GetFileName(false) + ".isc").ToNativePath());
            if (!code.exists() || code.lastModified().toSecsSinceEpoch() < timestamp)
                needsCompile = 1;
        }
        if (!(needsCompile || force || namingChanged))
            continue;
        int openedHere = 0;
        if (!document) {
            document = OpenSubroutineForBuild(path, openedHere);
            if (!document) {
                if (progress)
                    progress->AddError(
                        NxFormat("The subroutine file \"%s\" could not be opened.", path.c_str()));
                // Unlike an unreadable head, a subroutine that does not open fails the phase but
                // lets the remaining ones be compiled.
                result = 0;
                continue;
            }
        }
        Status(progress, "  " + document->GetTitle());
        if (!CompileSubroutineDocument(*document, progress))
            result = 0;
        // openedHere is still 0 if the document was found open before the head was read, so such a
        // document stays open.
        if (openedHere)
            CloseBuildDocument(*document);
    }
    return result;
}
