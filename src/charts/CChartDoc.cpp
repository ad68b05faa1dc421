/*
 * Connects an open flowchart with its chart item in the strategy database and with its ".cht"
 * file. The methods look the item up by m_Id when they need it, change their own object and hand
 * it back through UpdateChartItem; a change not handed back is lost. A save writes a temporary
 * file, commits the chart's changes together with a stamp of that file, and then puts the file in
 * place of the old one. Opening and closing carry the window placement, scroll position and zoom
 * between the item and the document. A rename moves the file first and ends in a save.
 */
#include "charts/CChartDoc.h"

#include "charts/NxChart.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxCommandIds.h"
#include "core/NxRichTextDocument.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxCommitDeferral.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFaultSim.h"
#include "platform/system/NxFileLock.h"
#include "platform/system/NxFileStamp.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxFormatMessage.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ctime>

#include <sys/stat.h>

namespace {

constexpr int kInstructionsTitleSuffix = 2607; // " - Instructions"
constexpr int kInstructionsReportTitle = 2608; // "Chart Block Instructions"

constexpr int kHeadSchemaWithLists = 3; // schemas 1 and 2 have no time and no usage lists

constexpr int kWriteProtectedText = 2609;   // "Cannot open chart %1\nbecause the file is write protected."
constexpr int kClearBreakpointsText = 2152; // "There are breakpoints set in this chart. ..."
constexpr int kLeaveStepModeText = 2153;    // "This chart is in step mode or is autostepping. ..."

// The chart's status bits as the control engine reports them.
constexpr uint32_t kStatusStepping = 0x04;
constexpr uint32_t kStatusBreakpoints = 0x08;

// ClearBreakpoints: the slots and the control engine's.
constexpr int kClearSlotsAndEngine = 3;

// The file name without its last extension.
NxLumenString BaseName(const NxFileName& path) {
    return path.GetFileName(false);
}

// Moves a renamed chart's file to its new name; false, with a message saying why, when the file
// stays where it was. A file already holding the new name is left alone: it may belong to another
// strategy of the folder, and a chart file is never replaced by a rename. A chart never saved has
// no file yet: its save writes the new one.
bool MoveChartFile(const NxFileName& from, const NxFileName& to) {
    QFile file(from.ToNativePath());
    if (!file.exists())
        return true;
    const QString target = to.ToNativePath();
    // QFileInfo::exists follows links and reports a link with a missing target as absent, so links
    // are tested separately. Such a name is taken as well.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        NxMessageBox(NxFormat("The chart cannot be renamed: the file \"%s\" already exists.", to.c_str()),
                     MB_OK | MB_ICONSTOP);
        return false;
    }
    // A simulated fault is tested first and skips the real rename, so the failure path can be
    // exercised with the file left where it is.
    if (NxFaultSim(NxFault::fileCommit, target) || !file.rename(target)) {
        const std::string cause = NxCodePage::FromQStringLossy(file.errorString());
        NxMessageBox(NxFormat("The chart file \"%s\" could not be renamed to \"%s\". %s", from.c_str(),
                              to.c_str(), cause.c_str()),
                     MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Null without an application or without an open strategy; callers have to test for it.
NxStrategyDocumentSeam* StrategyDoc() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

// "Read-only" is the owner's write bit, so the rule holds whoever runs the program.
// One status call: a build opens every chart of the strategy.
bool IsWriteProtected(const std::string& path) {
    struct stat status {};
    // A file that cannot be queried, such as a missing one, counts as writable here, so it is the
    // open itself that fails.
    return stat(path.c_str(), &status) == 0 && !(status.st_mode & S_IWUSR);
}

// The failure of putting the written chart file in place of the old one.
NxArchiveException NotReplaced(const std::string& temporary, const std::string& target) {
    return NxArchiveException(NxArchiveException::badFile,
                              "cannot replace " + target + " by its new content " + temporary);
}

// The open document of the chart, if any, has unsaved changes again.
void MarkUnsaved(int chartId) {
    // A chart that has been closed in the meantime has no document to mark, and nothing happens.
    NxAppDatabase* app = NxGetAppDatabase();
    if (NxFlowchartDocumentSeam* open = app ? app->FindChartDoc(chartId) : nullptr)
        open->SetModifiedFlag(1);
}

} // namespace

const NxRuntimeClass& CChartDoc::ArchiveClass() {
    // Built on the first call, so it does not matter which static object of the program asks for
    // it first.
    static const NxRuntimeClass rc("CChartDoc", kHeadSchemaWithLists | NxVersionableSchema, nullptr, nullptr);
    return rc;
}

namespace {
// Registered when the program starts, so an archive can name the class before any is made.
[[maybe_unused]] const NxRuntimeClass& kRegisterCChartDocClass = CChartDoc::ArchiveClass();
} // namespace

// Returns an item that the caller owns, or null when there is no application, no such id or an
// item of another type.
std::unique_ptr<NxChart> CChartDoc::FindChartItem() const {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, m_Id, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), 0, -1);
    // The type is tested before the pointer is released: an item of the wrong type still belongs
    // to its holder and is freed on return.
    if (!dynamic_cast<NxChart*>(item.get()))
        return nullptr;
    return std::unique_ptr<NxChart>(static_cast<NxChart*>(item.release()));
}

void CChartDoc::UpdateChartItem(NxChart& chart) const {
    if (NxAppDatabase* app = NxGetAppDatabase())
        app->GetDataDude().UpdateItem(chart, app->GetStrategyDoc(), /*treeFlag=*/1, NxScopeStrategy, -1,
                                      /*scriptFlag=*/0, /*forceFlag=*/0);
}

// The head is the time followed by the three usage lists, and the flowchart comes after it.
// ReadChartFileHeader reads the same head by itself, so a change to its order or content must be
// made in both places.
void CChartDoc::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The time moves on only when the chart needs compiling. Saving a chart after moving its
        // window or changing its description keeps the old time, so it can still equal the
        // engine's datestamp and the online change compile passes over it.
        if (const std::unique_ptr<NxChart> chart = FindChartItem(); chart && chart->m_bNeedsCompile)
            m_ModificationTimestamp = static_cast<int64_t>(std::time(nullptr));
        ar.WriteClass(&ArchiveClass());
        ar << m_ModificationTimestamp;
        NxXmlDump::OpenObject("<CChartDoc>");
        NxXmlDump::WriteTimeStamp(&m_ModificationTimestamp, "m_ModificationTimestamp");
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
        NxFlowchartDocument::Serialize(ar);
        NxXmlDump::CloseObject("</CChartDoc>");
        return;
    }
    ar.ReadClass(&ArchiveClass());
    // For schemas 1 and 2 the flowchart follows the class directly. The time and the lists then
    // keep the values they had before the read.
    if (ar.GetObjectSchema() >= kHeadSchemaWithLists) {
        ar >> m_ModificationTimestamp;
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
    }
    NxFlowchartDocument::Serialize(ar);
}

// Derives the final and the temporary path. The strategy's folder comes first, then the folder of
// the given path, then the document's own. With a strategy in "C:\Plant\", the path
// "D:\Old\Pump.cht" gives "C:\Plant\Pump.cht" and "C:\Plant\Pump.$cht". Both lie in one folder, as
// the replacement by a sibling file needs.
void CChartDoc::GetSavePaths(const NxFileName& path, NxFileName& target, NxFileName& temporary) const {
    NxFileName folderOf;
    if (NxAppDatabase* app = NxGetAppDatabase())
        if (const NxStrategyDocumentSeam* strategy = app->GetStrategyDoc())
            folderOf = strategy->GetStrategyPath();
    NxLumenString folder = folderOf.GetUncServer() + folderOf.GetDrive() + folderOf.GetDirectory();
    if (folder.empty())
        folder = path.GetFolder();
    if (folder.empty())
        folder = GetPathName().GetFolder();
    // An empty path, as the rename passes it, stands for the document's current path.
    const NxLumenString name = BaseName(path.empty() ? GetPathName() : path);
    target = NxFileName(folder + name + ".cht");
    temporary = NxFileName(folder + name + ".$cht");
    // For "Pump.cht.cht" the base name is "Pump.cht". It is used unchanged as the target, and the
    // temporary file becomes "Pump.$cht".
    if (NxEndsWithNoCase(name, ".cht")) {
        // A doubled extension: the name already is the file's.
        target = NxFileName(folder + name);
        temporary = target;
        temporary.RenameExtension(".$cht");
    }
}

// Goes through four steps: write the temporary file, read its stamp, commit the database changes
// with that stamp, replace the old file. A failure before the last step leaves the old chart file
// untouched. In a batch of saves the result 1 means that the replacement is still to come.
int CChartDoc::OnSaveDocument(const NxFileName& path) {
    NxFileName target;
    NxFileName temporary;
    GetSavePaths(path, target, temporary);
    // The base class writes to the temporary path. If that fails, neither the database nor the old
    // file has been touched.
    if (!NxFlowchartDocument::OnSaveDocument(temporary))
        return 0;
    // The file calls take the file system's bytes; the messages name the model paths.
    const std::string nativeTemporary = temporary.ToFileSystemPath();
    // The stamp is taken from the file as read back from disk, with the size that the save
    // reported. An empty stamp means that the content could not be confirmed, so nothing is
    // committed for it.
    const std::string stamp = NxFileContentStamp(nativeTemporary, GetSavedSize());
    if (stamp.empty()) {
        ReportSaveLoadException(
            temporary, NxArchiveException(NxArchiveException::badFile, "cannot read back " + temporary),
            true);
        SetModifiedFlag(1);
        return 0;
    }
    NxAppDatabase* app = NxGetAppDatabase();
    NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (strategy) {
        // The counts are folded in before the commit so that they are part of it. A refused commit
        // folds them out again, and the chart's references are dropped only after a successful
        // one.
        strategy->FoldChartReferenceCounts(m_Id, 1);
        if (!strategy->CommitChartChanges(m_Id, stamp)) {
            // The old file stays and the written one waits beside it; the chart still has
            // unsaved changes.
            strategy->FoldChartReferenceCounts(m_Id, 0);
            SetModifiedFlag(1);
            return 0;
        }
        // The folded counts are committed now (in a batch: in its commit), whatever becomes of
        // the file.
        strategy->DropChartReferences(m_Id);
    }
    // Without a strategy there is nothing to commit, and the file is replaced directly.
    const std::string nativeTarget = target.ToFileSystemPath();
    if (NxCommitDeferral::Waiting()) {
        // The commit that holds the new file's stamp comes at the end of a batch of saves: the
        // file replaces the old one after it. By then this document may be closed.
        const int chartId = m_Id;
        // The functions hold copies of the id and the paths and not the document itself, because
        // they may run after it has been destroyed. MarkUnsaved looks for an open document by id
        // at that time.
        NxCommitDeferral::AfterCommit(
            [chartId, nativeTemporary, nativeTarget, temporary, target] {
                if (NxReplaceFileWithSibling(nativeTemporary, nativeTarget))
                    return;
                NxMessageBox(target + "\n\n" + NotReplaced(temporary, target).what(), MB_OK | MB_ICONSTOP);
                MarkUnsaved(chartId);
            },
            [chartId] { MarkUnsaved(chartId); });
        return 1;
    }
    if (!NxReplaceFileWithSibling(nativeTemporary, nativeTarget)) {
        // The database names the written file: the next open of the strategy puts it in place.
        ReportSaveLoadException(target, NotReplaced(temporary, target), true);
        SetModifiedFlag(1);
        return 0;
    }
    return 1;
}

// Reads the head of a chart file without loading the flowchart. Each output may be null. A read
// that fails returns 0 and leaves the outputs as they were, because the lists are first read into
// local ones.
int CChartDoc::ReadChartFileHeader(const std::string& path, int64_t* time,
                                   NxLumenObjectList<NxLumenObject>* subroutines,
                                   NxLumenObjectList<NxLumenObject>* actionFiles,
                                   NxLumenObjectList<NxLumenObject>* conditionFiles) {
    NxLumenObjectList<NxLumenObject> read[3];
    int64_t storedTime = 0;
    bool withLists = false;
    try {
        NxArchive ar = NxArchive::FromFile(NxNativePath::FromModelPath(path));
        ar.ReadClass(&ArchiveClass());
        // An older file still gives 1: the caller's time stays unchanged, so it needs a starting
        // value, and the requested lists come back empty.
        if (ar.GetObjectSchema() >= kHeadSchemaWithLists) {
            withLists = true;
            ar >> storedTime;
            for (auto& list : read)
                list.Serialize(ar);
        }
    } catch (const NxArchiveException&) {
        return 0;
    }
    if (time && withLists)
        *time = storedTime;
    NxLumenObjectList<NxLumenObject>* outputs[3] = {subroutines, actionFiles, conditionFiles};
    for (int l = 0; l < 3; ++l) {
        if (!outputs[l])
            continue;
        // Earlier entries are removed, so a list used for several charts does not collect them.
        outputs[l]->DeleteAll();
        for (size_t i = 0; i < read[l].GetCount(); ++i) {
            const NxLumenObject& entry = *read[l].GetAt(i);
            // Each entry is rebuilt from its name, id and reference count; nothing else of it is
            // passed on.
            auto copy = std::make_unique<NxLumenObject>();
            copy->SetName(entry.GetName());
            copy->SetId(entry.GetId());
            copy->SetRefCount(entry.GetRefCount());
            outputs[l]->Add(std::move(copy));
        }
    }
    return 1;
}

void CChartDoc::ReportSaveLoadException(const std::string& path, const std::exception& error, bool) {
    NxMessageBox(path + "\n\n" + error.what(), MB_OK | MB_ICONSTOP);
}

void CChartDoc::OnViewPrintInstructions() {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    int byName = 1;
    // The sort order is asked for before the report is opened, so cancelling leaves no empty
    // report behind.
    if (!app->GetUiHooks().Charts().ChooseInstructionsSort(byName))
        return;
    NxRichTextDocument* report = app->OpenReportDocument();
    if (!report)
        return;
    const NxLumenString chart = PlainTitle();
    report->SetTitle(chart + NxStrings::Get(kInstructionsTitleSuffix));
    report->SetPrintMargins(100, 100, 100, 100);
    NxLumenString strategy;
    if (const NxStrategyDocumentSeam* strategyDoc = app->GetStrategyDoc()) {
        strategy = strategyDoc->GetTitle();
        // Asterisks in the strategy's title become blanks and the ends are trimmed: "Pump
        // Station*" is printed as "Pump Station".
        strategy.ReplaceChar('*', ' ');
        strategy.Trim();
    }
    report->WriteReportHeader(NxStrings::Get(kInstructionsReportTitle).c_str(), strategy.c_str(),
                              chart.c_str(), nullptr);
    report->AppendNewLines(1);
    report->AppendNewLines(1);
    PrintInstructions(*report, byName);
    // The caret goes back to the start before the frame is shown, so the report opens at its
    // header.
    report->SetCaretPosition(0);
    report->ShowFrame();
}

// ---- Opening and closing ----

int CChartDoc::OnOpenDocument(const std::string& path) {
    // The write bit is tested before anything is read, so a protected chart is refused without a
    // document to undo.
    if (IsWriteProtected(path)) {
        const std::string args[] = {path};
        NxMessageBox(NxFormatMessage(NxStrings::Get(kWriteProtectedText), args));
        return 0;
    }
    NxAppDatabase* app = NxGetAppDatabase();
    if (!NxFlowchartDocument::OnOpenDocument(path)) {
        // The report prepared for the read goes with the failed document.
        if (app && m_pInvalidRefReport)
            app->CloseReportDocument(m_pInvalidRefReport);
        m_pInvalidRefReport = nullptr;
        return 0;
    }
    NxStrategyDocumentSeam* strategy = StrategyDoc();
    // External instructions are linked again once the flowchart has been read. The number of
    // invalid ones decides the report's fate: it is shown if there are any and closed if there are
    // none. In batch mode this step leaves it alone.
    const int invalid = strategy ? strategy->RelinkExternalInstructions(GetScopeKind(), m_Id) : 0;
    if (app && !app->IsBatchMode() && m_pInvalidRefReport) {
        if (invalid) {
            m_pInvalidRefReport->ShowFrame();
        } else {
            app->CloseReportDocument(m_pInvalidRefReport);
            m_pInvalidRefReport = nullptr;
        }
    }
    // The item is marked as open, and the window placement, scroll position and zoom saved at the
    // last close are taken over from it.
    if (std::unique_ptr<NxChart> chart = FindChartItem()) {
        chart->m_bOpen = 1;
        UpdateChartItem(*chart);
        m_Placement = chart->m_WindowPlacement;
        m_ptScrollOrigin = chart->m_ptScrollOrigin;
        m_nZoom = chart->m_nZoom;
    }
    // A chart opened in Debug or Online mode has to be switched to that mode here; in Configure
    // mode nothing is called.
    if (app && app->GetMode() != NxAppCore::modeConfigure)
        SetMode(app->GetMode());
    return 1;
}

// Settles breakpoints and stepping, stores the view state in the item and leaves the base class to
// the end, since the document must not be used after it has closed.
void CChartDoc::OnCloseDocument() {
    NxStrategyDocumentSeam* strategy = StrategyDoc();
    const bool strategyClosing = strategy && strategy->IsClosing();
    // When the whole strategy closes, the questions are skipped, so the user is not asked once for
    // each chart.
    if (GetMode() == modeDebug && !strategyClosing) {
        const uint32_t status = GetChartStatus();
        // The status is read once, before the questions. Answering No leaves the breakpoints set,
        // and the chart closes all the same.
        if ((status & kStatusBreakpoints) &&
            NxMessageBox(NxStrings::Get(kClearBreakpointsText), MB_YESNO | MB_ICONQUESTION) == IDYES &&
            strategy) {
            strategy->ClearBreakpoints(m_Id, kClearSlotsAndEngine);
            strategy->SwitchChartBreakpointsOff(m_Id);
        }
        if ((status & kStatusStepping) &&
            NxMessageBox(NxStrings::Get(kLeaveStepModeText), MB_YESNO | MB_ICONQUESTION) == IDYES)
            OnDebugPause();
        SetMode(modeConfigure);
    }
    if (std::unique_ptr<NxChart> chart = FindChartItem()) {
        // A chart closed along with its strategy keeps its open mark, which tells it apart from
        // one the user closed.
        if (!strategyClosing)
            chart->m_bOpen = 0;
        StoreViewStateInItem(*chart);
        UpdateChartItem(*chart);
    }
    NxFlowchartDocument::OnCloseDocument();
}

void CChartDoc::StoreViewStateInItem(NxChart& chart) {
    const NxFrame* frame = GetFrame();
    // Without a visible window there is no view state worth keeping, and the item keeps the values
    // of the last visible one.
    if (!frame || !frame->IsWindowVisible())
        return;
    SaveViewState();
    chart.m_WindowPlacement = m_Placement;
    chart.m_ptScrollOrigin = m_ptScrollOrigin;
    chart.m_nZoom = m_nZoom;
}

// For callers that do not hold the item: looks it up, fills it and hands it back. A caller with an
// item of its own should use the other form, since its later update would overwrite this one.
void CChartDoc::StoreViewStateInItem() {
    std::unique_ptr<NxChart> chart = FindChartItem();
    if (!chart)
        return;
    StoreViewStateInItem(*chart);
    UpdateChartItem(*chart);
}

// Sets or clears the compile mark on the item and marks the strategy as modified in both cases.
// Clearing it leaves an online change mark in place.
void CChartDoc::SetNeedsCompile(int needsCompile) {
    std::unique_ptr<NxChart> chart = FindChartItem();
    if (!chart)
        return;
    NxStrategyDocumentSeam* strategy = StrategyDoc();
    // In Online mode a change also marks the chart for the online change compile and the strategy
    // as having such changes pending. Without the mark on the chart, that compile would treat it
    // as unchanged.
    if (strategy && strategy->GetMode() == modeOnline && needsCompile) {
        strategy->SetOnlineChangesPending(1);
        chart->m_bOnlineChange = 1;
    }
    chart->m_bNeedsCompile = needsCompile;
    UpdateChartItem(*chart);
    if (strategy)
        strategy->SetModifiedFlag(1);
}

// ---- Commands ----

const NxCommandTable& CChartDoc::GetCommandTable() const {
    // Built on the first call and shared by the charts; the base class's table is given as its
    // parent. Both save commands lead to the same handler, and the Needs entries tie commands to
    // the windows they open.
    static const NxCommandTable table =
        NxCommandTable::Of<CChartDoc>(&this->NxFlowchartDocument::GetCommandTable())
            .On(kCloseCommand, &CChartDoc::OnChartClose)
            .Update(kCloseCommand, &CChartDoc::OnUpdateChartClose)
            .On(kPropertiesCommand, &CChartDoc::OnChartProperties)
            .On(kSaveCommand, &CChartDoc::OnChartSave)
            .Update(kSaveCommand, &CChartDoc::OnUpdateChartSave)
            .On(NxCommandId::kSaveDocument, &CChartDoc::OnChartSave)
            .Update(NxCommandId::kSaveDocument, &CChartDoc::OnUpdateChartSave)
            .On(kRenameCommand, &CChartDoc::OnChartRename)
            .Update(kRenameCommand, &CChartDoc::OnUpdateChartRename)
            .On(kPrintGraphicsCommand, &CChartDoc::OnPrintGraphics)
            .On(kPrintPreviewCommand, &CChartDoc::OnPrintPreviewGraphics)
            .On(kPrintInstructionsCommand, &CChartDoc::OnViewPrintInstructions)
            .Needs(kPropertiesCommand,
                   [](CChartDoc&) { return NxProvidesWindow(ChartUiOperation::EditDefaults); })
            .Needs(kRenameCommand,
                   [](CChartDoc&) { return NxProvidesWindow(ChartUiOperation::EditFlowchartName); })
            .Needs(kPrintGraphicsCommand,
                   [](CChartDoc&) { return NxProvidesWindow(ChartUiOperation::PrintFlowchart); })
            .Needs(kPrintPreviewCommand,
                   [](CChartDoc&) { return NxProvidesWindow(ChartUiOperation::PrintFlowchart); })
            .Needs(kPrintInstructionsCommand,
                   [](CChartDoc&) { return NxProvidesWindow(ChartUiOperation::ChooseInstructionsSort); });
    return table;
}

void CChartDoc::OnChartClose() {
    // The frame can refuse the close, and then nothing has been changed yet.
    if (!CanCloseFrame(GetFrame()))
        return;
    OnCloseDocument();
}

void CChartDoc::OnUpdateChartClose(NxCmdUI& ui) {
    // The command is disabled in Debug mode while the chart is stepping or has breakpoints. A
    // close that does not come through this command meets the questions in OnCloseDocument
    // instead.
    ui.Enable(!(GetMode() == modeDebug && (GetChartStatus() & (kStatusStepping | kStatusBreakpoints))));
}

void CChartDoc::OnPrintGraphics() {
    // Printing and preview share one window operation; the last argument is 0 for printing and 1
    // for the preview.
    if (NxAppDatabase* app = NxGetAppDatabase(); app && GetFirstView())
        app->GetUiHooks().Charts().PrintFlowchart(GetFirstView(), 0);
}

void CChartDoc::OnPrintPreviewGraphics() {
    if (NxAppDatabase* app = NxGetAppDatabase(); app && GetFirstView())
        app->GetUiHooks().Charts().PrintFlowchart(GetFirstView(), 1);
}

// Changes the name, the description or both. For a new name the file is moved first, and the
// document and the database follow only after that has worked, so a refused move leaves everything
// under the old name.
void CChartDoc::OnChartRename() {
    NxAppDatabase* app = NxGetAppDatabase();
    std::unique_ptr<NxChart> chart = FindChartItem();
    if (!app || !chart)
        return;
    NxLumenString name = chart->GetName();
    NxLumenString description = chart->GetDescription();
    if (!app->GetUiHooks().Charts().EditFlowchartName(/*kind=*/1, name, description))
        return;
    NxStrategyDocumentSeam* strategy = app->GetStrategyDoc();
    if (name != chart->GetName()) {
        // The name becomes a file name: nothing is moved for a name that could leave the folder.
        const NxFileName renamed = NxChart::FileInFolder(GetPathName().GetFolder(), name, ".cht");
        // An empty path means that the name cannot be used as a file name; the user is told so
        // before any file is touched.
        if (renamed.empty()) {
            NxMessageBox(NxChart::InvalidNameText(name), MB_OK | MB_ICONSTOP);
            return;
        }
        // Taken from the path before SetPathName changes it: renaming "Pump.cht" to "Valve.cht"
        // removes "Pump.ccd", which would otherwise stay behind under a name no longer in use.
        NxFileName compiled = GetPathName();
        compiled.RenameExtension(".ccd");
        if (!MoveChartFile(GetPathName(), renamed))
            return;
        QFile::remove(compiled.ToNativePath());
        SetPathName(renamed);
        SetModifiedFlag(1);
        chart->SetName(name);
        chart->SetDescription(description);
        if (strategy) {
            strategy->SetModifiedFlag(1);
            strategy->SetNeedsCompile(1);
        }
        // The new name must be handed over before SetNeedsCompile, which looks up an item of its
        // own. In the other order this update would overwrite the compile mark with the older
        // value.
        UpdateChartItem(*chart);
        SetNeedsCompile(1);
        // The empty path makes the save use the new name. As the chart now needs compiling, the
        // save also gives it a new time.
        OnSaveDocument(NxFileName());
        return;
    }
    // A new description alone goes to the database: the chart file is not written and no compile
    // is asked for.
    if (description != chart->GetDescription()) {
        chart->SetDescription(description);
        if (strategy)
            strategy->SetModifiedFlag(1);
        UpdateChartItem(*chart);
    }
}
