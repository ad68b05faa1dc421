// The mode commands and the debug commands that do more than forward a call.
#include "application/NxLumenApp.h"

// Interim bodies: the commands are filled in with the mode-change road.
void NxLumenApp::OnModeConfigure() {}
void NxLumenApp::OnModeDebug() {}
void NxLumenApp::OnModeOnline() {}
void NxLumenApp::OnDebugRun() {}
void NxLumenApp::OnDebugStop() {}
void NxLumenApp::OnClearRam() {}
void NxLumenApp::OnDownloadStrategy() {}
void NxLumenApp::OnMessageViewer() {}
void NxLumenApp::OnRecentWatchWindow(int) {}
