#pragma once
// Modeless progress windows of long operations on the user-interface thread. The operation
// opens one through the application's ProgressService, then between its steps advances the bar,
// sets a status text, lets the user interface breathe (PumpMessages) and asks whether the user
// cancelled. Destroying the window object closes the window.

#include <memory>
#include <string>

class LoggingProgressWindow;

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;

    // The bar's range (each bound 0 to 65535; lower 0 and upper 100 until set) and step (10).
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetPos(int position) = 0;
    virtual void OffsetPos(int delta) = 0;
    // Advances the bar by one step.
    virtual void StepIt() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The status text from the string table.
    void SetStatusTextById(int stringId);
    // Dispatches the events waiting for the user interface; returns 0.
    virtual int PumpMessages() = 0;
    // True once the user pressed Cancel (it stays true).
    virtual bool IsCancelled() const = 0;
};

class ProgressService {
public:
    virtual ~ProgressService() = default;
    // Opens a progress window with the caption title and the layout kind (1 to 6: which of the
    // bar, the Cancel button and the status text it shows). Null when no window could be made:
    // the operation then runs without one.
    virtual std::unique_ptr<ProgressWindow> Open(const std::string& title, int layoutKind) = 0;
    // Opens the logging progress window of a strategy build with the caption title; it stays
    // hidden until a second has passed or a message was logged. Null when none could be made.
    virtual std::shared_ptr<LoggingProgressWindow> OpenLogging(const std::string& /*title*/) {
        return nullptr;
    }
    // A progress window with a title bar of its own (text and icon resource id) above the bar.
    virtual std::unique_ptr<ProgressWindow> OpenWithTitle(const std::string& title, int layoutKind,
                                                          const std::string& /*titleBarText*/,
                                                          int /*iconId*/) {
        return Open(title, layoutKind);
    }
};

// The progress service without a screen: batch runs, and the application object until the user
// interface installs its own. It opens no window, so an operation runs without one; a build's
// log is kept without a window (ScriptedLoggingProgressWindow), so a failure can name its first
// error.
class WindowlessProgressService : public ProgressService {
public:
    std::unique_ptr<ProgressWindow> Open(const std::string& /*title*/, int /*layoutKind*/) override {
        return nullptr;
    }
    std::shared_ptr<LoggingProgressWindow> OpenLogging(const std::string& title) override;
};
