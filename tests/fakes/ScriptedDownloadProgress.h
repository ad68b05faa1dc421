#pragma once
// A download progress window without a window: it records the WM_DOWNLOAD_PROGRESS commands it
// receives, in order, answers the cancel query, and ends its modal run as the end command,
// Cancel, a Switch button or "Continue" would end the real one. What the user does is
// scripted: press Cancel when a stage begins or at the n-th cancel query, press a Switch
// button at the pending stage, "Continue" at the last stage.

#include "core/uihooks/NxDownloadProgressSeam.h"
#include "debugger/link/NxDownloadProgressEvent.h"

#include <QEventLoop>
#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedDownloadProgress : public QObject, public NxDownloadProgressSeam {
public:
    enum Result { kEnded = 1, kSwitch = 2, kSwitchAndRun = 3, kCancelled = 4, kContinue = 5 };
    static constexpr int kStagePending = 16;
    static constexpr int kStageDone = 64;

    struct Command {
        int command;
        int argument;
        int64_t lParam;
        std::string text;
        bool operator==(const Command&) const = default;
    };

    // ---- The script ----
    // Cancel is pressed when this stage begins (0: never).
    int cancelAtStage = 0;
    // Cancel is pressed at this cancel query of the transfer (1 the first; 0: never).
    int cancelAtQuery = 0;
    // Cancel is pressed just before this look at the cancel flag (1 the first; 0: never), as
    // if pressed while the sequence worked between two looks.
    int cancelAtCheck = 0;
    // The button pressed at the pending stage: kSwitch, kSwitchAndRun or kCancelled.
    int pendingChoice = kSwitch;

    QObject* GetProgressWindow() override { return this; }

    int RunModal() override {
        m_bInitialised = 1;
        if (!m_bDone)
            m_loop.exec();
        return m_nResult;
    }

    int IsInitialised() const override { return m_bInitialised; }
    int IsCancelPending() const override {
        if (cancelAtCheck > 0 && ++m_nChecks == cancelAtCheck) {
            m_bCancelPending = 1;
            // The press reaches the window on its own thread.
            auto* self = const_cast<ScriptedDownloadProgress*>(this);
            QMetaObject::invokeMethod(
                self, [self] { self->PressCancel(); }, Qt::QueuedConnection);
        }
        return m_bCancelPending;
    }
    // The looks of a wait are not the sequence's checks: they count for nothing.
    int IsCancelRequested() const override { return m_bCancelPending; }
    void SetCancelPending(int pending) override { m_bCancelPending = pending; }
    int GetFinalStatus() const override { return m_nFinalStatus; }
    int IsFinished() const override { return m_bFinished; }
    int WaitUntilFinished() override {
        while (!m_bFinished)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return m_bCancelPending ? 0 : 1;
    }
    int IsSwitchPressed() const override { return m_nResult == kSwitch; }
    int IsSwitchAndRunPressed() const override { return m_nResult == kSwitchAndRun; }

    std::vector<Command> Commands() const {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    // The stages entered (command 6), in order.
    std::vector<int> Stages() const {
        std::vector<int> stages;
        for (const Command& command : Commands())
            if (command.command == 6)
                stages.push_back(command.argument);
        return stages;
    }
    int Result() const { return m_nResult; }
    // The user presses Cancel now (on the window's thread).
    void Cancel() { PressCancel(); }

    bool event(QEvent* event) override {
        if (event->type() != static_cast<QEvent::Type>(WM_DOWNLOAD_PROGRESS))
            return QObject::event(event);
        auto* progress = static_cast<NxDownloadProgressEvent*>(event);
        {
            std::lock_guard lock(m_mutex);
            m_commands.push_back({progress->Command(), progress->Argument(), progress->LParam(),
                                  progress->Text() ? std::string(*progress->Text()) : std::string()});
        }
        const int argument = progress->Argument();
        switch (progress->Command()) {
        case 5:
            if (argument == 0)
                End(m_bCancelPending ? kCancelled : kEnded);
            else if (argument == 1) {
                m_nFinalStatus = static_cast<int16_t>(static_cast<uint16_t>(progress->LParam() & 0xFFFF));
                m_bFinished = 1;
            }
            break;
        case 6:
            m_nStage = argument;
            if (argument == cancelAtStage)
                PressCancel();
            else if (argument == kStagePending)
                pendingChoice == kCancelled ? PressCancel() : End(pendingChoice);
            else if (argument == kStageDone)
                End(kContinue);
            break;
        case 8:
            if (argument == 1 && cancelAtQuery > 0 && ++m_nQueries >= cancelAtQuery)
                PressCancel();
            progress->SetResult(argument == 1 && m_bCancelPending ? 99 : 0);
            break;
        default:
            break;
        }
        return true;
    }

private:
    // As the real window: in the first stage the transfer learns of the cancel and its sequence
    // ends the run; in any other stage the window ends at once.
    void PressCancel() {
        m_bCancelPending = 1;
        if (m_nStage != 1)
            End(kCancelled);
    }
    void End(int result) {
        if (m_bDone)
            return;
        m_bDone = true;
        m_nResult = result;
        m_loop.quit();
    }

    mutable std::mutex m_mutex;
    std::vector<Command> m_commands;
    QEventLoop m_loop;
    bool m_bDone = false;
    int m_nResult = 0;
    int m_nStage = 0;
    int m_nQueries = 0;
    std::atomic<int> m_bInitialised{0};
    mutable std::atomic<int> m_bCancelPending{0};
    mutable std::atomic<int> m_nChecks{0};
    std::atomic<int> m_bFinished{0};
    std::atomic<int> m_nFinalStatus{0};
};
