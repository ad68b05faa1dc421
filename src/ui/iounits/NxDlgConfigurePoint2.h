#pragma once
// "Configure I/O Modules and Points": the module and point tree of one module-based I/O unit
// (NxModPtTreeModel) with the commands on its rows. The dialog works on the unit copy it is
// handed; every command writes its result to the strategy database at once, so closing writes
// nothing. Modules are added and changed through NxDlgConfigureModule, moved and copied through
// NxDlgMovePoint (NxDlgConfigurePoint2Move.cpp). The commands of the power-monitoring and
// mixed-I/O modules' own dialogs stay disabled until those dialogs exist.

#include "ui/controls/NxLumenDialog.h"
#include "ui/points/NxDlgMovePoint.h"

#include <memory>

namespace Ui {
class NxDlgConfigurePoint2;
}

class NxIoPoint;
class NxIoUnit;
class QMenu;
class NxModPtTreeModel;
struct NxModPtNodeData;

class NxDlgConfigurePoint2 : public NxLumenDialog, public NxModuleMovedNotify {
public:
    static constexpr int kTemplateId = 3101;
    static constexpr int kTreeId = 4001;
    static constexpr int kExpandAllId = 4002;
    static constexpr int kCollapseAllId = 4003;
    static constexpr int kAddId = 4004;
    static constexpr int kModifyId = 4005;
    static constexpr int kDeleteId = 4006;
    static constexpr int kAutoAddId = 4007;
    static constexpr int kMoveToId = 4008;
    static constexpr int kUnitTypeId = 4012;
    static constexpr int kHardwareNoteId = 4013;
    static constexpr int kUnitNameId = 4014;
    static constexpr int kCopyToId = 4015;
    static constexpr int kScanId = 4018;

    // The dialog takes the unit copy over; GetUnit gives the current one (a reload replaces it).
    NxDlgConfigurePoint2(QWidget* parent, int unitId, std::unique_ptr<NxIoUnit> unit);
    ~NxDlgConfigurePoint2() override;

    std::unique_ptr<NxIoUnit> TakeUnit();
    const NxIoUnit* GetUnit() const { return m_pUnit.get(); }
    NxModPtTreeModel& Model() { return *m_pModel; }

    void OnInitDialog() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return 11; }

    void OnAdd();
    void OnModify();
    void OnDelete();
    // Opens the mixed-I/O module's own dialog on the module in the position; answers whether it
    // ended with OK.
    bool OpenMixedModule(int position);
    void OpenPowerModule(int position);
    void OnScanForNewModules();
    void OnMoveTo();
    // The Copy To menu: "To Specific...", "Fill in Module", "Fill in I/O Unit".
    void OnCopyToSpecific();
    void OnFillInModule();
    void OnFillInUnit();
    // Message 2046: the module at the position moved away.
    void OnModuleMovedAway(int position) override;
    void OnExpandAll();
    void OnCollapseAll();
    void OnDoubleClick();
    void OnHardwareNote();
    void UpdateButtons();
    void UpdateLayout();
    // Selects the row of the module position or of the channel; false when it has none.
    bool SelectModule(int position);
    bool SelectChannel(int channel);
    // The id of the button that is the default now.
    int GetDefaultButtonId() const;

protected:
    // Whether a modifier key is held at opening (Shift, Ctrl or Alt): empty channels are not listed.
    virtual bool IsModifierKeyDown() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOnline() const;
    void ReloadUnit();
    void ReloadAndRefreshModules();
    bool IsModuleEmpty(int position) const;
    // A point on the 64 channels of the power-monitoring module at the position is referenced.
    bool IsPowerModuleReferenced(int position) const;
    QModelIndex SelectedIndex() const;
    void Select(const QModelIndex& index);
    // After an add: the channel's next row is selected when it is an empty channel, so that
    // consecutive empty channels are filled quickly.
    void SelectNextEmptyChannel(int channel);
    void SetDefaultButton(int id);
    // The definition id held in the module slot of the channel's module (-1 when empty).
    int ModuleIdOfChannel(int channel) const;
    void DeleteModule(const NxModPtNodeData& record);
    void DeleteChannel(const NxModPtNodeData& record);
    void NotifyParent();
    // A copy of the point on the selected channel row; null for any other row.
    std::unique_ptr<NxIoPoint> GetSelectedPoint() const;
    // Whether a copy of the point is restricted to this unit (used by a PID loop or
    // event/reaction of an analog unit), asked with 3038; false when the user cancels.
    bool ConfirmRestrictedCopy(const NxIoPoint& point, int& restricted) const;
    void FillCopies(bool wholeUnit);

    std::unique_ptr<Ui::NxDlgConfigurePoint2> m_ui;
    int m_nUnitId;
    std::unique_ptr<NxIoUnit> m_pUnit;
    NxModPtTreeModel* m_pModel;
    QMenu* m_pCopyMenu;
    int m_nDefaultButtonId = kAddId;
};
