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
