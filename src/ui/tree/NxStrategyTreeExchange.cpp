// The strategy tree's variables exchange commands: the file dialog, then the model's export or
// import.

#include "ui/tree/NxStrategyTreeControl.h"

#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxFileName.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "tools/variables/NxVariablesCsv.h"

namespace {

// Runs the export and import commands for strategy variables: a command id picks the handler, the
// handler asks for a file, and the chosen path is converted to native form for ExportVariables or
// ImportVariables. A missing application object or a cancelled dialog ends either handler without
// a message. Export reports its outcome in message boxes, while import hands its details to
// m_ImportReport.
constexpr char kFilter[] = "Velk Strategy Variables (*.csv)|*.csv||";

} // namespace

bool NxStrategyTreeControl::OnVariablesExchangeCommand(uint32_t command) {
    // True means the command belongs here, even if the user then cancels the dialog; false leaves
    // it to the caller.
    switch (command) {
    case NxCommandId::kImportVariablesCsv:
        OnImportVariables();
        return true;
    case NxCommandId::kExportVariablesCsv:
        OnExportVariables();
        return true;
    default:
        return false;
    }
}

void NxStrategyTreeControl::OnExportVariables() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = "Export Strategy Variables to a File";
    request.filter = kFilter;
    request.defaultExtension = "csv";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    const std::string path = app->GetFileDialogService().GetSaveFileName(request);
    if (path.empty())
        return;
    const NxVariablesExport result = ExportVariables(NxFileName(path).ToNativePath());
    // A failed write is handled before the skipped items, which are reported for a file that does
    // exist.
    if (!result.written) {
        // Our own text: a file that was not written is never passed over in silence.
        NxMessageBox(NxFormat("The variables were not exported.\n\n%s",
                              NxCodePage::FromUtf16(result.errorText.toStdU16String()).c_str()),
                     MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (result.skipped.empty())
        return;
    // Our own text: a description with a double quote has no form in the file.
    NxLumenString names;
    // Every name starts its own indented line, so the list can follow directly after the sentence
    // in the message.
    for (const NxLumenString& name : result.skipped)
        names += "\n    " + name;
    NxMessageBox(NxFormat("These items were not exported: their descriptions hold a double quote, which the "
                          "file cannot represent.%s",
                          names.c_str()),
                 MB_OK | MB_ICONWARNING);
}

void NxStrategyTreeControl::OnImportVariables() {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = "Import Strategy Variables from a File";
    request.filter = kFilter;
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    const std::vector<std::string> paths = app->GetFileDialogService().GetOpenFileNames(request);
    // The dialog returns a list, of which the first path is imported; the test for an empty list
    // must come before front().
    if (paths.empty())
        return;
    ImportVariables(NxNativePath::FromModelPath(paths.front()), m_ImportReport);
}
