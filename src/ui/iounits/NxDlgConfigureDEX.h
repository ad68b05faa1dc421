#pragma once
// "Configure DEX Channels": the channels of a remote I/O unit (unit form) or of a mixed-I/O
// module in one module position (module form), one row per channel with its channel type, name,
// reference count and a Details button that opens the point editor on the row's working copy.
// The rows live in an NxDexChannelSet; OK writes all or nothing, Cancel discards.

#include "ui/controls/NxLumenDialog.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace Ui {
class NxDlgConfigureDEX;
}

class NxDexChannelSet;
class NxIoUnit;
class NxTLMChannelSlots;

class NxDlgConfigureDEX : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9751;
    static constexpr int kUnitBoxId = 10652;
    static constexpr int kTypeId = 10654;
    static constexpr int kModuleTypeId = 10656;
    static constexpr int kChannelListId = 10655;
    static constexpr int kHelpTopicId = 54001;
    static constexpr int kMixedModuleId = static_cast<int>(0xF000002Bu);

    // Unit form: the unit object is the caller's copy of the unit with the id.
    NxDlgConfigureDEX(QWidget* parent, int unitId, NxIoUnit* unit);
    // Module form: the mixed-I/O module of the definition id in the position of the unit.
    NxDlgConfigureDEX(QWidget* parent, int moduleDefinitionId, int position, NxIoUnit* unit);
    ~NxDlgConfigureDEX() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopicId; }

    void OnEndCellEdit(int row, int column, const QString& text);
    void OnItemActivate(int row, int column);
    void OnSelChangeUnit();
    NxDexChannelSet* Channels() const { return m_pChannels.get(); }

private:
    void FillUnitBox(int unitId);
    void FillChannelList();
    void ShowRow(int row);
    QString Summary(int row) const;

    std::unique_ptr<Ui::NxDlgConfigureDEX> m_ui;
    std::unique_ptr<NxIoUnit> m_pOwnedUnit;
    NxIoUnit* m_pUnit;
    bool m_bUnitForm;
    int m_nUnitId;
    int m_nModuleDefinitionId = -1;
    int m_nPosition = 0;
    std::unique_ptr<NxDexChannelSet> m_pChannels;
    std::vector<QStringList> m_Choices;
};
