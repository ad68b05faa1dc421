#pragma once
// "Add Analog Point" / "Edit Analog Point": name, description, direction and channel type of one
// analog point, the type's full range with clamps and scaling (or the thermistor coefficients),
// the input processing of inputs, default and watchdog values, communication, quality indicator
// and public access. OK checks every entry in a fixed order and stores the point (a new one in
// add mode, which the caller attaches to the unit), or, in working-point mode, copies the result
// into the caller's point only. NxDlgEditAnalogPointOk.cpp holds OK.

#include "core/NxTypeMask.h"
#include "ui/points/NxPointEditorDialog.h"

#include <memory>
#include <string>

namespace Ui {
class NxDlgEditAnalogPoint;
}

class NxAnalogModuleDefinition;
class NxAnalogPoint;

class NxDlgEditAnalogPoint : public NxPointEditorDialog {
public:
    static constexpr int kTemplateId = 752;
    static constexpr int kNameId = 1651;
    static constexpr int kDescriptionId = 1653;
    static constexpr int kDirectionId = 1654;
    static constexpr int kChannelTypeId = 1656;
    static constexpr int kFullUnitsId = 1658;
    static constexpr int kFullLowId = 1660;
    static constexpr int kFullHighId = 1662;
    static constexpr int kLowerClampId = 1682;
    static constexpr int kUpperClampId = 1683;
    static constexpr int kClearClampId = 1690;
    static constexpr int kActualLowId = 1684;
    static constexpr int kActualHighId = 1685;
    static constexpr int kScaledUnitsId = 1689;
    static constexpr int kScaledLowId = 1686;
    static constexpr int kScaledHighId = 1687;
    static constexpr int kDefaultScalingId = 1664;
    static constexpr int kCoefficientAId = 1720;
    static constexpr int kCoefficientBId = 1721;
    static constexpr int kCoefficientCId = 1722;
    static constexpr int kSecondOrderId = 1723;
    static constexpr int kInputGroupId = 1704;
    static constexpr int kAverageId = 1729;
    static constexpr int kSamplesId = 1725;
    static constexpr int kFilterId = 1710;
    static constexpr int kFilterWeightId = 1699;
    static constexpr int kOffsetGainId = 1696;
    static constexpr int kOffsetId = 1697;
    static constexpr int kGainId = 1698;
    static constexpr int kDefaultNoId = 1668;
    static constexpr int kDefaultYesId = 1667;
    static constexpr int kDefaultValueId = 1669;
    static constexpr int kWatchdogNoId = 1672;
    static constexpr int kWatchdogYesId = 1671;
    static constexpr int kWatchdogValueId = 1673;
    static constexpr int kEnableId = 1674;
    static constexpr int kQualityId = 1711;
    static constexpr int kPublicId = 1712;
    static constexpr int kWriteId = 1713;
    static constexpr int kSecurityId = 1675;

    NxDlgEditAnalogPoint(QWidget* parent, int addMode, int unitId, int channel, int pointId, NxTypeMask kind,
                         int moduleId, int directionFixed);
    // Working-point mode: the dialog shows and, on OK, changes the caller's point only.
    NxDlgEditAnalogPoint(QWidget* parent, int addMode, int unitId, int channel, NxTypeMask kind, int moduleId,
                         int directionFixed, NxAnalogPoint& workingPoint);
    ~NxDlgEditAnalogPoint() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& dx) override;
    void OnOK() override;
    int GetHelpTopicId() const override { return 5501; }

    void OnDirectionChanged();
    void OnChannelTypeChanged();
    void OnDefaultScaling();
    void OnClearClamps();
    void UpdateInputRows();
    void UpdateValueRows();
    void UpdateCoefficientFields();
    void ArrangeForDirection();

private:
    void Construct();
    std::unique_ptr<NxAnalogPoint> FetchPoint() const;
    void FillChannelTypes(bool reset);
    void FillModuleTypes(const NxAnalogModuleDefinition* preselection);
    void FillTLMChannelTypes();
    void FillDEXChannelTypes();
    void ApplyChannelTypeRange(bool reset);
    void ShowClampRange();
    bool IsThermistor() const;
    bool HasEditableCoefficients() const;
    // The full range of the chosen type; false without one.
    bool TypeRange(float& low, float& high) const;

    // OK (NxDlgEditAnalogPointOk.cpp).
    bool Refuse(QWidget* control, const std::string& text, bool selectAll);
    bool FillScaling(NxAnalogPoint& candidate, float rangeLow, float rangeHigh);
    bool FillCoefficients(NxAnalogPoint& candidate);

    std::unique_ptr<Ui::NxDlgEditAnalogPoint> m_ui;
    NxAnalogPoint* m_pWorkingPoint = nullptr;

    // The working scaling fields.
    std::string m_strUnits;
    float m_fActualLow = 0, m_fActualHigh = 0, m_fScaledLow = 0, m_fScaledHigh = 0;
    int m_bClamped = 0;
    float m_fLowerClamp = 0, m_fUpperClamp = 0;
    float m_fCoefficients[4] = {0, 0, 0, 0};

    // Exchanged fields.
    float m_fFilterWeight = 0, m_fOffset = 0, m_fGain = 1.0f;
    uint32_t m_nSamples = 0;
    float m_fDefaultValue = 0, m_fWatchdogValue = 0;

    // The chosen type's full range.
    std::string m_strFullUnits;
    float m_fFullLow = 0, m_fFullHigh = 0;
    int m_bScalingApplicable = 1;

    int m_bClampingAllowed = 0;
    const NxAnalogModuleDefinition* m_pModuleType = nullptr;
};
