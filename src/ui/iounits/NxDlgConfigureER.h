#pragma once
// "Configure Event/Reactions" (template 1001): the event/reaction positions of one I/O unit, one
// row per position, in blocks of sixteen that can carry a named group (NxEventReactionRows
// decides the texts). Add, Modify and Delete work through the event/reaction editor and the
// strategy database at once; Name Groups opens the group names, Delete Group removes the
// selected row's group; the spin control moves the selected event/reaction to the next free
// position up or down, all or nothing. The unit combo switches between the strategy's units
// that carry event/reactions.

#include "ui/iounits/NxUnitPositionsDialog.h"

#include <memory>

namespace Ui {
class NxDlgConfigureER;
}

class NxIoUnit;

class NxDlgConfigureER : public NxUnitPositionsDialog {
public:
    static constexpr int kTemplateId = 1001;
    static constexpr int kHelpTopic = 8001;
    static constexpr int kUnitComboId = 1901;
    static constexpr int kListId = 1902;
    static constexpr int kAddId = 1903;
    static constexpr int kModifyId = 1904;
    static constexpr int kDeleteId = 1905;
    static constexpr int kNameGroupsId = 1906;
    static constexpr int kDeleteGroupId = 1907;
    static constexpr int kSpinId = 1909;
    static constexpr int kTypeId = 1910;

    // The parent hears of every change of the unit's references (message 2035) when it is an
    // NxIoUnitChangeNotify. preselectedId -1 selects row 0.
    NxDlgConfigureER(QWidget* parent, int unitId, int preselectedId);
    ~NxDlgConfigureER() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnDeleteGroup();
    void OnNameGroups();
    void OnUnitChanged() override;
    void OnDoubleClick() override;
    void OnSpin(int delta) override;

private:
    void FillList(int selectRow) override;
    // Shows the row of the position again from the database (its event/reaction or free).
    void SetPositionRow(const NxIoUnit& unit, int position, int id);
    void RefreshEventReactionRow(int id);
    void AddOrModify(bool add);
    void UpdateButtons() override;

    std::unique_ptr<Ui::NxDlgConfigureER> m_ui;
    int m_nPreselectedId;
};
