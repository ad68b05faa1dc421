#pragma once
// "Configure PID Loops" (template 851): the PID loop slots of one I/O unit, one row per slot the
// unit offers, free slots included (NxPidLoopRows decides the texts and the searches). Add,
// Modify and Delete work through the PID loop editors and the strategy database at once; the
// spin control moves the selected loop to the next free slot up or down, all or nothing. The
// unit combo switches between the strategy's units that offer PID loops.

#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgConfigurePID;
}

class CStrategyDoc;
class NxIoUnitChangeNotify;

class NxDlgConfigurePID : public NxLumenDialog {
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

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnUnitChanged();
    void OnDoubleClick();
    // One step of the spin control: 0 or less toward row 0, above 0 toward the last row.
    void OnSpin(int delta);

    int GetCurrentUnitId() const { return m_nUnitId; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    // The row data: the loop id of every row, -1 for a free slot.
    const std::vector<int>& GetRows() const { return m_Rows; }
    void SelectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CStrategyDoc* Document() const;
    NxIoUnitChangeNotify* Notify() const;
    void MarkChanged();
    void FillUnitCombo();
    void ShowUnitType(bool unknownWithoutDefinition);
    void FillList(int selectRow);
    void SelectRowOfLoop(int loopId);
    void OnSelectionChanged();
    void OnSpinAction(int action);
    void UpdateButtons();
    int FindFreeRow(bool upward, int start) const;
    // The loop takes the target slot; false when the database refused (the loop is then back in
    // its slot).

    std::unique_ptr<Ui::NxDlgConfigurePID> m_ui;
    int m_nUnitId;
    int m_nPreselectedLoopId;
    int m_nSelectedRow = -1;
    int m_nSlotCount = 0;
    int m_bInitialised = 0;
    std::vector<int> m_Rows;
};
