#pragma once
// What a download sequence needs of the progress window it reports to: the window that
// receives WM_DOWNLOAD_PROGRESS (2045), its modal run, and the flags that the sequence's
// worker thread polls while the window runs on the user-interface thread.
//
// Modal run results: 1 ended while no cancel was pending, 2 "Switch", 3 "Switch && Run",
// 4 cancelled (or ended while a cancel was pending), 5 "Continue" after the last stage.

#include <cstdint>

class QObject;

class NxDownloadProgressSeam {
public:
    virtual ~NxDownloadProgressSeam() = default;

    // The receiver of the 2045 commands.
    virtual QObject* GetProgressWindow() = 0;
    // Shows the window modally until a command, Cancel or a button ends it; the result above.
    virtual int RunModal() = 0;

    // ---- Called from worker threads ----
    virtual int IsInitialised() const = 0;
    virtual int IsCancelPending() const = 0;
    // The cancel-pending flag as a wait for the engine's reply looks at it, again and again
    // (the communication library's cancel query): nothing else happens.
    virtual int IsCancelRequested() const { return IsCancelPending(); }
    virtual void SetCancelPending(int pending) = 0;
    // The status of the last status command: its low 16 bits as a signed value.
    virtual int GetFinalStatus() const = 0;
    virtual int IsFinished() const = 0;
    // Sleeps in steps of 100 ms until the status command came; 1 when no cancel is pending, else 0.
    virtual int WaitUntilFinished() = 0;
    virtual int IsSwitchPressed() const = 0;
    virtual int IsSwitchAndRunPressed() const = 0;
};
