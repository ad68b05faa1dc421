#pragma once
// "Configure TLM-TRAXL-3": the power-monitoring module in one module position of a unit (also
// the one built into a remote unit). A master name and description, the voltage type of all
// phases and the measurement mode; per phase tab the current and voltage transformer settings
// and the phase's channels, on the Totals tab the totals' channels: each row configured or not,
// with its point name and its Comms, Quality and Public check boxes. Everything is kept in the
// module's 64 working points (NxPowerModuleWorkingSet); OK writes all or nothing, Cancel
// discards.

#include "ui/controls/NxLumenDialog.h"

#include <QStringList>

#include <memory>

namespace Ui {
class NxDlgConTRAXL3;
}

class NxPowerModuleWorkingSet;

class NxDlgConTRAXL3 : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9801;
    static constexpr int kHelpTopicId = 54002;
    static constexpr int kMasterNameId = 10701;
    static constexpr int kDescriptionId = 10702;
    static constexpr int kVoltageTypeId = 10703;
    static constexpr int kTabsId = 10704;
    static constexpr int kCurrentListId = 10705;
    static constexpr int kVoltageListId = 10706;
    static constexpr int kChannelListId = 10707;
    static constexpr int kViewSummaryId = 10708;
    static constexpr int kApplyMasterNameId = 10709;
    static constexpr int kZeroPhaseNoteId = 10710;
    static constexpr int kMeasurementModeId = 10711;
    static constexpr int kTwoCtNoteId = 10712;
    static constexpr int kModuleId = 0x6000002A;
    // The power-monitoring part of a remote unit: it sits in module position 0.
    static constexpr int kRemotePowerModuleId = 0x6000002D;

    // Builds the working points of the module; nothing is shown yet.
    NxDlgConTRAXL3(int unitId, int position, QWidget* parent);
    ~NxDlgConTRAXL3() override;

    // Refuses to open, with a message, when the unit or the module's definition is missing.
    int exec() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return kHelpTopicId; }

    void OnApplyMasterName();
    void OnSelChangeVoltageType();
    void OnSelChangeMeasurementMode();
    void OnSelChangeTab(int tab);
    void OnActivateChannel(int row, int column);
    void OnHeaderCheckClick(int column);

    NxPowerModuleWorkingSet* WorkingSet() const { return m_pSet.get(); }
    int ShownTabStart() const { return m_nShownStart; }

private:
    void FillLists();
    void FillSettings();
    void StoreTab();
    void UpdateNotes();
    void UpdateHeaderChecks();
    bool SettingsShown() const;
    void OnSettingCommitted(int listId, int row, const QString& text);
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);

    std::unique_ptr<Ui::NxDlgConTRAXL3> m_ui;
    std::unique_ptr<NxPowerModuleWorkingSet> m_pSet;
    int m_nUnitId;
    int m_nPosition;
    int m_nShownStart = 0;
    bool m_bInitialised = false;
    bool m_bFilling = false;
    std::string m_strMasterName;
    std::string m_strDescription;
    QStringList m_CtTypeNames;
    QStringList m_YesNo;
    // The last value of each numeric setting that read as a number, per settings list row.
    QStringList m_CurrentValues;
    QStringList m_VoltageValues;
};
