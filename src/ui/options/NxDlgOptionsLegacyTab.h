#pragma once
// The "Legacy" page of the strategy or subroutine options: enables the legacy I/O unit
// families and commands, each after a confirmation; an enabled family cannot be disabled.

#include "core/NxLumenString.h"
#include "ui/options/NxOptionsPage.h"

#include <memory>

namespace Ui {
class NxDlgOptionsLegacyTab;
}

class NxDlgOptionsLegacyTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5309;
    static constexpr int kHelpTopic = 10;
    static constexpr int kEnableEthernetId = 6221;
    static constexpr int kEnableVintraId = 6223;
    static constexpr int kEnableHighDensityId = 6225;
    static constexpr int kHighDensityEnabledId = 6302;
    // The confirmations of a strategy and of a subroutine ("%s": the row's subject).
    static constexpr int kStrategyConfirmId = 3025;
    static constexpr int kSubroutineConfirmId = 3026;

    // The feature word and the confirmation text of the document.
    NxDlgOptionsLegacyTab(uint32_t featureFlags, const NxLumenString& confirmText);
    ~NxDlgOptionsLegacyTab() override;

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    uint32_t m_nFeatureFlags;

private:
    // Each row shows its "Enable" button or, once its bit is set, "Enabled".
    void Refresh();
    void OnEnable(int row);

    NxLumenString m_strConfirm;
    std::unique_ptr<Ui::NxDlgOptionsLegacyTab> m_ui;
};
