#pragma once
// The strategy document's mode change: the road into Debug mode, the online changes, and what
// the change does to the other open documents.

class CStrategyDoc;
class NxLumenApp;

namespace NxModeSupport {

// The road into Debug mode, taken by the mode change after the mode is set: true when the
// engine is connected, holds the strategy and is being polled (NxDebugEntry.cpp).
bool EnterDebugMode(CStrategyDoc& strategy);
// Compiles the charts changed in Online mode and downloads them as online changes: 1 when done
// (or nothing needed it), 0 after any failure, refusal or cancel (NxOnlineChangeCompile.cpp).
int CompileOnlineChanges(CStrategyDoc& strategy);

// Gives every open chart document the mode.
void SetChartDocumentsMode(NxLumenApp& app, int mode);
// Gives every open chart and subroutine document the mode.
void SetFlowchartDocumentsMode(NxLumenApp& app, int mode);

// Only one mode change runs at a time: a mode command that arrives while a Debug-mode entry
// waits in a modal window is refused (the commands would otherwise undo each other's refusals
// without end).
class ChangeGuard {
public:
    ChangeGuard() : m_bTaken(!s_bRunning) { s_bRunning = true; }
    ~ChangeGuard() {
        if (m_bTaken)
            s_bRunning = false;
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;
    bool Taken() const { return m_bTaken; }
    static bool IsRunning() { return s_bRunning; }

private:
    static inline bool s_bRunning = false;
    bool m_bTaken;
};

} // namespace NxModeSupport
