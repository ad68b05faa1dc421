#pragma once
// "Configure I/O Points": the channels of one I/O unit without modules, one row per channel
// (NxOlderPointRows decides the texts and the searches). Add, Modify and Delete work through the
// point editors and the strategy database at once; the spin control moves the selected point to
// the next usable channel up or down, all or nothing; the unit combo switches between the
// strategy's units of these kinds, each kind with its own column set and saved widths.

#include "ui/iounits/NxUnitPositionsDialog.h"

#include <memory>

namespace Ui {
class NxDlgConfigurePoint;
}

class NxIoPoint;
class NxIoUnit;

class NxDlgConfigurePoint : public NxUnitPositionsDialog {
public:
    static constexpr int kTemplateId = 701;
    static constexpr int kAddId = 1601;
    static constexpr int kModifyId = 1602;
    static constexpr int kDeleteId = 1603;
    static constexpr int kAutoAddId = 1604;
    static constexpr int kMoveToId = 1605;
    static constexpr int kUnitComboId = 1606;
    static constexpr int kListId = 1607;
    static constexpr int kSpinId = 1609;
    static constexpr int kTypeId = 1610;

    // preselectedPointId -1 selects the first free channel.
    NxDlgConfigurePoint(QWidget* parent, int unitId, int preselectedPointId);
    ~NxDlgConfigurePoint() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    // The controls have no help pages of their own: they answer with the dialog's topic.
    int GetHelpTopicId() const override { return 5001; }

    void OnAdd() override;
    void OnModify() override;
    void OnDelete() override;
    void OnAutoAdd();
    void OnMoveTo();
    void OnUnitChanged() override;
    void OnDoubleClick() override;
    // One step of the spin control: 0 or less toward lower channels, above 0 toward higher.
    void OnSpin(int delta) override;
    void UpdateButtons() override;

    // The selected channel. The row data of a channel is its point id, -1 free, -2 used by the
    // rack partner.
    int GetCurrentChannel() const { return m_nSelectedRow; }
    bool SelectChannel(int channel);

private:
    void FillList(int selectRow) override;
    QWidget* NextAfterList() const override;
    void BuildColumns(bool digital);
    void SetRow(int channel, const NxIoUnit& unit, const NxIoPoint* point);
    void SetFreeRow(int channel);
    std::unique_ptr<NxIoPoint> FetchPoint(int id, const NxIoUnit& unit) const;
    // The point on the selected row of a digital or analog unit, with its unit; null when none
    // (with the message when no row is selected).
    std::unique_ptr<NxIoPoint> SelectedPoint(int noSelectionTextId, std::unique_ptr<NxIoUnit>& unit) const;

    std::unique_ptr<Ui::NxDlgConfigurePoint> m_ui;
    int m_nPreselectedPointId;
    int m_bDigitalColumns = 0;
};
