#pragma once
// The "QA" page of the strategy or subroutine options: the quality-assurance commands, identical
// I/O unit addresses and the stack clean-up switch. A feature, once enabled, stays enabled.

#include "ui/options/NxOptionsPage.h"

#include <memory>

namespace Ui {
class NxDlgOptionsQaTab;
}

class NxDlgOptionsQaTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5310;
    static constexpr int kHelpTopic = 10;
    static constexpr int kAssertLinkId = 6297;
    static constexpr int kDuplicateAddressLinkId = 6298;
    static constexpr int kStackCleanupId = 6299;
    static constexpr uint32_t kQaAssertBit = 0x1;
    static constexpr uint32_t kDuplicateAddressBit = 0x10;

    // stackCleanupDisabled 1: no automatic stack clean-up at the end of every block.
    NxDlgOptionsQaTab(int32_t stackCleanupDisabled, uint32_t featureFlags);
    ~NxDlgOptionsQaTab() override;

    // Whether QA options are in use already (the sheet then shows the page at once).
    bool IsInUse() const;

    void DoDataExchange(NxDataExchange& dx) override;
    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_bStackCleanupDisabled;
    uint32_t m_nFeatureFlags;

private:
    // Each link offers its feature or, once the bit is set, says that it is enabled (disabled).
    void Refresh();
    void OnEnableQaAssert();
    void OnEnableDuplicateAddresses();

    std::unique_ptr<Ui::NxDlgOptionsQaTab> m_ui;
};
