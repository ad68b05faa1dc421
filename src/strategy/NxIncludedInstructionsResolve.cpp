// The included instructions: resolving the strategy's subroutine files against the disk and
// reloading the instruction files of an owner that opens.

#include "strategy/NxIncludedInstructions.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "core/CursorService.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "database/NxSubroutineFileDialogs.h"
#include "instructions/NxSubroutineAction.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructionsSupport.h"
#include "strategy/NxReferenceCounting.h"

#include <QFileInfo>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUnknownFileText = 2684;
constexpr int kOpenSubroutineTitle = 2054;
constexpr int kSubroutineFilter = 2601;
constexpr int kSelectExtensionFileTitle = 711;
constexpr int kExtensionFileFilter = 2605;
constexpr int kNotFoundReportTitle = 2836;
constexpr int kActionNotFoundLine = 2837;
constexpr int kConditionNotFoundLine = 2838;
constexpr int kResolveReportTitle = 2839;
constexpr int kSubroutinesNotFoundHead = 2840;
constexpr int kRelocateSubroutinesText = 2841;
constexpr int kChangedSubroutinesHead = 2842;
constexpr int kCallingChartsHead = 2843;
constexpr int kReportMargin = 100;

const NxTypeMask kChartKinds(0, NxChart::kChartKind, 0, 0, 0);

// An empty path and a path that names a folder both count as missing, so callers can pass a file
// name that was never filled in.
bool FileExists(const NxFileName& path) {
    return !path.empty() && QFileInfo(path.ToNativePath()).isFile();
}

// Whole seconds since the epoch, the unit in which the result is compared with a stored
// modification time. The caller tests FileExists first, because a missing file has no valid time.
int64_t FileTime(const NxFileName& path) {
    return QFileInfo(path.ToNativePath()).lastModified().toSecsSinceEpoch();
}

// Copies of the strategy's chart items, in database order.
std::vector<std::unique_ptr<NxChart>> ChartItems() {
    // Whole copies are collected before any caller works on them, so updating a chart or opening
    // its document cannot disturb a database walk that is still running.
    std::vector<std::unique_ptr<NxChart>> charts;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    std::unique_ptr<NxLumenItem> item;
    // The item serves as the cursor: GetNextItem receives the current one and replaces it, and a
    // null item ends the walk. With no charts the loop is skipped and the result is empty.
    database.GetFirstItem(item, kChartKinds, NxScopeStrategy, -1, /*typeTest=*/0);
    while (item) {
        if (auto* chart = dynamic_cast<NxChart*>(item.get()))
            charts.emplace_back(static_cast<NxChart*>(chart->Clone().release()));
        database.GetNextItem(item, kChartKinds, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return charts;
}

// Reads the head of the chart's file "<strategy folder><chart name>.cht" into the lists; a chart
// whose name is no item name (it could lead out of the folder) counts as unreadable.
bool ReadChartHead(const CStrategyDoc& strategy, const NxLumenString& chartName,
                   NxLumenObjectList<NxLumenObject>* subroutines, NxLumenObjectList<NxLumenObject>* actions,
                   NxLumenObjectList<NxLumenObject>* conditions) {
    const NxFileName path = strategy.GetChartFile(chartName, ".cht");
    if (path.empty())
        return false;
    return CChartDoc::ReadChartFileHeader(path, nullptr, subroutines, actions, conditions) != 0;
}

// Each asterisk becomes a blank before the trim, so one at the end disappears: "Plant*" gives
// "Plant", while "A*B" gives "A B".
NxLumenString CleanTitle(std::string title) {
    NxLumenString clean(std::move(title));
    clean.ReplaceChar('*', ' ');
    clean.Trim();
    return clean;
}

// A report document with the standard head, or null (batch mode, or none can be made).
NxRichTextDocument* OpenReport(int titleId, const char* strategy, const char* subroutine) {
    NxAppDatabase* app = NxGetAppDatabase();
    // Callers have to test for null, and the work they do besides reporting must not depend on a
    // report being there.
    if (!app || app->IsBatchMode())
        return nullptr;
    NxRichTextDocument* report = app->OpenReportDocument();
    if (!report)
        return nullptr;
    report->SetPrintMargins(kReportMargin, kReportMargin, kReportMargin, kReportMargin);
    report->WriteReportHeader(NxStrings::Get(titleId).c_str(), strategy, nullptr, subroutine);
    report->SetTitle(NxStrings::Get(titleId));
    report->AppendNewLines(2);
    return report;
}

// The caret goes back to the start because the text was appended; the reader then begins at the
// head. The report must not be null.
void ShowReport(NxRichTextDocument* report) {
    report->SetCaretPosition(0);
    report->ShowFrame();
}

// Asks for another location of the missing file until a file of the same name is chosen; the
// chosen path, or empty when the user gives up.
NxFileName RelocateSubroutineFile(const NxFileName& original) {
    const std::string question =
        "The subroutine file \n\"" + original +
        "\"\ndoes not exist.\nCompile errors will result if this subroutine is referenced in "
        "charts.\n\nDo you want to specify a new location for the file?";
    if (NxMessageBox(question, MB_YESNO) != IDYES)
        return {};
    FileDialogRequest request;
    request.title = NxStrings::Get(kOpenSubroutineTitle);
    request.filter = NxStrings::Get(kSubroutineFilter);
    request.defaultExtension = "isb";
    // The dialog starts with the wanted name, extension included, so the user normally has just
    // the folder to change.
    request.fileName = original.GetFileName(true);
    request.options =
        FileDialogRequest::fileMustExist | FileDialogRequest::pathMustExist | FileDialogRequest::hideReadOnly;
    for (;;) {
        const std::vector<std::string> chosen = ChooseSubroutineFilesToOpen(*NxGetAppDatabase(), request);
        if (chosen.empty())
            return {};
        const NxFileName path(chosen.front());
        // The folder may differ, the name may not, apart from upper and lower case: for
        // "D:/Old/Pump.isb" the choice "E:/New/PUMP.ISB" is accepted and "E:/New/Pump2.isb" is
        // refused. Charts refer to a subroutine by this name, so another name would not satisfy
        // their calls.
        if (path.GetFileName(true).CompareNoCase(original.GetFileName(true)) == 0)
            return path;
        const std::string refusal = "The path and file name you specified, \n\"" + path +
                                    "\",\nhas a different file name than the orginal subroutine file,\n\"" +
                                    original +
                                    "\".\nYou must specify a path and file name that includes the original "
                                    "file name.\n\nDo you want to "
                                    "specify a new location for the file?";
        // Yes opens the same request again; No gives the file up just as cancelling the dialog
        // does.
        if (NxMessageBox(refusal, MB_YESNO) != IDYES)
            return {};
    }
}

// The two archived copies of a subroutine file: in "Subs" beside the strategy, then beside it.
std::pair<NxFileName, NxFileName> ArchivedCandidates(const CStrategyDoc& strategy, const NxFileName& path) {
    // The parts are joined without adding a separator, so the folder has to end in one: "C:/S/"
    // and "Mix.isb" give "C:/S/Subs/Mix.isb" and "C:/S/Mix.isb".
    const NxLumenString folder = strategy.GetStrategyPath().GetFolder();
    const NxLumenString name = path.GetFileName(true);
    return {NxFileName(folder + "Subs/" + name), NxFileName(folder + name)};
}

// Whether every included subroutine file is missing and has an archived copy; asks whether to
// use the copies (not in batch mode). True when they are to be used.
bool UseArchivedCopies(CStrategyDoc& strategy, const CStrategyDoc::SubroutineList& entries) {
    size_t seen = 0;
    NxFileName lastOriginal;
    NxFileName lastCandidate;
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        const NxFileName& file = entries.GetAt(i)->GetFileName();
        // One file still in place settles the answer for the whole list. With three entries of
        // which two are missing, the result is false and the missing two are left to be relocated
        // one at a time.
        if (FileExists(file))
            return false;
        const auto [inSubs, beside] = ArchivedCandidates(strategy, file);
        // A single file without a copy also rules the copies out, so a true result promises the
        // caller a copy for each entry.
        if (!FileExists(inSubs) && !FileExists(beside))
            return false;
        ++seen;
        // The last pair is kept for the wording of the question. The text for one file names that
        // file; the text for several names just the folder of the last copy found.
        lastOriginal = file;
        lastCandidate = FileExists(inSubs) ? inSubs : beside;
    }
    // An empty list has passed every test above without finding anything, and must not lead to a
    // question.
    if (seen == 0)
        return false;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app->IsBatchMode()) {
        const std::string folder = lastCandidate.GetFolder();
        const std::string question =
            seen > 1
                ? "The subroutine files were not found in their original location. Archived copies were "
                  "found "
                  "at\n\n\"" +
                      folder + "\"\n\nDo you want to use the subroutines from this location?"
                : "The subroutine file \n\n\"" + lastOriginal +
                      "\"\n\nwas not found in its original location. An archived copy was found at\n\n\"" +
                      folder + "\"\n\nDo you want to use the subroutine from this location?";
        if (NxMessageBox(question, MB_YESNO) != IDYES)
            return false;
    }
    // The entries are about to get new paths, so the strategy has to be saved. Batch mode arrives
    // here without a question and takes the copies.
    strategy.SetModifiedFlag(1);
    return true;
}

// Whether two parameter lists differ in a kind or a prompt, as far as both go.
bool ParametersChanged(const NxSubroutineInfo& before, const NxSubroutineInfo& after) {
    const auto& a = before.GetOperands();
    const auto& b = after.GetOperands();
    // The comparison ends with the shorter list: two parameters against three count as unchanged
    // when the first two agree in kind and prompt.
    for (size_t i = 0; i < a.GetCount() && i < b.GetCount(); ++i)
        if (a.GetAt(i)->GetTypeMask() != b.GetAt(i)->GetTypeMask() ||
            a.GetAt(i)->GetPrompt() != b.GetAt(i)->GetPrompt())
            return true;
    return false;
}

// An entry just loaded from its file knows nothing of its use in the strategy, so the reference
// count and the online and download state come from the entry it replaces.
void TakeOverState(NxSubroutineInfo& entry, const NxSubroutineInfo& from) {
    entry.SetRefCount(from.GetReferenceCount());
    entry.SetOnlineFirstReference(from.GetOnlineFirstReference());
    entry.SetCodeDownloaded(from.GetCodeDownloaded());
}

// A subroutine whose parameters changed while called, with its calling charts and their blocks.
struct ChangedSubroutine {
    NxLumenString path;
    struct Caller {
        NxLumenString chart;
        std::string blocks;
    };
    std::vector<Caller> callers;
};

// The ids of the chart's action blocks that call the subroutine of that name (exact), as "%d ".
std::string CallingBlocks(CStrategyDoc& strategy, int chartId, const NxLumenString& name) {
    // OpenChartForBuild tells through this flag whether it opened the document itself. The chart
    // is closed again at the end just in that case, so one that was already open stays open.
    int openedHere = 0;
    CChartDoc* chart = strategy.OpenChartForBuild(chartId, openedHere);
    std::string blocks;
    if (!chart)
        return blocks;
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    NxDataDude::GraphicCopy graphic;
    database.GetFirstGraphic(graphic, NxScopeChart, chartId);
    while (graphic) {
        if (auto* block = dynamic_cast<NxActionBlock*>(graphic.get())) {
            auto& instructions = block->GetInstructionList();
            for (size_t i = 0; i < instructions.GetCount(); ++i) {
                auto* call = dynamic_cast<NxSubroutineAction*>(instructions.GetAt(i));
                if (call && call->GetExternalInstructionName() == name) {
                    blocks += NxFormat("%d ", block->GetId());
                    // One call is enough to list the block; without the break a block with two
                    // calls would have its id printed twice.
                    break;
                }
            }
        }
        database.GetNextGraphic(graphic, NxScopeChart, chartId);
    }
    if (openedHere)
        strategy.CloseBuildDocument(*chart);
    return blocks;
}

} // namespace

// Refills the strategy's list from a copy, entry by entry. A nonzero reload loads each file in
// full; zero reads the file's head and loads it in full when the parameters have changed. The
// result is 1 when no subroutine in use has changed, and 0 when a file could not be read or a used
// one has changed, in which case the strategy has been marked for a full compile and saved.
int NxIncludedInstructions::ResolveSubroutineFiles(int reload) {
    const NxWaitCursor wait;
    CStrategyDoc* strategy = NxIncludedStrategy();
    if (!strategy)
        return 1;
    SetInstructionContext(ownerStrategy, -1);
    CStrategyDoc::SubroutineList& list = strategy->GetIncludedSubroutines();
    // The copy must be taken before the list is emptied. It owns the entries the loop refers to,
    // so those references stay valid while the strategy's list is filled again.
    std::unique_ptr<CStrategyDoc::SubroutineList> old = list.Clone();
    list.DeleteAll();

    // A file that cannot be read ends the run; the entries not yet dealt with go back into the
    // strategy's list so that a later save keeps them.
    auto fail = [&](size_t from) {
        for (size_t i = from; i < old->GetCount(); ++i)
            list.Add(std::unique_ptr<NxSubroutineInfo>(
                static_cast<NxSubroutineInfo*>(old->GetAt(i)->Clone().release())));
        return 0;
    };

    // Asked once, before the loop, and the answer holds for all entries.
    const bool archived = UseArchivedCopies(*strategy, *old);
    std::vector<std::string> notFound;
    std::vector<ChangedSubroutine> changed;
    bool usedSubroutineChanged = false;
    NxStrategyTree* tree = strategy->GetStrategyTree();
    for (size_t index = 0; index < old->GetCount(); ++index) {
        NxSubroutineInfo& entry = *old->GetAt(index);
        NxFileName file = entry.GetFileName();
        bool available = FileExists(file);
        if (!available && archived) {
            const auto [inSubs, beside] = ArchivedCandidates(*strategy, file);
            // The copy in "Subs" wins when both exist. The result needs no further test, since
            // UseArchivedCopies has found at least one of the two for each entry.
            file = FileExists(inSubs) ? inSubs : beside;
            available = true;
        } else if (!available) {
            file = RelocateSubroutineFile(file);
            available = !file.empty();
        }
        // The new path goes into the old entry first, so the clone made further down already
        // carries it. An entry that was not found keeps its former path, which the removal steps
        // need for their lookups.
        if (available)
            entry.SetFileName(file);

        if (!available) {
            // A file name that is just the text for an unknown file tells the reader nothing, so
            // the report shows the subroutine's name instead: "Mix" is listed as "Mix.isb" in
            // quotes.
            const bool unknown = entry.GetFileName().CompareNoCase(NxStrings::Get(kUnknownFileText)) == 0;
            notFound.push_back(
                "\"" + (unknown ? std::string(entry.GetName() + ".isb") : std::string(entry.GetFileName())) +
                "\"");
            if (tree && entry.GetTreeItem())
                tree->DeleteTreeNode(entry.GetTreeItem());
            if (NxLumenObject* listed =
                    strategy->GetIncludedSubroutineFiles().FindByName(entry.GetFileName()))
                strategy->GetIncludedSubroutineFiles().RemoveByName(listed->GetName());
            auto& actions = NxCatalogueActions();
            // Both name and file must match before the catalogue loses the action; a definition of
            // the same name from another file stays.
            if (NxActionDefinition* definition = actions.FindByName(entry.GetName());
                definition && definition->GetFileName().CompareNoCase(entry.GetFileName()) == 0)
                actions.RemoveById(definition->GetId());
            // The id becomes -1 before the entry is passed on to the strategy. As the loop then
            // moves on without adding anything, the missing subroutine drops out of the strategy's
            // list.
            entry.SetId(-1);
            strategy->PropagateSubroutineChange(entry);
            continue;
        }

        NxSubroutineInfo* fresh = nullptr;
        if (reload) {
            if (!LoadInstructionFile(ownerStrategy, -1, file))
                return fail(index);
            auto element = std::make_unique<NxLumenObject>();
            element->SetName(file);
            strategy->GetIncludedSubroutineFiles().Add(std::move(element));
            // LoadInstructionFile has put its entry into the strategy's list itself, so it is
            // looked up there by the old name rather than added here.
            fresh = list.FindByName(entry.GetName());
            if (!fresh)
                return fail(index + 1);
            TakeOverState(*fresh, entry);
        } else {
            // The clone brings the reference count and the online and download state with it, so
            // this branch needs no TakeOverState.
            auto copy =
                std::unique_ptr<NxSubroutineInfo>(static_cast<NxSubroutineInfo*>(entry.Clone().release()));
            copy->SetCheckDefinitions(1);
            // The header read below fills this list. Emptying it first leaves just the parameters
            // from the file for the comparison with the old entry.
            copy->GetOperands().DeleteAll();
            uint32_t localSpace = 0;
            int64_t time = 0;
            if (!CSubroutineDoc::ReadSubroutineFileHeader(file, nullptr, nullptr, &copy->GetOperands(),
                                                          &localSpace, &time, nullptr))
                return fail(index);
            copy->SetLocalSpaceNeeded(localSpace);
            copy->SetModificationTimestamp(time);
            CSubroutineDoc::ReadSubroutineCallList(*copy);
            // The pointer is taken before the move empties the copy; the list then owns the object
            // it points to.
            fresh = copy.get();
            list.Add(std::move(copy));
        }

        if (fresh->GetModificationTimestamp() == entry.GetModificationTimestamp())
            continue;
        // Set before the parameters are compared: a subroutine in use whose file is newer or older
        // calls for a full compile even when its parameters are the same.
        if (entry.GetReferenceCount() > 0)
            usedSubroutineChanged = true;
        if (!ParametersChanged(entry, *fresh))
            continue;
        if (!reload) {
            // The entry added above came from the file's head alone. With changed parameters it is
            // removed and the file loaded in full, and the use state then has to be carried over
            // by hand. With reload set, the full load has already happened.
            const NxSubroutineInfo before = entry;
            RemoveInstructionFile(ownerStrategy, -1, file, /*force=*/1);
            if (!LoadInstructionFile(ownerStrategy, -1, file))
                return fail(index + 1);
            fresh = list.FindByName(before.GetName());
            if (!fresh)
                return fail(index + 1);
            TakeOverState(*fresh, before);
            strategy->PropagateSubroutineChange(*fresh);
        }
        // A subroutine that nothing calls has no calling charts to find, so its change stays out
        // of the report.
        if (entry.GetReferenceCount() != 0)
            changed.push_back({file, {}});
    }

    if (!changed.empty()) {
        NxDataDude& database = NxGetAppDatabase()->GetDataDude();
        for (std::unique_ptr<NxChart>& chart : ChartItems()) {
            NxLumenObjectList<NxLumenObject> used(NxLumenObjectListBase::sortedByName);
            if (!ReadChartHead(*strategy, chart->GetName(), &used, nullptr, nullptr))
                return 0;
            for (ChangedSubroutine& subroutine : changed) {
                // Charts list their subroutines by bare name, so folder and extension are dropped:
                // "C:/S/Mix.isb" is looked up as "Mix".
                const NxLumenString title = NxFileName(subroutine.path).GetFileName(false);
                if (!used.FindByName(title))
                    continue;
                // This chart is a copy made by ChartItems, so the flag has no effect on the
                // database until UpdateItem writes it back.
                chart->m_bNeedsCompile = 1;
                database.UpdateItem(*chart, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                                    /*forceFlag=*/0);
                std::string blocks = CallingBlocks(*strategy, chart->GetId(), title);
                // Each id was written with a blank after it; trimming turns "12 31 " into "12 31",
                // so the bracket in the report closes directly after the last number.
                while (!blocks.empty() && blocks.back() == ' ')
                    blocks.pop_back();
                subroutine.callers.push_back({chart->GetName(), blocks});
            }
        }
    }

    if (!notFound.empty() || !changed.empty()) {
        if (NxRichTextDocument* report =
                OpenReport(kResolveReportTitle, CleanTitle(strategy->GetTitle()).c_str(), nullptr)) {
            if (!notFound.empty()) {
                report->AppendString(NxStrings::Get(kSubroutinesNotFoundHead), NxRichTextDocument::bold);
                report->AppendNewLine();
                for (const std::string& line : notFound)
                    report->AppendString(line + "\r\n");
                report->AppendNewLine();
                report->AppendString(NxStrings::Get(kRelocateSubroutinesText));
            }
            for (size_t i = 0; i < changed.size(); ++i) {
                // The heading is written once, ahead of the first subroutine; the ones after it
                // add just their path and their callers.
                if (i == 0)
                    report->AppendString(NxStrings::Get(kChangedSubroutinesHead), NxRichTextDocument::bold);
                report->AppendNewLine();
                report->AppendString(changed[i].path);
                report->AppendString(NxStrings::Get(kCallingChartsHead), NxRichTextDocument::bold);
                for (const auto& caller : changed[i].callers)
                    report->AppendString("    " + caller.chart + " (Block(s) " + caller.blocks + ")\r\n");
            }
            ShowReport(report);
        }
    }

    // Missing files and changes to unused subroutines do not stop the caller; they leave the
    // result at 1.
    if (!usedSubroutineChanged)
        return 1;
    // The flags are set before the save so that they are in place when the strategy is written.
    // The 0 returned afterwards does not mean that the save failed.
    strategy->SetFullCompileRequired(1);
    strategy->SetNeedsCompile(1);
    strategy->SetRegenerateReferenceCounts(1);
    strategy->SetModifiedFlag(1);
    strategy->SaveStrategy();
    return 0;
}

// ---- Reloading at open ----

namespace {

// Adds the usage of one chart or subroutine to the entries. A name without an entry gets a
// placeholder, which keeps its count until the files are loaded. An action without an entry that
// three charts use once each is added with 1 by the first chart and raised to 3 by the other two.
template <class Entry>
void CountUsage(NxLumenItemList<Entry>* entries, NxLumenObjectList<NxLumenObject>& usage,
                const NxLumenString& placeholderFile, bool subroutines) {
    if (!entries)
        return;
    for (size_t i = 0; i < usage.GetCount(); ++i) {
        const NxLumenObject& element = *usage.GetAt(i);
        if (Entry* entry = entries->FindByName(element.GetName())) {
            entry->SetRefCount(entry->GetReferenceCount() + element.GetRefCount());
            continue;
        }
        auto placeholder = std::make_unique<Entry>();
        placeholder->SetName(element.GetName());
        placeholder->SetRefCount(element.GetRefCount());
        placeholder->SetCheckDefinitions(0);
        // The placeholder path keeps the subroutine's own file name. ResolveSubroutineFiles needs
        // that name to look for archived copies and to check a file the user picks.
        if (subroutines && !element.GetName().empty())
            placeholder->SetFileName(NxFileName("\\" + element.GetName() + ".isb"));
        else
            placeholder->SetFileName(NxFileName(placeholderFile));
        entries->Add(std::move(placeholder));
    }
}

// Loads the extension file, offering to pick another while it fails. The path loaded, or empty.
// Only the user's No ends the offer; a batch run has nobody to pick a file (and its messages
// take their default answer, Yes), so there the file stays unloaded at once.
NxFileName LoadExtensionFile(int ownerKind, int documentId, NxFileName path, bool& relocated) {
    if (NxIncludedInstructions::LoadInstructionFile(ownerKind, documentId, path))
        return path;
    if (NxGetAppDatabase()->IsBatchMode())
        return {};
    for (;;) {
        const std::string question =
            "The file \n\"" + path +
            "\"\neither does not exist or has a bad format.\nCompile errors will result if "
            "the contents are referenced in charts.\n\nDo you want to specify a new file to "
            "be used?";
        if (NxMessageBox(question, MB_YESNO | MB_ICONNONE) != IDYES)
            return {};
        FileDialogRequest request;
        request.title = NxStrings::Get(kSelectExtensionFileTitle);
        request.filter = NxStrings::Get(kExtensionFileFilter);
        request.defaultExtension = "xid";
        request.fileName = path.GetFileName(true);
        request.options = FileDialogRequest::fileMustExist | FileDialogRequest::hideReadOnly;
        const std::vector<std::string> chosen =
            NxGetAppDatabase()->GetFileDialogService().GetOpenFileNames(request);
        // Cancelling the dialog returns to the question, where No is the way out.
        if (chosen.empty())
            continue;
        // The new choice replaces the path, so if it fails to load as well, the next question
        // names that file.
        path = NxFileName(chosen.front());
        if (NxIncludedInstructions::LoadInstructionFile(ownerKind, documentId, path)) {
            relocated = true;
            return path;
        }
    }
}

} // namespace

// Counts the usage, empties the action and condition lists, loads their files again and compares
// the result with the old entries. The result is 0 when a chart's head cannot be read or, for a
// strategy, when ResolveSubroutineFiles returns 0.
int NxIncludedInstructions::ReloadInstructionFiles(int ownerKind, int documentId) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 1;
    SetInstructionContext(ownerKind, documentId);
    // A local copy keeps the list pointers used below steady, since ResolveSubroutineFiles sets
    // the context anew.
    const Context context = s_Context;
    CStrategyDoc* strategy = NxIncludedStrategy();
    auto* subroutine = dynamic_cast<CSubroutineDoc*>(context.document);
    const bool forStrategy = ownerKind == ownerStrategy;
    // An owner without its document or lists has nothing to reload, which counts as success.
    if ((forStrategy && !strategy) || (!forStrategy && !subroutine) || !context.actions ||
        !context.conditions)
        return 1;

    // The files are collected before the usage is counted. CountUsage adds placeholders whose file
    // name is the text for an unknown file, and gathered later that text would be loaded like a
    // path.
    std::vector<NxFileName> files;
    for (ExternalDefList* list : {context.actions, context.conditions})
        for (size_t i = 0; i < list->GetCount(); ++i) {
            const NxFileName& file = list->GetAt(i)->GetFileName();
            // One file can supply several actions and conditions; it is loaded once, in the order
            // of first appearance.
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }

    const NxLumenString unknown = NxStrings::Get(kUnknownFileText);
    // CountUsage adds to the counts it finds, so they have to start from zero or each opening
    // would raise them further.
    context.actions->ResetReferences();
    context.conditions->ResetReferences();
    if (forStrategy) {
        if (context.subroutines)
            context.subroutines->ResetReferences();
        for (std::unique_ptr<NxChart>& chart : ChartItems()) {
            NxLumenObjectList<NxLumenObject> subroutines(NxLumenObjectListBase::sortedByName);
            NxLumenObjectList<NxLumenObject> actions(NxLumenObjectListBase::sortedByName);
            NxLumenObjectList<NxLumenObject> conditions(NxLumenObjectListBase::sortedByName);
            // This return comes before the lists are emptied, so their entries are still there
            // after a failed read.
            if (!ReadChartHead(*strategy, chart->GetName(), &subroutines, &actions, &conditions))
                return 0;
            CountUsage(context.subroutines, subroutines, unknown, true);
            CountUsage(context.actions, actions, unknown, false);
            CountUsage(context.conditions, conditions, unknown, false);
        }
    } else {
        CountUsage(context.actions, subroutine->GetUsedActionFiles(), unknown, false);
        CountUsage(context.conditions, subroutine->GetUsedConditionFiles(), unknown, false);
    }

    // Copied after the counting, so the old lists carry the new counts and the placeholders into
    // the comparison below.
    std::unique_ptr<ExternalDefList> oldActions = context.actions->Clone();
    std::unique_ptr<ExternalDefList> oldConditions = context.conditions->Clone();
    context.actions->DeleteAll();
    context.conditions->DeleteAll();

    NxLumenObjectList<NxLumenObject>& loadedFiles =
        forStrategy ? strategy->GetIncludedExtensionFiles() : subroutine->GetExtensionFiles();
    for (const NxFileName& file : files) {
        bool relocated = false;
        const NxFileName loaded = LoadExtensionFile(ownerKind, documentId, file, relocated);
        // A file that was not loaded needs no message here; those of its definitions that are in
        // use turn up in the comparison as not found.
        if (loaded.empty())
            continue;
        auto element = std::make_unique<NxLumenObject>();
        element->SetName(loaded);
        loadedFiles.Add(std::move(element));
        // A path picked by the user differs from the one the subroutine has stored, so the
        // document has to be saved to keep it.
        if (relocated && !forStrategy)
            subroutine->SetModifiedFlag(1);
    }

    // Opened before it is known whether there is anything to report; without a single line it is
    // closed again unseen.
    NxRichTextDocument* report =
        forStrategy ? OpenReport(kNotFoundReportTitle, CleanTitle(strategy->GetTitle()).c_str(), nullptr)
                    : OpenReport(kNotFoundReportTitle, nullptr, CleanTitle(subroutine->GetTitle()).c_str());
    bool reported = false;
    bool filesChanged = false;
    const std::pair<ExternalDefList*, ExternalDefList*> pairs[] = {{oldActions.get(), context.actions},
                                                                   {oldConditions.get(), context.conditions}};
    for (const auto& [olds, news] : pairs) {
        const int lineId = olds == oldActions.get() ? kActionNotFoundLine : kConditionNotFoundLine;
        for (size_t i = 0; i < olds->GetCount(); ++i) {
            const NxExternalDefInfo& old = *olds->GetAt(i);
            NxExternalDefInfo* fresh = news->FindByName(old.GetName());
            // An old definition that nothing uses may vanish without a line in the report.
            if (old.GetReferenceCount() != 0) {
                if (fresh) {
                    fresh->SetRefCount(old.GetReferenceCount());
                } else if (!app->IsBatchMode()) {
                    if (report)
                        report->AppendString(
                            NxLumenString(NxFormat(NxStrings::Get(lineId).c_str(), old.GetName().c_str(),
                                                   old.GetFileName().c_str())));
                    reported = true;
                }
            }
            // Checked for unused definitions too. A vanished file or a time that differs in either
            // direction counts as a change, so restoring an older file is noticed as well.
            if (fresh && (!FileExists(fresh->GetFileName()) ||
                          FileTime(fresh->GetFileName()) != old.GetFileModificationTime()))
                filesChanged = true;
        }
    }
    if (report) {
        if (reported)
            ShowReport(report);
        else
            app->CloseReportDocument(report);
    }

    // The subroutines come last, with a full load of each file. A subroutine as owner has no such
    // list to resolve and gets 1.
    const int result = forStrategy ? ResolveSubroutineFiles(1) : 1;
    // The counts are regenerated once all the lists have been refilled, and this does not alter
    // the result already obtained.
    if (filesChanged)
        RegenerateReferenceCounts(ownerKind, documentId, 1);
    return result;
}
