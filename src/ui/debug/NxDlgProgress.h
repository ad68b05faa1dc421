#pragma once
// The modeless progress window of long operations on the user-interface thread: a title bar, a
// bar, a status text and a Cancel button. It runs no loop of its own: the operation advances the
// bar, sets texts, pumps the events and asks for Cancel between its steps. Cancel and Esc set
// the cancelled flag and disable the button; Enter does nothing. While the window is open the
// user interface is busy (NxEventPump): commands and the debugger's messages that arrive while
// it pumps wait until the operation ended.
//
// Layout kinds (what is shown): 1 bar and one-line status; 2 bar, status and button; 3 status;
// 4 status and button; 5 three-line status; 6 the logging window (NxDlgLoggingProgress: bar,
// button, separator, log, counters and "Progress: "). The title bar shows when it has an icon;
// kind 6 always has it.

#include "core/ProgressService.h"
#include "ui/controls/NxEventPump.h"
#include "ui/controls/NxLumenDialog.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class NxStatic;
class NxStaticTitleBar;
class QFrame;
class QProgressBar;
class QPushButton;

namespace Ui {
class NxDlgProgress;
}

class NxDlgProgress : public NxLumenDialog, public virtual ProgressWindow {
public:
    static constexpr int kTemplateId = 5108;
    static constexpr int kLoggingTemplateId = 5109;

    // A window of template 5108 (kinds 1 to 5).
    NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent = nullptr);
    ~NxDlgProgress() override;

    // The title bar's text (null: kept) and icon resource (0: none); call before CreateModeless.
    void SetTitle(const char* text, int iconId);
    // Disables the enabled owner (the given parent, else the constructor's, else the active
    // window) and opens the window; false when it could not be made (the owner is enabled again).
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
    // Dispatches the events waiting.
    int PumpMessages() override;
    bool IsCancelled() const override { return m_bCancelled != 0; }
    // Shows the window (after its show rule, at one pump), then dispatches the events and sleeps
    // 50 ms until the cancelled flag is set.
    void WaitForClose();
    // 0: the button reads "Cancel"; 1: "Close".
    void SetCancelCaption(int mode);
    // Shows and hides the controls of the layout kind.
    virtual void ArrangeLayout(int layoutKind);

    // The bar's range and step, the caption, the title bar, the layout.
    void OnInitDialog() override;
    // Enter: nothing.
    void OnOK() override {}
    // The button and Esc: the cancelled flag, the button disabled; the window stays.
    virtual void OnCancel();
    void reject() override { OnCancel(); }

    int GetLayoutKind() const { return m_nLayoutKind; }
    bool IsOpen() const { return m_busy.has_value(); }

protected:
    // The controls both templates have.
    struct Controls {
        NxStaticTitleBar* titleBar;
        QProgressBar* bar;
        QPushButton* button;
        QFrame* separator;
    };
    // A window of another template whose form the derived class sets up and hands over.
    NxDlgProgress(const std::string& title, int layoutKind, QWidget* parent, int templateId);
    void SetControls(const Controls& controls);

private:
    std::unique_ptr<Ui::NxDlgProgress> m_ui; // template 5108 only
    Controls m_controls{};
    std::string m_strTitle;
    int m_nLayoutKind;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_bCancelled = 0;
    std::string m_strTitleBarText;
    int m_nTitleIconId = 0;
    int m_nButtonMode = 0;
    bool m_bOwnerDisabled = false;
    QPointer<QWidget> m_pOwner;
    // Held while the window is open.
    std::optional<NxEventPump::Busy> m_busy;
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
