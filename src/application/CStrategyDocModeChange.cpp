// Mode changes of the strategy document. They need the debugger engine and the download
// sequences, which lie above the strategy folder, so they are defined here.
#include "strategy/CStrategyDoc.h"

// Interim: the mode word only, until the debugger road is built.
bool CStrategyDoc::ChangeMode(int newMode) {
    SetMode(newMode);
    return true;
}

bool CStrategyDoc::EnterDebugMode() { return false; }

int CStrategyDoc::CompileOnlineChanges() { return 0; }
