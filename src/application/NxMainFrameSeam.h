#pragma once
// The main window as the application object drives it at start-up and on mode changes. The
// user interface implements it and installs a factory (NxLumenApp::SetMainFrameFactory); a
// program without one (batch mode, tests) has no main window.

class NxFrame;

class NxMainFrameSeam {
public:
    virtual ~NxMainFrameSeam() = default;

    // Shows the window: maximized when the saved placement says so, else at the saved (or the
    // default) place.
    virtual void ShowMainWindow() = 0;
    // The splash window over the main window (only when no file was named on the command line).
    virtual void ShowSplash() {}
    // The status panes and the toolbar buttons of a mode (0 Configure, 1 Debug, 2 Online).
    virtual void UpdateStatusBarForMode(int mode) = 0;
    virtual int SetToolbarMode(int mode) = 0;
    // Asks the window to close, as the user does (the open strategy may refuse).
    virtual void CloseMainWindow() = 0;
    // True once the window has accepted a close request.
    virtual bool IsClosed() const = 0;
    // The frame of the active document window; null when none is open.
    virtual NxFrame* GetActiveDocumentFrame() const { return nullptr; }
    // The strategy's mode changed or a document opened or closed: the menu bar of the state
    // (no document, Configure, Debug, Online) is shown.
    virtual void OnUpdateFrameMenu() {}
};
