#pragma once
// "Inspect Communication Variable" (templates 3203 for a handle of a subroutine, 3204 for one of
// the strategy): a communication handle's state in the control engine (Closed, Open, Locked),
// the characters waiting and its value, which can be edited and written with Apply. The window
// opens shrunk to one line (the value, read-only); the maximise box shows every field and the
// minimise box shrinks it again, so the window itself is never minimised. In the full layout
// the focus in the value pauses the refresh.

#include "debugger/engine/NxLiveValueRecords.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class NxStreamVariable;
namespace Ui {
class NxDlgCommunctionVariableInspect;
}

class NxDlgCommunctionVariableInspect : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 3202;
    static constexpr int kSubroutineTemplateId = 3203;
    static constexpr int kStrategyTemplateId = 3204;
    static constexpr int kNameId = 4102;
    static constexpr int kInitialisedId = 4104;
    static constexpr int kChartId = 3922;
    static constexpr int kSubroutineId = 3924;
    static constexpr int kStateId = 4119;
    static constexpr int kWaitingId = 4120;
    static constexpr int kValueId = 4101;
    static constexpr int kApplyId = 4107;
    static constexpr int kWatchId = 4116;
    static constexpr int kCloseId = 1;
    // The most characters a handle's value holds.
    static constexpr int kValueLimit = 1024;

    explicit NxDlgCommunctionVariableInspect(const NxStreamVariable& handle);
    ~NxDlgCommunctionVariableInspect() override;

    bool IsShrunk() const { return m_bShrunk; }
    // Switches between the one-line and the full layout.
    void ToggleShrink();
    void OnApply();
    void SetDisplayFormat(uint32_t flags) override;

    int GetHelpTopicId() const override { return 5002; }

protected:
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;
    void OnFocusControlChanged(int id) override;
    void changeEvent(QEvent* event) override;

private:
    void OnValueEdited();
    void Resume();
    void SetValueBackground(const QColor& colour);

    std::unique_ptr<Ui::NxDlgCommunctionVariableInspect> m_ui;
    NxHandleRecord m_LastBlock{};
    bool m_bRefreshAll = true;
    bool m_bShrunk = false;
    bool m_bSettingText = false;
    bool m_bHasContext = true;
    int m_nLastReplyLength = -1;
    int m_nFullHeight = 0;
};
