#pragma once
// "Download Warning": the strategy about to be downloaded and the strategy in the control
// engine side by side, with a check mark beside the name and checksum that agree and a cross
// beside those that do not. The modal run answers 1 (Yes: go on with the download) or 2 (No).

#include "core/uihooks/DebugUiHooks.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgDownloadInformation;
}

class NxDlgDownloadInformation : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4452;
    // The labels that carry the check and cross pictures, and the values beside them.
    static constexpr int kDownloadNameLabelId = 5370;
    static constexpr int kDownloadTimeLabelId = 5371;
    static constexpr int kDownloadChecksumLabelId = 5372;
    static constexpr int kEngineNameLabelId = 5368;
    static constexpr int kEngineTimeLabelId = 5369;
    static constexpr int kEngineChecksumLabelId = 5373;
    static constexpr int kDownloadNameId = 5374;
    static constexpr int kEngineChecksumId = 5379;
    static constexpr int kStorageTextId = 5391;
    // The controller redundancy choice: its caption, line and five options (5384 to 5388).
    static constexpr int kRedundancyCaptionId = 5389;
    static constexpr int kRedundancyLineId = 5390;
    static constexpr int kFirstRedundancyOptionId = 5384;
    static constexpr int kRedundancyOptionCount = 5;
    static constexpr int kHelpTopic = 31001;
    // Pictures of the strip 3146.
    static constexpr int kNoImage = 0;
    static constexpr int kCheckImage = 6;
    static constexpr int kCrossImage = 8;

    NxDlgDownloadInformation(const NxDownloadWarning& warning, QWidget* parent = nullptr);
    ~NxDlgDownloadInformation() override;

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    // Esc answers No.
    void reject() override { done(2); }

private:
    std::unique_ptr<Ui::NxDlgDownloadInformation> m_ui;
    NxDownloadWarning m_Warning;
};
