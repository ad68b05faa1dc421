#pragma once
// The "Archive" page of the strategy options: when the strategy is archived to disk, and
// whether a download also keeps the archive in the control engine (only with archiving on
// download).

#include "ui/options/NxOptionsPage.h"

#include <memory>

namespace Ui {
class NxDlgOptionsArchiveTab;
}

class NxDlgOptionsArchiveTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5306;
    static constexpr int kHelpTopic = 10;
    static constexpr int kArchiveToEngineId = 6209;
    static constexpr int kArchiveOnDownloadId = 6210;
    static constexpr int kArchiveOnCloseId = 6211;

    NxDlgOptionsArchiveTab(int32_t archiveToEngine, int32_t archiveOnClose, int32_t archiveOnDownload);
    ~NxDlgOptionsArchiveTab() override;

    void DoDataExchange(NxDataExchange& dx) override;
    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_bArchiveToEngine;
    int32_t m_bArchiveOnClose;
    int32_t m_bArchiveOnDownload;

private:
    // The archive-to-engine box follows the archive-on-download box.
    void UpdateArchiveToEngine();

    std::unique_ptr<Ui::NxDlgOptionsArchiveTab> m_ui;
};
