#pragma once
// The "Serial I/O Ports" page of the strategy options: which of the controller's four serial
// ports carry I/O units, and at which baud rate.

#include "ui/options/NxOptionsPage.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;

namespace Ui {
class NxDlgOptionsSerialPortTab;
}

class NxDlgOptionsSerialPortTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5307;
    static constexpr int kHelpTopic = 10;
    static constexpr int kPortCount = 4;
    // The check box and the rate of ports 1 and 3 (COM2 and COM4).
    static constexpr int kPort1CheckId = 6228;
    static constexpr int kPort1RateId = 6220;
    static constexpr int kPort3CheckId = 6232;
    static constexpr int kPort3RateId = 6222;
    // A port's I/O use: 1 carries I/O units, -1 does not.
    static constexpr int32_t kPortUsed = 1;
    static constexpr int32_t kPortUnused = -1;

    // The rates the combo boxes offer, with the string ids of their labels.
    struct BaudRate {
        int32_t value;
        int labelId;
    };
    static const std::array<BaudRate, 12> kBaudRates;

    NxDlgOptionsSerialPortTab(const std::array<int32_t, kPortCount>& baudRates,
                              const std::array<int32_t, kPortCount>& portUse);
    ~NxDlgOptionsSerialPortTab() override;

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    std::array<int32_t, kPortCount> m_nBaudRate;
    std::array<int32_t, kPortCount> m_nPortUse;

private:
    void OnPortClicked(int port);
    void OnRateChosen(int port);

    std::unique_ptr<Ui::NxDlgOptionsSerialPortTab> m_ui;
    std::array<QCheckBox*, kPortCount> m_PortChecks{};
    std::array<QComboBox*, kPortCount> m_RateCombos{};
};
