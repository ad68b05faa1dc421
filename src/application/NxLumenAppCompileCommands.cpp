// The Compile menu's commands.
#include "application/NxLumenApp.h"

// Interim bodies: the commands are filled in with the command tables.
void NxLumenApp::OnCompileActiveView() {}
void NxLumenApp::OnCompileChanges() {}
void NxLumenApp::OnCompileAll() {}
void NxLumenApp::OnCompileDownloadFile() {}
