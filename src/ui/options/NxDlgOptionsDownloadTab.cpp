/*
 * Edits five download settings on copies that the sheet collects after OK. The four flags travel
 * through DoDataExchange, while the compression goes to the trackbar in OnInitDialog and comes
 * back in OnOK. A note depends on two of the boxes and is updated after the first fill and at each
 * click on either.
 */
#include "ui/options/NxDlgOptionsDownloadTab.h"

#include "ui/controls/NxStandardIcons.h"
#include "ui_NxDlgOptionsDownloadTab.h"

NxDlgOptionsDownloadTab::NxDlgOptionsDownloadTab(int32_t compression, int32_t savePermanent,
                                                 int32_t setAutorun, int32_t backgroundDownload,
                                                 int32_t startAfterDownload)
    : NxOptionsPage(kTemplateId, kTemplateId), m_nCompression(compression), m_bSavePermanent(savePermanent),
      m_bSetAutorun(setAutorun), m_bBackgroundDownload(backgroundDownload),
      m_bStartAfterDownload(startAfterDownload), m_ui(std::make_unique<Ui::NxDlgOptionsDownloadTab>()) {
    m_ui->setupUi(this);
    m_ui->autorunNote->SetStandardIcon(IDI_ASTERISK, 16, false);
    connect(m_ui->savePermanent, &QCheckBox::clicked, this, [this] { UpdateNote(); });
    connect(m_ui->setAutorun, &QCheckBox::clicked, this, [this] { UpdateNote(); });
}

NxDlgOptionsDownloadTab::~NxDlgOptionsDownloadTab() = default;

void NxDlgOptionsDownloadTab::DoDataExchange(NxDataExchange& dx) {
    DDX_Check(dx, m_ui->savePermanent, m_bSavePermanent);
    DDX_Check(dx, m_ui->setAutorun, m_bSetAutorun);
    DDX_Check(dx, m_ui->backgroundDownload, m_bBackgroundDownload);
    DDX_Check(dx, m_ui->startAfterDownload, m_bStartAfterDownload);
}

void NxDlgOptionsDownloadTab::OnInitDialog() {
    // The range comes first so that the stored value is set against 0 to kMaxCompression and not
    // against the control's default range.
    m_ui->compression->setRange(0, kMaxCompression);
    m_ui->compression->setValue(m_nCompression);
    // Filling a box from code emits no clicked signal, so the first state of the note is set here.
    UpdateNote();
}

void NxDlgOptionsDownloadTab::OnOK() {
    m_nCompression = m_ui->compression->value();
}

void NxDlgOptionsDownloadTab::UpdateNote() {
    // Asks the boxes, not the members, which a click leaves unchanged.
    m_ui->autorunNote->setVisible(m_ui->setAutorun->isChecked() && !m_ui->savePermanent->isChecked());
}
