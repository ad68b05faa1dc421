// The strategy and subroutine file commands of the File and Subroutine menus, and the export of
// every I/O point of the strategy to a CSV file.

#include "application/NxLumenApp.h"

#include "application/NxBreakpointMarks.h"
#include "charts/NxFlowchartDocument.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "core/NxShellLaunch.h"
#include "database/NxDataDude.h"
#include "database/NxSubroutineFileDialogs.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxTextFileWriter.h"

#include <QDir>
#include <QFileInfo>

#include <initializer_list>

namespace {

// The folder part of a path: everything up to its last separator, the separator included.
std::string FolderOf(const std::string& path) {
    // Accepts either separator: "C:\work\plant.idb" gives "C:\work\", and a bare "plant.idb" gives
    // an empty string, which callers must expect.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
    // The length test must come first, because the unsigned subtraction would wrap for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() &&
           NxLumenString(text.substr(text.size() - suffix.size())).CompareNoCase(suffix) == 0;
}

// True when the folder of the path holds any strategy file, in any case of its extension.
bool FolderHoldsStrategyFile(const std::string& path) {
    const QString folder = NxNativePath::FromModelPath(FolderOf(path));
    // A path without a folder part refers to the current directory, so that is the one listed.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Hidden files are listed too, so a hidden strategy file also counts.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (EndsWithNoCase(NxCodePage::FromQStringLossy(name), ".idb"))
            return true;
    return false;
}

std::string WithExtension(const std::string& path, const char* extension) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last separator, so a dotted folder name is not cut: "a.b/plant"
    // with ".csv" becomes "a.b/plant.csv", while "plant.idb" with ".inf" becomes "plant.inf".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

} // namespace

// ---- Strategy ----

void NxLumenApp::OnFileNew() {
    NxDocument* document = GetStrategyTemplate().OpenDocumentFile(std::string(), true);
    if (!document)
        return;
    // A new strategy always has its strategy archive.
    document->NxDocument::OnSaveDocument(WithExtension(document->GetPathName(), ".inf"));
}

void NxLumenApp::OnFileOpen() {
    FileDialogRequest request;
    request.title = NxStrings::Get(2050);
    request.filter = NxStrings::Get(2051);
    request.initialFolder = GetStartupParameters().lastDirectory;
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    const std::vector<std::string> chosen = GetFileDialogService().GetOpenFileNames(request);
    if (chosen.empty())
        return;
    // Remembered before the open is tried, so the next dialog starts in this folder even if the
    // file fails to load.
    GetStartupParameters().lastDirectory = FolderOf(chosen.front());
    OpenStrategyFile(chosen.front());
}

// Opens the strategy, shortens its title and enters Configure mode. On failure it returns null and
// leaves the mode as it was.
NxDocument* NxLumenApp::OpenStrategyFile(const std::string& path) {
    NxDocument* document = OpenDocumentFile(path);
    if (!document)
        return nullptr;
    const std::string title = document->GetTitle();
    // "Plant.idb" is shown as "Plant". The length must exceed 4, so a title of just ".idb" is kept
    // rather than becoming empty.
    if (title.size() > 4 && EndsWithNoCase(title, ".idb"))
        document->SetTitle(title.substr(0, title.size() - 4));
    OnModeConfigure();
    return document;
}

void NxLumenApp::OnFileCloseStrategy() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    // The document may have no view; the close query then runs with a null frame.
    NxView* view = strategy->NxDocument::GetFirstView();
    // The query comes first because it can refuse, in which case the strategy stays open.
    if (strategy->CanCloseFrame(view ? view->GetParentFrame() : nullptr))
        strategy->OnCloseDocument();
}

// The strategy document's own handler, reached from whichever window is active: it clears the
// new-strategy flag whatever the save answers.
void NxLumenApp::OnFileSaveStrategy() {
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->OnFileSaveStrategy();
}

void NxLumenApp::OnFileSaveAs() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    FileDialogRequest request;
    request.title = NxStrings::Get(2052);
    request.filter = NxStrings::Get(2053);
    request.defaultExtension = "idb";
    request.options = FileDialogRequest::hideReadOnly;
    // The dialog returns after each refused folder. The loop ends only when the user cancels,
    // which gives an empty path, or picks a folder without a strategy file.
    for (;;) {
        const std::string path = GetFileDialogService().GetSaveFileName(request);
        if (path.empty())
            return;
        // A folder holds one strategy: never write beside another one, its own included.
        if (FolderHoldsStrategyFile(path)) {
            NxMessageBox(2621, MB_OK | MB_ICONSTOP);
            continue;
        }
        strategy->SaveStrategyAs(path);
        return;
    }
}

void NxLumenApp::OnFileSaveAll() {
    // This is a copy of the list, so the loop stays valid even if a save changes the template's
    // own list.
    const std::vector<NxDocument*> charts = m_pChartTemplate->GetDocuments();
    for (NxDocument* chart : charts)
        chart->OnSaveDocument(std::string());
    // The strategy is saved after its charts and before the subroutines. The breakpoint marks come
    // last, once every document has been stored.
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->SaveStrategy(strategy->GetPathName());
    OnSubroutineSaveAll();
    RestoreBreakpointMarksAfterStore();
}

void NxLumenApp::RestoreBreakpointMarksAfterStore() {
    CStrategyDoc* strategy = GetStrategyDoc();
    // OnModeDebug sets the mode word before it calls OnFileSaveAll, so the marks are also restored
    // during the switch from Online to Debug.
    if (!strategy || GetMode() != modeDebug)
        return;
    // Charts and subroutines live in separate templates but are both flowchart documents, so one
    // loop serves both.
    for (NxDocTemplate* documents :
         std::initializer_list<NxDocTemplate*>{m_pChartTemplate.get(), m_pSubroutineTemplate.get()})
        for (NxDocument* document : documents->GetDocuments())
            if (auto* flowchart = dynamic_cast<NxFlowchartDocument*>(document))
                NxRestoreBreakpointMarks(*strategy, GetDataDude(), *flowchart);
}

void NxLumenApp::OnArchiveStrategy() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    // An unmodified strategy is archived without a question. A modified one must first be saved,
    // and either a refusal or a failed save ends the command with no archive made.
    if (strategy->IsModified()) {
        if (NxMessageBox("The strategy has unsaved changes. \r\n\r\nThe archive operation will save the changes, "
                         "then archive the strategy.\r\n\r\nContinue?",
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (!strategy->OnSaveDocument(std::string()))
            return;
    }
    const NxLumenString archive = strategy->ArchiveStrategy(/*kind=*/2, nullptr, nullptr);
    // An empty path means that no archive was made, so there is no place to report or open.
    if (archive.empty())
        return;
    if (NxMessageBox("The strategy was archived at \"" + archive +
                         "\"\n\nWould you like to open the file browser at this location?",
                     MB_YESNO | MB_ICONINFORMATION) == IDYES)
        OpenFolderInExplorer(FolderOf(archive));
}

// ---- Subroutines ----

void NxLumenApp::OnSubroutineNew() { GetSubroutineTemplate().OpenDocumentFile(std::string(), true); }

void NxLumenApp::OnSubroutineSaveAll() {
    const std::vector<NxDocument*> subroutines = m_pSubroutineTemplate->GetDocuments();
    // Every open subroutine gets the save call, with no test here for unsaved changes. The list is
    // copied for the same reason as the charts in OnFileSaveAll.
    for (NxDocument* document : subroutines)
        if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(document))
            subroutine->OnFileSave();
}

void NxLumenApp::OnSubroutineOpen() {
    FileDialogRequest request;
    request.title = NxStrings::Get(2054);
    request.filter = NxStrings::Get(2055);
    request.defaultExtension = "isb";
    request.options = FileDialogRequest::allowMultiSelect | FileDialogRequest::hideReadOnly |
                      FileDialogRequest::overwritePrompt;
    for (const std::string& path : ChooseSubroutineFilesToOpen(*this, request)) {
        // A file that is already open, compared without regard to case, is reused, so choosing it
        // again only shows its frame.
        CSubroutineDoc* document = FindSubroutineDocByPath(NxFileName(path));
        if (!document) {
            document = dynamic_cast<CSubroutineDoc*>(GetSubroutineTemplate().OpenDocumentFile(path, true));
            // Tree items are expanded only for a newly opened file; a failed open leaves document
            // null and the loop goes on with the next path.
            if (document)
                document->ExpandStrategyTreeItems(NxFileName(path));
        }
        if (document)
            document->ShowFrame(1);
    }
}

// ---- Point export ----

void NxLumenApp::ExportAllPointsToCsv() {
    if (!GetStrategyDoc())
        return;
    FileDialogRequest request;
    request.title = "Export All Strategy Points to a CSV File";
    request.filter = "Export Points (*.csv)|*.csv||";
    request.defaultExtension = "csv";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    const std::string chosen = GetFileDialogService().GetSaveFileName(request);
    if (chosen.empty())
        return;
    // The result always ends in ".csv": a chosen "points.txt" is written as "points.csv".
    const std::string path = WithExtension(chosen, ".csv");
    if (!WritePointsCsv(path))
        NxMessageBox("Unable to create file " + path, MB_OK | MB_ICONWARNING);
}

// Walks every I/O unit of the strategy and writes one row per configured point. Returns false when
// the file cannot be opened or closed properly, and the caller then shows its message.
bool NxLumenApp::WritePointsCsv(const std::string& path) {
    NxTextFileWriter file;
    if (!file.Open(NxNativePath::FromModelPath(path)))
        return false;
    NxDataDude& database = GetDataDude();
    const NxTypeMask units = NxIoUnitKinds::AllUnits();
    bool headerWritten = false;
    std::unique_ptr<NxLumenItem> item;
    // Each step replaces the item held by the unique_ptr, so a unit must not be used after the
    // next call. An empty pointer ends the walk.
    for (database.GetFirstItem(item, units, NxScopeStrategy, -1, /*typeTest=*/0); item;
         database.GetNextItem(item, units, NxScopeStrategy, -1, /*typeTest=*/0)) {
        // The header waits for the first unit, so a strategy without units produces an empty file.
        if (!headerWritten) {
            file.Write(";Point Name, Current Unit, Current Module#, Current Point#, New Unit, New Module#, "
                       "New Point#\n");
            headerWritten = true;
        }
        const auto* unit = dynamic_cast<const NxIoUnit*>(item.get());
        // An item that is not a unit, or a unit without a definition, has no channel count to walk
        // and adds no rows.
        const NxIoUnitAddressDefinition* definition = unit ? unit->GetUnitDefinition() : nullptr;
        if (!definition)
            continue;
        // A unit without module positions has its points side by side in module 0.
        const int perModule = unit->GetChannelsPerModule();
        for (int channel = 0; channel < definition->GetChannelCount(); ++channel) {
            NxTypeMask mask;
            int pointId = -1;
            // A channel with no point configured is skipped, so the rows can have gaps in their
            // positions.
            if (!unit->GetChannelItem(channel, mask, pointId) || pointId == -1)
                continue;
            std::unique_ptr<NxLumenItem> point;
            if (!database.FindItemById(point, pointId, mask, NxScopeStrategy, -1) || !point)
                continue;
            // With 4 channels per module, channel 6 is module 1, position 2. With 0 per module it
            // is module 0, position 6, and the test also prevents a division by zero.
            const int module = perModule > 0 ? channel / perModule : 0;
            const int position = perModule > 0 ? channel % perModule : channel;
            const std::string unitName = unit->GetName();
            const std::string pointName = point->GetName();
            // The three "New" columns start out equal to the current ones, so an unedited row
            // describes no move.
            file.WriteFormat("%s, %s, %d, %d, %s, %d, %d\n", pointName.c_str(), unitName.c_str(), module, position,
                             unitName.c_str(), module, position);
        }
    }
    // The result of closing counts too, so a file that opened but could not be finished is also
    // reported as a failure.
    return file.Close();
}
