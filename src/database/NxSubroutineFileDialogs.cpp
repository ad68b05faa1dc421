/*
 * Both choosers work on their own copy of the request: they fill in a start folder, show the
 * dialog, and store the chosen file's folder in the application, where the next call finds it. An
 * empty answer from the dialog leaves that folder unchanged.
 */
#include "database/NxSubroutineFileDialogs.h"

#include "core/NxFileName.h"
#include "database/NxAppDatabase.h"
#include "database/NxStrategyDocumentSeam.h"

namespace {

void StartWhereTheUserWas(NxAppDatabase& app, FileDialogRequest& request) {
    if (!request.initialFolder.empty())
        return;
    if (!app.GetSubroutineDialogFolder().empty())
        request.initialFolder = app.GetSubroutineDialogFolder();
    else if (const NxStrategyDocumentSeam* strategy = app.GetStrategyDoc())
        request.initialFolder = strategy->GetStrategyPath().GetFolder();
}

void RememberFolderOf(NxAppDatabase& app, const std::string& chosen) {
    // A chosen name without a folder part is not remembered, so it cannot replace a usable folder
    // with an empty text.
    if (const NxLumenString folder = NxFileName(chosen).GetFolder(); !folder.empty())
        app.SetSubroutineDialogFolder(folder);
}

} // namespace

std::vector<std::string> ChooseSubroutineFilesToOpen(NxAppDatabase& app, FileDialogRequest request) {
    StartWhereTheUserWas(app, request);
    std::vector<std::string> chosen = app.GetFileDialogService().GetOpenFileNames(request);
    if (!chosen.empty())
        RememberFolderOf(app, chosen.front());
    return chosen;
}

std::string ChooseSubroutineFileToSave(NxAppDatabase& app, FileDialogRequest request) {
    StartWhereTheUserWas(app, request);
    std::string chosen = app.GetFileDialogService().GetSaveFileName(request);
    if (!chosen.empty())
        RememberFolderOf(app, chosen);
    return chosen;
}
