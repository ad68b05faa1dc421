#pragma once
// "View Chart Status" (template 2851): every chart of the strategy with its status, step mode,
// breakpoint state and the block it is paused at, live in Debug mode. One registration serves
// all rows: after each record the window names the next chart in sight, so the engine reads only
// the rows the user sees (the partly visible last one included), one a turn, over and over.
//
// Threads: the engine's thread reads the chart name (under the seam's lock) and the row it
// belongs to (GetChartStatusRow), which the window publishes as an atomic; neither is read from
// the list view.

#include "ui/inspect/NxLiveInspectDialog.h"

#include <atomic>
#include <memory>
#include <vector>

class NxChartStatusModel;
namespace Ui {
class NxDlgChartStatus;
}

class NxDlgChartStatus : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2851;
    static constexpr int kHelpTopic = 17501;
    static constexpr int kListId = 3751;
    static constexpr int kViewId = 3752;
    static constexpr const char* kPlaceName = "Chart Status";
    static constexpr const char* kColumnsName = "Chart Status List";

    // The window, shown; null outside Debug mode.
    static NxDlgChartStatus* Open();

    NxDlgChartStatus();
    ~NxDlgChartStatus() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    int GetChartStatusRow() const override { return m_nPollRow.load(); }

    const NxChartStatusModel& Model() const { return *m_pModel; }
    // The rows in sight as last measured: the first and how many fit whole.
    int TopRow() const { return m_nTopRow; }
    int RowsPerPage() const { return m_nRowsPerPage; }
    // Measures the rows in sight again and names the charts of those rows.
    void RefreshPollNames();
    // View: the inspection window of the selected row's chart.
    void OnView();
    // Shows one answer: the row's status word and the text of where the chart is paused.
    void ShowChartState(int row, uint32_t status, const NxLumenString& pausedAt);

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void SetScanning(bool on) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void UpdateViewButton();
    // Names the next chart in sight after the one asked for last; from the top again at the end.
    void PollNextChart();
    // The display text of a row's paused-at location.
    QString DisplayLocation(int row, const NxLumenString& location);

    std::unique_ptr<Ui::NxDlgChartStatus> m_ui;
    NxChartStatusModel* m_pModel = nullptr;
    // The chart name of each row in sight; empty for the others.
    std::vector<NxLumenString> m_arrPollNames;
    // Per row: the location last answered and its display text.
    struct PausedAt {
        NxLumenString raw;
        QString shown;
    };
    std::vector<PausedAt> m_arrPausedAt;
    std::atomic<int> m_nPollRow{0};
    int m_nTopRow = 0;
    int m_nRowsPerPage = 0;
    int m_nRowCount = 0;
    bool m_bLayoutReady = false;
};
