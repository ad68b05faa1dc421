/*
 * Keeps its own copies of three archive settings and passes them to and from check boxes in
 * DoDataExchange. The archive-to-engine box depends on the archive-on-download box, so that rule
 * is applied once after the boxes are filled and again at each click.
 */
#include "ui/options/NxDlgOptionsArchiveTab.h"

#include "ui_NxDlgOptionsArchiveTab.h"

NxDlgOptionsArchiveTab::NxDlgOptionsArchiveTab(int32_t archiveToEngine, int32_t archiveOnClose,
                                               int32_t archiveOnDownload)
    : NxOptionsPage(kTemplateId, kTemplateId), m_bArchiveToEngine(archiveToEngine),
      m_bArchiveOnClose(archiveOnClose), m_bArchiveOnDownload(archiveOnDownload),
      m_ui(std::make_unique<Ui::NxDlgOptionsArchiveTab>()) {
    m_ui->setupUi(this);
    connect(m_ui->archiveOnDownload, &QCheckBox::clicked, this, [this] { UpdateArchiveToEngine(); });
}

NxDlgOptionsArchiveTab::~NxDlgOptionsArchiveTab() = default;

void NxDlgOptionsArchiveTab::DoDataExchange(NxDataExchange& dx) {
    DDX_Check(dx, m_ui->archiveToEngine, m_bArchiveToEngine);
    DDX_Check(dx, m_ui->archiveOnClose, m_bArchiveOnClose);
    DDX_Check(dx, m_ui->archiveOnDownload, m_bArchiveOnDownload);
}

void NxDlgOptionsArchiveTab::OnInitDialog() {
    UpdateArchiveToEngine();
}

void NxDlgOptionsArchiveTab::UpdateArchiveToEngine() {
    const bool onDownload = m_ui->archiveOnDownload->isChecked();
    // Disabling alone would leave the check mark in place. A start of 1 for the engine and 0 for
    // download therefore ends with both boxes unchecked.
    if (!onDownload)
        m_ui->archiveToEngine->setChecked(false);
    m_ui->archiveToEngine->setEnabled(onDownload);
}
