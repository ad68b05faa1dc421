#pragma once
// "PID Loop Control Options" (template 4051): which settings of an older PID loop change when the
// loop switches mode. Five pairs of radio buttons each show one bit of the loop's two mode-switch
// words (to automatic, to manual); OK writes the five bits back into the caller's words and keeps
// every other bit. In Online mode the buttons are locked and OK gives the words back unchanged.

#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <cstdint>
#include <memory>

class QRadioButton;

namespace Ui {
class NxDlgPidControlOptions;
}

class NxDlgPidControlOptions : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4051;
    static constexpr int kHelpTopic = 23501;
    static constexpr int kAutoOutputEnabledId = 4951;
    static constexpr int kAutoOutputDisabledId = 4952;
    static constexpr int kManualOutputEnabledId = 4955;
    static constexpr int kManualOutputDisabledId = 4956;
    static constexpr int kOutputTrackYesId = 4957;
    static constexpr int kOutputTrackNoId = 4958;
    static constexpr int kSetpointTrackYesId = 4959;
    static constexpr int kSetpointTrackNoId = 4960;
    static constexpr int kResetYesId = 4961;
    static constexpr int kResetNoId = 4962;

    // The caller's words; written only by OK.
    NxDlgPidControlOptions(uint16_t* toManual, uint16_t* toAuto, QWidget* parent);
    ~NxDlgPidControlOptions() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    struct OptionBit;
    std::array<OptionBit, 5> OptionBits() const;

    std::unique_ptr<Ui::NxDlgPidControlOptions> m_ui;
    uint16_t m_wToManual;
    uint16_t m_wToAuto;
    uint16_t* m_pToManual;
    uint16_t* m_pToAuto;
};
