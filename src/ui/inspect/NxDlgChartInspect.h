#pragma once
// "Inspect Chart" (template 2901): one chart's run state in the control engine, live in Debug
// mode: status, step mode, breakpoints on or off and where the chart is paused. The user steps
// the three spins and sends the changes with Apply (breakpoints, then the step mode, then the
// status); Add Watch puts the chart into a watch window.
//
// The engine reads the chart by name and empties the name with every record it posts; the
// window names the chart again when it wants the next record. Focus in an editable field pauses
// the window; focus elsewhere than Apply and the fields resumes it. While the chart is pending
// only Pending and Stopped can be chosen and the mode and breakpoints are not editable.

#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class NxChart;
class NxUpDownControl;
namespace Ui {
class NxDlgChartInspect;
}

class NxDlgChartInspect : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 2901;
    static constexpr int kHelpTopic = 18001;
    static constexpr int kApplyId = 3802;
    static constexpr int kStatusId = 3803;
    static constexpr int kStatusSpinId = 3804;
    static constexpr int kPausedAtId = 3805;
    static constexpr int kModeId = 3806;
    static constexpr int kModeSpinId = 3807;
    static constexpr int kBreakpointsId = 3808;
    static constexpr int kBreakpointsSpinId = 3809;
    static constexpr int kNameId = 3810;
    static constexpr int kWatchId = 3811;
    // The value name of the window's place (string 184).
    static constexpr const char* kPlaceName = "View Chart";

    // The window of the chart with that name, shown; null (no window) when no chart has the
    // name or the strategy is not in Debug mode.
    static NxDlgChartInspect* Open(const NxLumenString& chartName);

    explicit NxDlgChartInspect(const NxChart& chart);
    ~NxDlgChartInspect() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    void OnApply();
    // The spins' positions as the user moved them (as the spin buttons do).
    void OnStatusSpin(int position);
    void OnModeSpin(int position);
    void OnBreakpointsSpin(int position);

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void SetScanning(bool on) override;
    void OnFocusControlChanged(int id) override;

private:
    void ShowStatus(int position);
    void ShowMode(int position);
    void ShowBreakpoints(int position);
    // Writes the field's text: a write while the window is paused marks the field changed.
    void SetField(QLineEdit* field, int textId);
    void SetPendingLayout(bool pending);
    bool IsEditable(int id) const;
    bool IsChartWindowOpen() const;
    // Back to scanning: the chart named again, every field rewritten by the next record.
    void Resume();

    std::unique_ptr<Ui::NxDlgChartInspect> m_ui;
    int m_idChart = -1;
    NxLumenString m_strChartName;
    // The state of the last record; all false before the first.
    bool m_bRunning = false;
    bool m_bSuspended = false;
    bool m_bStopped = false;
    bool m_bPending = false;
    bool m_bStepping = false;
    bool m_bNotStepping = false;
    bool m_bAutoStepping = false;
    bool m_bBreakpointsOn = false;
    bool m_bRefreshAll = true;
    int m_nLastMode = 1;
    QString m_strLastPausedAt = QStringLiteral(" ");
};
