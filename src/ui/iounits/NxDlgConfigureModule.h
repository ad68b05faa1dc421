#pragma once
// "Add Module" / "Edit Module": puts a module model into one module position of an I/O unit, or
// changes the model of the module already there. Radios choose the kind (those the unit and
// the position allow; a module with points keeps its kind), the list the model (the older
// family's digital, analog and serial module types or the newer family's modules), and when
// adding, points can be created on every channel from a name format. OK first checks every
// point of the module against the chosen model and asks its question; only then are the points
// moved to the model, the module slot of the caller's unit set, the unit written back and the
// points created. A refusal or a No writes nothing.

#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgConfigureModule;
}

class NxAnalogModuleDefinition;
class NxDigitalModuleDefinition;
class NxIoPoint;
class NxIoUnit;
class NxIoUnitAddressDefinition;
class NxSerialModuleDefinition;
class NxTLMModuleDefinition;
class QAbstractButton;

class NxDlgConfigureModule : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 3152;
    static constexpr int kTypeLabelId = 4059;
    static constexpr int kDigitalInputId = 4069;
    static constexpr int kDigitalOutputId = 4070;
    static constexpr int kAnalogInputId = 4071;
    static constexpr int kAnalogOutputId = 4072;
    static constexpr int kMixedId = 4073;
    static constexpr int kCommunicationId = 4074;
    static constexpr int kFixedTypeId = 4075;
    static constexpr int kModuleListId = 4056;
    static constexpr int kNoteId = 4058;
    static constexpr int kAutoCreateId = 4063;
    static constexpr int kNameFormatLabelId = 4065;
    static constexpr int kNameFormatId = 4064;
    static constexpr int kFormatInfoId = 4067;
    // The module list's rows carry the definition (Qt::UserRole) and their picture's index in
    // the picture strip (this role; none without a picture).
    static constexpr int kImageRole = Qt::UserRole + 1;

    // The module kinds, in the order of their radios.
    enum Type { kDigitalInput, kDigitalOutput, kAnalogInput, kAnalogOutput, kMixed, kCommunication };

    // The unit is the caller's; OK changes its module slot in place and writes it back.
    NxDlgConfigureModule(QWidget* parent, int addMode, NxIoUnit* unit, int position);
    ~NxDlgConfigureModule() override;

    int GetType() const { return m_nType; }
    // The channel count of the chosen model; 0 without one.
    int GetSelectedChannelCount() const;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return 3509; }

    void OnTypeClicked();
    void OnRowSelected();
    void OnAutoCreateClicked();
    void OnNote();
    void OnFormatInfo();
    void UpdateLayout();

private:
    bool IsNewerFamily() const;
    bool HasTypeBits(uint32_t bits) const;
    uint32_t DigitalPositionMask() const;
    QAbstractButton* Radio(int type) const;
    void ShowTypeRadios();
    void ChooseInitialType();
    void FillModuleList();
    void AddNewerModules();
    void SetRowImages();
    // The chosen definition of the current kind (as the list's row data).
    const void* ChosenDefinition() const;
    void ChooseRowDefinition(const void* definition);
    int ChosenDefinitionId() const;
    bool HasPoints() const;
    // Every point of the module fits the chosen model; the points that must change are handed
    // back changed, not written. False after message 428 or a No to 427.
    bool CheckPoints(std::vector<std::unique_ptr<NxIoPoint>>& changed);
    bool IsAutoCreateAsked() const;
    NxTypeMask SlotMaskOfType() const;

    std::unique_ptr<Ui::NxDlgConfigureModule> m_ui;
    int m_bAddMode;
    NxIoUnit* m_pUnit;
    int m_nPosition;
    const NxIoUnitAddressDefinition* m_pUnitDefinition = nullptr;
    int m_nType = kDigitalInput;
    const NxDigitalModuleDefinition* m_pDigital = nullptr;
    const NxAnalogModuleDefinition* m_pAnalog = nullptr;
    const NxSerialModuleDefinition* m_pSerial = nullptr;
    const NxTLMModuleDefinition* m_pNewer = nullptr;
    // The module slot's definition id at opening (-1 for an empty position).
    int m_nExistingId = -1;
    bool m_bInitialised = false;
};
