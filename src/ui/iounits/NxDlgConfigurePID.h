#pragma once
// "Configure PID Loops" (template 851): the PID loop slots of one I/O unit, one row per slot the
// unit offers, free slots included (NxPidLoopRows decides the texts and the searches). Add,
// Modify and Delete work through the PID loop editors and the strategy database at once; the
// spin control moves the selected loop to the next free slot up or down, all or nothing. The
// unit combo switches between the strategy's units that offer PID loops.

#include "ui/iounits/NxUnitPositionsDialog.h"

#include <memory>

namespace Ui {
class NxDlgConfigurePID;
}

class NxDlgConfigurePID : public NxUnitPositionsDialog {
public:
    static constexpr int kTemplateId = 851;
    static constexpr int kHelpTopic = 6501;
    static constexpr int kUnitComboId = 1751;
    static constexpr int kListId = 1752;
    static constexpr int kAddId = 1753;
    static constexpr int kModifyId = 1754;
    static constexpr int kDeleteId = 1755;
    static constexpr int kSpinId = 1759;
    static constexpr int kTypeId = 1760;

    // The parent hears of every change of the unit's references (message 2035) when it is an
    // NxIoUnitChangeNotify. preselectedLoopId -1 selects row 0.
    NxDlgConfigurePID(QWidget* parent, int unitId, int preselectedLoopId);
    ~NxDlgConfigurePID() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnUnitChanged() override;
    void OnDoubleClick() override;
    void OnSpin(int delta) override;

private:
    void FillList(int selectRow) override;
    void UpdateButtons() override;

    std::unique_ptr<Ui::NxDlgConfigurePID> m_ui;
    int m_nPreselectedLoopId;
    int m_nSlotCount = 0;
};
