#pragma once
// "Strategy Download": the modal window a full download or a download of online changes runs
// under. It lists the steps, each with a marker (empty, an arrow while under way, a check mark
// once done), with a progress bar or a busy bar per step; for a download into the pending area
// it offers "Switch" and "Switch && Run", after online changes it shows the memory remaining.
//
// Everything that changes it arrives as WM_DOWNLOAD_PROGRESS (NxDownloadProgressEvent), posted
// by the download sequence and the communication library, or sent for the cancel query. The
// flags the workers poll are atomics.

#include "core/NxLumenString.h"
#include "core/uihooks/NxDownloadProgressSeam.h"
#include "ui/controls/NxLumenDialog.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NxBusyProgressCtrl;
class NxDownloadProgressEvent;
class NxStatic;
class QProgressBar;

namespace Ui {
class NxDlgDownloadProgress;
}

class NxDlgDownloadProgress : public NxLumenDialog, public NxDownloadProgressSeam {
public:
    static constexpr int kTemplateId = 5107;

    // Layout flags.
    static constexpr int kStrategyRow = 0x1;
    static constexpr int kCreateArchiveRow = 0x2;
    static constexpr int kDownloadArchiveRow = 0x4;
    static constexpr int kStorageRow = 0x8;
    static constexpr int kPendingRow = 0x10;

    // Stage bits (command 6).
    enum Stage {
        kStageStrategy = 1,
        kStageCreateArchive = 2,
        kStageDownloadArchive = 4,
        kStageStorage = 8,
        kStagePending = 16,
        kStageMemory = 32,
        kStageDone = 64,
    };

    // Results of the modal run.
    enum Result { kEnded = 1, kSwitch = 2, kSwitchAndRun = 3, kCancelled = 4, kContinue = 5 };

    // The markers: the arrow of a step under way and the check mark of a finished one.
    static const QString kArrowMarker;
    static const QString kCheckMarker;

    NxDlgDownloadProgress(QWidget* parent, int layoutFlags, int fullDownload,
                          const std::vector<NxLumenString>& fileNames = {});
    ~NxDlgDownloadProgress() override;

    // The handler of one command; answers the command's value (the cancel query's 99 or 0).
    int OnDownloadProgress(uint32_t wParam, int64_t lParam, NxDownloadProgressEvent* event = nullptr);

    int GetStage() const { return m_nStage; }
    int GetLayoutFlags() const { return m_nLayoutFlags; }
    const std::vector<NxLumenString>& GetFileNames() const { return m_FileNames; }

    // ---- NxDownloadProgressSeam ----
    QObject* GetProgressWindow() override { return this; }
    int RunModal() override { return exec(); }
    int IsInitialised() const override { return m_bInitialised.load(); }
    int IsCancelPending() const override { return m_bCancelPending.load(); }
    void SetCancelPending(int pending) override { m_bCancelPending = pending; }
    int GetFinalStatus() const override { return m_nFinalStatus.load(); }
    int IsFinished() const override { return m_bFinished.load(); }
    int WaitUntilFinished() override;
    int IsSwitchPressed() const override { return m_bSwitch.load(); }
    int IsSwitchAndRunPressed() const override { return m_bSwitchAndRun.load(); }

    void OnInitDialog() override;
    // Cancel and Esc.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    struct Row {
        int flag;
        QWidget* label;
        QWidget* bar;
        QWidget* bar2; // the second Switch button
        NxStatic* marker;
    };

    void BuildLayout();
    void OnCancel();
    void OnSwitch(bool run);
    void EnterStage(int stage);
    void SetMarker(NxStatic* marker, const QString& text);
    QProgressBar* PlainBar(int index) const;
    NxBusyProgressCtrl* BusyBar(int index) const;

    const int m_nLayoutFlags;
    const int m_bFullDownload;
    const std::vector<NxLumenString> m_FileNames;

    std::atomic<int> m_bInitialised{0};
    std::atomic<int> m_bCancelPending{0};
    std::atomic<int> m_bSwitch{0};
    std::atomic<int> m_bSwitchAndRun{0};
    std::atomic<int16_t> m_nFinalStatus{0};
    std::atomic<int> m_bFinished{0};
    int m_nStage = 0;
    // The step of bars 1 and 4 (command 3); a new bar steps by 10.
    int m_nStep[2] = {10, 10};

    std::unique_ptr<Ui::NxDlgDownloadProgress> m_ui;
    std::vector<Row> m_Rows;
    // The markers of rows 0x1, 0x2, 0x4, 0x8, 0x10, memory, chart changes.
    NxStatic* m_pMarkers[7] = {};
};
