#pragma once
// The "Redundancy" page of the strategy options: enables controller redundancy, after a
// confirmation, for good.

#include "ui/options/NxOptionsPage.h"

#include <memory>

namespace Ui {
class NxDlgOptionsRedundancyTab;
}

class NxDlgOptionsRedundancyTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5311;
    static constexpr int kHelpTopic = 10;
    static constexpr int kEnableRedundancyId = 6304;
    static constexpr int kRedundancyEnabledId = 6306;
    // Redundancy is always enabled with both bits.
    static constexpr uint32_t kRedundancyBits = 0x40 | 0x10000;

    explicit NxDlgOptionsRedundancyTab(uint32_t featureFlags);
    ~NxDlgOptionsRedundancyTab() override;

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    uint32_t m_nFeatureFlags;

private:
    void Refresh();
    void OnEnable();

    std::unique_ptr<Ui::NxDlgOptionsRedundancyTab> m_ui;
};
