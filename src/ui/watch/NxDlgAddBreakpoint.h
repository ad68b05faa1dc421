#pragma once
// "Add Breakpoint" (template 3351): a chart of the strategy and one of its instruction blocks
// that is not yet a block breakpoint among the calling dialog's slots. The result is a block
// breakpoint (kind 1) of that block. The chart's window is opened while its blocks are listed
// and closed again unless the dialog was accepted.

#include "strategy/NxBreakpointRecord.h"
#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <memory>

namespace Ui {
class NxDlgAddBreakpoint;
}

class NxDlgAddBreakpoint : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 3351;
    static constexpr int kHelpTopic = 36001;
    static constexpr int kChartComboId = 4251;
    static constexpr int kBlockListId = 4254;
    static constexpr const char* kPlaceName = "Window Position for Add Breakpoints Dialog.";
    static constexpr const char* kColumnsName = "Add Breakpoints Block List Box Position";

    NxDlgAddBreakpoint(const std::array<NxBreakpointRecord, kBreakpointSlots>& breakpoints, QWidget* parent);
    ~NxDlgAddBreakpoint() override;

    int GetHelpTopicId() const override { return kHelpTopic; }
    void FillBlockList();
    // Whether the block is a block breakpoint of the chart among the caller's slots.
    bool IsBlockBreakpoint(int chartId, int blockId) const;
    void OnChartChanged();
    void OnOK() override;

    NxBreakpointRecord m_NewBreakpoint;
    bool m_bAccepted = false;
    // The chart window this dialog opened (-1: none).
    bool m_bChartOpenedByDialog = false;
    int m_nOpenedChartId = -1;
    // The chart whose blocks are listed, shared by every Add Breakpoint dialog.
    static int s_nAddBreakpointChartId;

protected:
    void OnInitDialog() override;
    void OnDestroy() override;

private:
    void CloseOpenedChart();

    std::unique_ptr<Ui::NxDlgAddBreakpoint> m_ui;
    const std::array<NxBreakpointRecord, kBreakpointSlots>& m_rBreakpoints;
};
