#pragma once
// The file dialogs of the user interface: a modal QFileDialog over the active window with the
// request's title, filters, default extension, folder, proposed name and multiple selection.
// Texts and paths are the model's code-page bytes; a chosen path with a character the code page
// cannot hold is refused with a message (the dialog then counts as cancelled). Called from a
// worker thread, the dialog runs on the user-interface thread.

#include "core/FileDialogService.h"

#include <QStringList>

#include <string>

class QFileDialog;

class QtFileDialogService : public FileDialogService {
public:
    std::vector<std::string> GetOpenFileNames(const FileDialogRequest& request) override;
    std::string GetSaveFileName(const FileDialogRequest& request) override;

    // The dialog's name filters of a filter text "Description|*.a;*.b|...||": one per pair, the
    // description with its patterns in brackets ("*.*" matches every file, as "*").
    static QStringList NameFilters(const std::string& filter);
    // Sets a dialog up for the request: open (several files with allowMultiSelect) or save.
    static void Prepare(QFileDialog& dialog, const FileDialogRequest& request, bool save);

private:
    std::vector<std::string> Run(const FileDialogRequest& request, bool save);
    std::vector<std::string> RunHere(const FileDialogRequest& request, bool save);
};
