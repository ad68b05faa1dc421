#pragma once
// "Flowchart Graphics - Page Setup": how flowcharts print, scaled by a percentage ("Adjust to")
// or fitted to pages across and down ("Fit to"), and whether each page has a header. The
// dialog edits a working copy; only OK stores it into the record, so Cancel leaves the record
// as it was, the scaling mode included.

#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>

class NxPageSetup;

namespace Ui {
class NxDlgPageSetupFlowchartPage;
}

class NxDlgPageSetupFlowchartPage : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4651;
    static constexpr int kHelpTopic = 32001;
    static constexpr int kAdjustToId = 5551;
    static constexpr int kPercentSpinId = 5552;
    static constexpr int kPercentId = 5553;
    static constexpr int kFitToId = 5554;
    static constexpr int kPagesWideSpinId = 5555;
    static constexpr int kPagesWideId = 5556;
    static constexpr int kPagesTallSpinId = 5557;
    static constexpr int kPagesTallId = 5558;
    static constexpr int kPrintHeaderId = 5565;
    // "Value must be an integer from 1 to 1000." / "... 1 to 255."
    static constexpr int kPercentRangeText = 2671;
    static constexpr int kPagesRangeText = 2672;

    NxDlgPageSetupFlowchartPage(NxPageSetup* setup, QWidget* parent);
    ~NxDlgPageSetupFlowchartPage() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    void OnFitTo();
    void OnAdjustTo();

private:
    // Enables the fields of one scaling mode and disables those of the other.
    void EnableScaling(int32_t mode);
    // Checks the active mode's fields (a balloon at the first wrong one) and clamps the others;
    // false when a value is refused.
    bool ReadValues();
    void StoreToPageSetup();

    NxPageSetup* m_pSetup;
    int32_t m_nScaleMode = 1;
    uint32_t m_nPagesWide = 1;
    uint32_t m_nPagesTall = 1;
    uint32_t m_nPercent = 100;
    int32_t m_bPrintHeader = 0;
    std::unique_ptr<Ui::NxDlgPageSetupFlowchartPage> m_ui;
};
