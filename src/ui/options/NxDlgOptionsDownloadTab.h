#pragma once
// The "Download" page of the strategy options: the compression of the download and what
// follows a download (permanent storage, autorun, background downloading, start).

#include "ui/options/NxOptionsPage.h"

#include <memory>

namespace Ui {
class NxDlgOptionsDownloadTab;
}

class NxDlgOptionsDownloadTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5305;
    static constexpr int kHelpTopic = 10;
    static constexpr int kMaxCompression = 10;
    static constexpr int kCompressionId = 6213;
    static constexpr int kSavePermanentId = 6214;
    static constexpr int kSetAutorunId = 6215;
    static constexpr int kAutorunNoteId = 6307;

    NxDlgOptionsDownloadTab(int32_t compression, int32_t savePermanent, int32_t setAutorun,
                            int32_t backgroundDownload, int32_t startAfterDownload);
    ~NxDlgOptionsDownloadTab() override;

    void DoDataExchange(NxDataExchange& dx) override;
    void OnInitDialog() override;
    // Reads the compression from the trackbar.
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_nCompression;
    int32_t m_bSavePermanent;
    int32_t m_bSetAutorun;
    int32_t m_bBackgroundDownload;
    int32_t m_bStartAfterDownload;

private:
    // The microSD note shows only for autorun without permanent storage.
    void UpdateNote();

    std::unique_ptr<Ui::NxDlgOptionsDownloadTab> m_ui;
};
