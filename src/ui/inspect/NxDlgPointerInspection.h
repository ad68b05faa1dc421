#pragma once
// "Pointer Inspect Dialog" (templates 3452 and 3453, the latter with the chart and subroutine
// of a pointer owned by a subroutine): the name of the item a pointer points to in the control
// engine, refreshed while the window is open; Inspect opens that item's own window (a chart's
// inspection window). Nothing is edited, so the window never pauses.

#include "debugger/engine/NxLiveValueRecords.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class NxPointerVariable;
namespace Ui {
class NxDlgPointerInspection;
}

class NxDlgPointerInspection : public NxLiveInspectDialog {
public:
    static constexpr int kTemplateId = 3452;
    static constexpr int kSubroutineTemplateId = 3453;
    static constexpr int kNameId = 4351;
    static constexpr int kTypeId = 4352;
    static constexpr int kTargetId = 4353;
    static constexpr int kInspectId = 4354;
    static constexpr int kChartId = 3922;
    static constexpr int kSubroutineId = 3924;

    explicit NxDlgPointerInspection(const NxPointerVariable& pointer);
    ~NxDlgPointerInspection() override;

    void OnInspect();
    int GetHelpTopicId() const override { return 45501; }

protected:
    void OnInitDialog() override;
    void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) override;

private:
    bool TargetsGroups() const;

    std::unique_ptr<Ui::NxDlgPointerInspection> m_ui;
    NxTypeMask m_TargetKinds;
    NxTextValueRecord m_lastTarget;
};
