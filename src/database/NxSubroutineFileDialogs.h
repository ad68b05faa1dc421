#pragma once
// The file dialogs that choose subroutine files (Open Subroutine, New Subroutine, Save As, the
// included files' Add and Change Folder, a missing file's new place) start in the folder where
// the user last chose one, else in the open strategy's folder, as the system's own dialog goes
// back to the folder it last showed. A request that names its own folder keeps it.

#include "core/FileDialogService.h"

#include <string>
#include <vector>

class NxAppDatabase;

// The open dialog of the application's file dialog service; the folder of the first file
// chosen becomes the one the next subroutine file dialog starts in.
std::vector<std::string> ChooseSubroutineFilesToOpen(NxAppDatabase& app, FileDialogRequest request);
// The save dialog, likewise.
std::string ChooseSubroutineFileToSave(NxAppDatabase& app, FileDialogRequest request);
