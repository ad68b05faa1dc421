#pragma once
// What the strategy document's mode change and Debug-mode entry do to the other open
// documents.

class NxLumenApp;

namespace NxModeSupport {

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
