#pragma once
// The modeless progress windows of long operations on the user-interface thread: a bar, a
// status text and a Cancel button (NxDlgProgress), and the compile's window with a scrolling log
// and counters of errors and warnings (NxDlgLoggingProgress). Neither runs a loop of its own:
// the operation advances the bar, sets texts, pumps the events and asks for Cancel between its
// steps. Cancel and Esc set the cancelled flag and disable the button; Enter does nothing.
//
// Layout kinds (what is shown): 1 bar and one-line status; 2 bar, status and button; 3 status;
// 4 status and button; 5 three-line status; 6 the logging window (bar, button, separator, log,
// counters and "Progress: "). The title bar shows when it has an icon; kind 6 always has it.

#include "core/LoggingProgressWindow.h"
#include "core/ProgressService.h"

#include <QDialog>
#include <QElapsedTimer>

#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QFrame;

class NxDlgProgress : public QDialog, public virtual ProgressWindow {
public:
    static constexpr int kTemplateId = 5108;
    static constexpr int kLoggingTemplateId = 5109;

    NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent = nullptr,
                  int templateId = kTemplateId);
    ~NxDlgProgress() override;

    // The title bar's text (null: kept) and icon (0: none); call before CreateModeless.
    void SetTitle(const char* text, int iconId);
    // Disables the enabled owner (the given parent, else the constructor's, else the active
    // window) and opens the window;
    // false when it could not be made (the owner is enabled again).
    bool CreateModeless(QWidget* parent = nullptr);
    // Enables the owner again, then closes the window.
    void DestroyWindow();

    void SetRange(int lower, int upper) override;
    void SetStep(int step) override;
    void SetPos(int position) override;
    void OffsetPos(int delta) override;
    void StepIt() override;
    // Kinds 1 to 4: the one-line status; kind 5: the three-line status; others: nothing.
    void SetStatusText(const std::string& text) override;
    int PumpMessages() override;
    bool IsCancelled() const override { return m_bCancelled != 0; }
    // Dispatches events and sleeps 50 ms until the cancelled flag is set.
    void WaitForClose();
    // 0: the button reads "Cancel"; 1: "Close".
    void SetCancelCaption(int mode);
    // Shows and hides the controls of the layout kind.
    void ArrangeLayout(int layoutKind);

    // The button and Esc.
    void reject() override;
    // Enter: nothing.
    void accept() override {}

    int GetLayoutKind() const { return m_nLayoutKind; }
    int GetTemplateId() const { return m_nTemplateId; }

protected:
    QProgressBar* m_pBar;
    QPushButton* m_pButton;
    QLabel* m_pStatus;
    QLabel* m_pStatus3;
    QWidget* m_pTitleBar;
    QLabel* m_pTitleText;
    QLabel* m_pTitleIcon;
    QFrame* m_pSeparator;
    QWidget* m_pLogPart;

private:
    int m_nLayoutKind;
    int m_nTemplateId;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_bCancelled = 0;
    int m_nButtonMode = 0;
    int m_nTitleIconId = 0;
    bool m_bOwnerDisabled = false;
    QWidget* m_pOwner = nullptr;
};

class NxDlgLoggingProgress : public NxDlgProgress, public LoggingProgressWindow {
public:
    NxDlgLoggingProgress(const std::string& title, QWidget* parent = nullptr);

    // Appends the text as a new line of the log, scrolled to the top of the view.
    void SetStatusText(const std::string& text) override;
    // Shows the window once a second has passed or a message was logged, then pumps.
    int PumpMessages() override;
    void AddWarning(const std::string& text) override;
    void AddError(const std::string& text) override;
    int GetWarningCount() const override { return m_nWarnings; }
    int GetErrorCount() const override { return m_nErrors; }
    void ShowSummary() override;
    void WaitForClose() override { NxDlgProgress::WaitForClose(); }

    // The log, oldest line first.
    QListWidget* GetLog() const { return m_pLog; }

private:
    void Count(int& count, QLabel* counter, QLabel* icon, const char* format, int standardIcon);

    QListWidget* m_pLog;
    QLabel* m_pErrors;
    QLabel* m_pErrorIcon;
    QLabel* m_pWarnings;
    QLabel* m_pWarningIcon;
    int m_nWarnings = 0;
    int m_nErrors = 0;
    bool m_bShown = false;
    QElapsedTimer m_Start;
};

// The progress service of the program: its windows over the main window.
class QtProgressService : public ProgressService {
public:
    explicit QtProgressService(QWidget* mainWindow = nullptr) : m_pMainWindow(mainWindow) {}
    std::unique_ptr<ProgressWindow> Open(const std::string& title, int layoutKind) override;
    std::unique_ptr<ProgressWindow> OpenWithTitle(const std::string& title, int layoutKind,
                                                  const std::string& titleBarText, int iconId) override;
    std::shared_ptr<LoggingProgressWindow> OpenLogging(const std::string& title) override;

private:
    QWidget* Owner() const;
    QWidget* m_pMainWindow;
};
