#pragma once
// The progress window of a strategy build (template 5109, layout kind 6): a scrolling log of the
// build's messages under the title bar, the bar beside "Progress: ", the counters of errors and
// warnings and the button, resizable with a size grip. It stays hidden until a second has passed
// or a message was logged; the first warning or error turns the button into "Close" and puts
// the standard icon beside its counter.

#include "core/LoggingProgressWindow.h"
#include "ui/debug/NxDlgProgress.h"

#include <QElapsedTimer>

#include <memory>
#include <string>

class NxListBox;
class NxStatic;

namespace Ui {
class NxDlgLoggingProgress;
}

class NxDlgLoggingProgress : public NxDlgProgress, public LoggingProgressWindow {
public:
    static constexpr int kTitleIconId = 978;

    explicit NxDlgLoggingProgress(const std::string& title, QWidget* parent = nullptr);
    ~NxDlgLoggingProgress() override;

    // The counters without icons, the start time.
    void OnInitDialog() override;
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
    NxListBox* GetLog() const;

protected:
    // The milliseconds since the window opened (the show rule's clock).
    virtual qint64 ElapsedMs() const { return m_Start.elapsed(); }

private:
    void Count(int& count, NxStatic* counter, const char* format, int standardIcon);

    std::unique_ptr<Ui::NxDlgLoggingProgress> m_ui;
    int m_nWarnings = 0;
    int m_nErrors = 0;
    bool m_bShown = false;
    QElapsedTimer m_Start;
};
