#pragma once
// The debugger's process-wide state as a program starts with it. Entering Debug mode sets some
// of it (the engine's firmware level) for the whole process, so a fixture that runs a debugger or
// reads these flags starts and ends with this state: no test sees what another left behind,
// whatever the order, shard or filter the tests run in.

#include "debugger/engine/NxDebugDude.h"

inline void ResetDebuggerProcessState() {
    g_bDebuggerQuit = 0;
    g_bDebuggerPolling = 0;
    NxDebugDude::SetEngineFirmwareA72OrLater(false);
}
