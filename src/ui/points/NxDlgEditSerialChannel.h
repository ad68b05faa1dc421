#pragma once
// "Add Serial Channel" / "Edit Serial Channel": the name, description and channel type of one
// channel of a serial module on a unit of the newer family. The types are those the module
// allows at the channel's place in the module, shown as "product: type". OK stores the channel
// in the strategy database (a new one in add mode) when anything changed; recording it on its
// unit is the caller's (NxSerialChannel::AddWithDialog / EditWithDialog).

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgEditSerialChannel;
}

class NxSerialChannel;
class NxTLMModuleDefinition;

class NxDlgEditSerialChannel : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9701;
    static constexpr int kNameId = 10651;
    static constexpr int kDescriptionId = 10652;
    static constexpr int kTypeId = 10654;

    NxDlgEditSerialChannel(QWidget* parent, int addMode, int unitId, int channel, int channelId,
                           int moduleId);
    ~NxDlgEditSerialChannel() override;

    // The stored channel's id after OK (the new id in add mode).
    int GetChannelId() const { return m_nChannelId; }
    // The chosen channel type's id, -1 when none is chosen.
    int GetChosenTypeId() const { return m_nChosenTypeId; }

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return 17002; }

private:
    void FillChannelTypes();
    void OnTypeChanged();
    // The candidate from the fields; false (with a balloon) without a name or a type.
    bool FillChannelFromDialog(NxSerialChannel& channel);
    bool RefuseName(int stringId);

    std::unique_ptr<Ui::NxDlgEditSerialChannel> m_ui;
    int m_bAddMode;
    int m_nUnitId;
    int m_nChannel;
    int m_nChannelId;
    int m_nModuleId;
    int m_nChosenTypeId = -1;
    bool m_bInitialised = false;
};
