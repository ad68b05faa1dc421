#pragma once
// "Add Digital Point" / "Edit Digital Point": name, description, direction, channel type,
// feature (with the period of the one output feature that takes one), default and watchdog
// states, communication, quality indicator and public access of one digital point on a channel
// of an I/O unit. The channel type is a digital module type on the older units and a channel
// type of the module (newer family) or of the unit definition (remote units) on the others.
// OK stores the point in the strategy database (a new one in add mode, which the caller
// attaches to the unit; an edited one together with its unit's channel slot), or, in
// working-point mode, writes it into the caller's object only. NxDlgEditDigitalPointOk.cpp
// holds OK.

#include "core/NxTypeMask.h"
#include "ui/points/NxPointEditorDialog.h"

#include <memory>
#include <string>

namespace Ui {
class NxDlgEditDigitalPoint;
}

class NxDigitalFeatureDefinition;
class NxDigitalModuleDefinition;
class NxDigitalPoint;
class NxIoUnit;
class QComboBox;

class NxDlgEditDigitalPoint : public NxPointEditorDialog {
public:
    static constexpr int kTemplateId = 2051;
    static constexpr int kNameId = 2951;
    static constexpr int kDescriptionId = 2952;
    static constexpr int kDirectionId = 2954;
    static constexpr int kChannelTypeId = 2956;
    static constexpr int kFeatureId = 2958;
    static constexpr int kPeriodLabelId = 2981;
    static constexpr int kPeriodId = 2982;
    static constexpr int kDefaultNoId = 2969;
    static constexpr int kDefaultYesId = 2968;
    static constexpr int kDefaultStateId = 2970;
    static constexpr int kWatchdogNoId = 2973;
    static constexpr int kWatchdogYesId = 2972;
    static constexpr int kWatchdogStateId = 2974;
    static constexpr int kQualityId = 2975;
    static constexpr int kEnableId = 2985;
    static constexpr int kPublicId = 2986;
    static constexpr int kWriteId = 2987;
    static constexpr int kSecurityId = 2976;

    // moduleId: the module type (newer family: module id) at the channel's position, -1 when
    // none is known; directionFixed: the caller fixes module type and direction.
    NxDlgEditDigitalPoint(QWidget* parent, int addMode, int unitId, int channel, int pointId, NxTypeMask kind,
                          int moduleId, int directionFixed);
    // Working-point mode: the dialog shows and, on OK, changes the caller's point; the database
    // is not touched. In edit mode the point's own unit and channel are used.
    NxDlgEditDigitalPoint(QWidget* parent, int addMode, int unitId, int channel, NxTypeMask kind,
                          int moduleId, int directionFixed, NxDigitalPoint& workingPoint);
    ~NxDlgEditDigitalPoint() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& dx) override;
    void OnOK() override;
    int GetHelpTopicId() const override { return 13026; }

    void OnDirectionChanged();
    void OnChannelTypeChanged();
    void OnFeatureChanged();
    void UpdateWatchdogRow();
    void ArrangeRows();

private:
    void Construct();
    std::unique_ptr<NxDigitalPoint> FetchPoint() const;
    uint32_t FeatureBitsOf(const NxTypeMask& kind) const;
    const NxDigitalFeatureDefinition* FindFeatureForMask(const NxTypeMask& kind, int direction) const;
    void InitAdd(const NxIoUnit& unit);
    bool InitEdit();
    void FillStates(QComboBox& combo, int offData, int onData, int state);
    void FillModuleTypes(int direction, const NxDigitalModuleDefinition* preselection);
    void FillTLMChannelTypes(const NxTLMChannelDefinition* current);
    void FillDEXChannelTypes(const NxTLMChannelDefinition* current);
    void FillFeatures(const NxDigitalFeatureDefinition* feature);
    uint32_t FeatureListBits() const;

    // OK (NxDlgEditDigitalPointOk.cpp).
    bool BuildPoint(NxDigitalPoint& target);
    bool CheckTwoChannelRule() const;

    std::unique_ptr<Ui::NxDlgEditDigitalPoint> m_ui;
    NxDigitalPoint* m_pWorkingPoint = nullptr;

    float m_fPeriod = 1.0f;
    uint32_t m_LockedFeatureBits = 0;
    int m_bPeriodShown = 0;
    const NxDigitalModuleDefinition* m_pModuleType = nullptr;
    const NxDigitalFeatureDefinition* m_pFeature = nullptr;
};
