// The workspace tree's commands that hand work to other subsystems: the I/O units in and out of
// tag database files, and the Find and Replace windows preset with the selected item.

#include "ui/tree/NxStrategyTreeControl.h"

#include "application/NxLumenApp.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "strategy/CStrategyDoc.h"
#include "tools/tags/NxTagDatabaseExport.h"
#include "tools/tags/NxTagDatabaseImport.h"

#include <QFileInfo>

namespace {

// Ids for NxStrings::Get. The kNotFound text is used as a format with the path as its one
// argument, so its placeholder must stay.
constexpr int kTagFilter = 3124;
constexpr int kImportTitle = 3125;
constexpr int kExportTitle = 3126;
constexpr int kWriteFailure = 3127;
constexpr int kNotFound = 2778;
constexpr const char* kUnitExportTitle = "Export specific I/O Unit %s to a Velk Tag Database";
// Our own text: a file that exists but cannot be read.
constexpr const char* kNotRead = "%s could not be read.";

// Null both when there is no core and when it is of another class, so callers need a single test.
NxLumenApp* App() {
    return dynamic_cast<NxLumenApp*>(NxGetAppCore());
}

// An empty result means there is no path to write to, and both export commands then stop without a
// message.
std::string AskSavePath(const std::string& title) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return {};
    FileDialogRequest request;
    request.title = title;
    request.filter = NxStrings::Get(kTagFilter);
    request.defaultExtension = "vtg";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    return app->GetFileDialogService().GetSaveFileName(request);
}

} // namespace

// ---- Tag database files ----

void NxStrategyTreeControl::OnExportTagDatabase() {
    const std::string path = AskSavePath(NxStrings::Get(kExportTitle));
    if (path.empty())
        return;
    // The writer puts ".vtg" in place of any other extension.
    if (ExportTagDatabase(path) == 0)
        NxMessageBox(NxStrings::Get(kWriteFailure), MB_OK | MB_ICONEXCLAMATION);
}

// The node's text serves twice, in the dialog's title and as the name by which the export finds
// the unit.
void NxStrategyTreeControl::OnExportUnitTagDatabase() {
    const NxTreeHandle node = GetSelectedItem();
    const std::string path = AskSavePath(NxFormat(kUnitExportTitle, GetItemText(node).c_str()));
    if (path.empty())
        return;
    if (ExportUnitTagDatabase(GetItemText(GetSelectedItem()), path) == 0)
        NxMessageBox(NxStrings::Get(kWriteFailure), MB_OK | MB_ICONEXCLAMATION);
}

void NxStrategyTreeControl::OnImportTagDatabase() {
    NxAppCore* app = NxGetAppCore();
    NxDataDude* database = Database();
    if (!app || !database)
        return;
    FileDialogRequest request;
    request.title = NxStrings::Get(kImportTitle);
    request.filter = NxStrings::Get(kTagFilter);
    request.options = FileDialogRequest::hideReadOnly;
    const std::vector<std::string> chosen = app->GetFileDialogService().GetOpenFileNames(request);
    // Of the chosen files only the first is imported; an empty list or an empty first name ends
    // the command.
    if (chosen.empty() || chosen.front().empty())
        return;
    NxLumenString path = chosen.front();
    // A name typed without an extension is completed before the existence test: "units" becomes
    // "units.vtg", while "units.old" stays as it is.
    if (QFileInfo(NxNativePath::FromModelPath(path)).suffix().isEmpty())
        path += ".vtg";
    if (!QFileInfo::exists(NxNativePath::FromModelPath(path))) {
        NxMessageBox(NxFormat(NxStrings::Get(kNotFound).c_str(), path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Zero means success here, whereas the export calls return zero on failure.
    const int result = ImportTagDatabase(path);
    // The result is a set of bits, so this one is tested with a mask. Any other nonzero result
    // also returns before the document is touched.
    if (result & kTagImportNotRead) {
        NxMessageBox(NxFormat(kNotRead, path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (result != 0)
        return;
    // Must follow the import, so that the flags read from the database take in the units just
    // added.
    m_Document.AddFeatureFlags(database->GetIoUnitFeatureFlags());
    m_Document.SetModifiedFlag(1);
    m_Document.SetNeedsCompile(1);
}

// ---- Find and Replace ----

namespace {

enum class SearchWindow { find, replace };

// Looks the selected item up by its node text, in the current subroutine or the strategy, and
// presets the window with it. No window opens if the text is empty or no item has that name.
void OpenSearchWindow(NxStrategyTreeControl& tree, SearchWindow which) {
    NxLumenApp* app = App();
    if (!app)
        return;
    int unitId = -1;
    // Called for its effect: it records the subroutine scope that the next line reads, so the two
    // must keep this order. The unit id is not used.
    tree.GetItemKind(0, unitId);
    const int subroutineId = tree.GetSubroutineScopeId();
    const bool inSubroutine = subroutineId != -1;
    const NxLumenString text = tree.GetItemText(tree.GetSelectedItem());
    if (text.empty())
        return;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemByNameAnyKind(item, text, inSubroutine ? NxScopeSubroutine : NxScopeStrategy,
                                             subroutineId);
    if (!item)
        return;
    // These windows take 1 for the strategy and 2 for a subroutine, not the 0 and 3 that OnModify
    // gives the variable dialog.
    const int scope = inSubroutine ? 2 : 1;
    NxFindWindowSeam* window = which == SearchWindow::find ? app->OpenFindDialog(scope, subroutineId, 0)
                                                           : app->OpenReplaceDialog(scope, subroutineId, 0);
    // The copy goes to the window that opened; otherwise it is freed here.
    if (window)
        window->SetSearchItem(std::move(item));
}

} // namespace

void NxStrategyTreeControl::OnFind() {
    OpenSearchWindow(*this, SearchWindow::find);
}

void NxStrategyTreeControl::OnReplace() {
    OpenSearchWindow(*this, SearchWindow::replace);
}
