/*
 * Compares the strategy to be downloaded with the one in the engine and shows the differences as
 * pictures beside the labels. The constructor copies the warning, loads the pictures and fills in
 * the six values; OnInitDialog then picks the picture for each label, hides the redundancy
 * controls and sets the focus.
 */
#include "ui/debug/NxDlgDownloadInformation.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxSysColors.h"
#include "ui_NxDlgDownloadInformation.h"

NxDlgDownloadInformation::NxDlgDownloadInformation(const NxDownloadWarning& warning, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgDownloadInformation>()),
      m_Warning(warning) {
    m_ui->setupUi(this);
    for (NxStatic* label : {m_ui->downloadNameLabel, m_ui->downloadTimeLabel, m_ui->downloadChecksumLabel,
                            m_ui->engineNameLabel, m_ui->engineTimeLabel, m_ui->engineChecksumLabel})
        label->SetImages(3146, 16, 16, ToColorRef(QColor(128, 0, 128)));
    // Pairs each value field with its text. The pointers go to the dialog's own copy of the
    // warning, not to the caller's object.
    const std::pair<NxStatic*, const NxLumenString*> values[] = {
        {m_ui->downloadName, &m_Warning.m_strDownloadName},
        {m_ui->downloadTime, &m_Warning.m_strDownloadTime},
        {m_ui->downloadChecksum, &m_Warning.m_strDownloadChecksum},
        {m_ui->engineName, &m_Warning.m_strEngineStrategyName},
        {m_ui->engineTime, &m_Warning.m_strEngineStrategyTime},
        {m_ui->engineChecksum, &m_Warning.m_strEngineStrategyChecksum},
    };
    for (auto [value, text] : values)
        value->setText(NxCodePage::ToQString(*text));
    WireStandardButtons();
}

NxDlgDownloadInformation::~NxDlgDownloadInformation() = default;

void NxDlgDownloadInformation::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->titleBar->SetStandardIcon(IDI_WARNING, 32, false);
    m_ui->titleBar->setMinimumHeight(32);
    for (NxStatic* caption : {m_ui->downloadCaption, m_ui->engineCaption, m_ui->redundancyCaption}) {
        // The label measures itself in the bold font it paints with.
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->SetBold(true, false);
    }
    // Exact comparisons: equal names and checksums get the check mark, different ones the cross.
    m_ui->downloadNameLabel->SetImageIndex(
        m_Warning.m_strDownloadName == m_Warning.m_strEngineStrategyName ? kCheckImage : kCrossImage);
    // Name and checksum are judged separately: the same name with another checksum shows a check
    // mark above and a cross here.
    m_ui->downloadChecksumLabel->SetImageIndex(
        m_Warning.m_strDownloadChecksum == m_Warning.m_strEngineStrategyChecksum ? kCheckImage : kCrossImage);
    // Each comparison is shown once, on the download side, so the engine's labels carry no
    // picture. The times are not compared at all.
    for (NxStatic* label :
         {m_ui->downloadTimeLabel, m_ui->engineNameLabel, m_ui->engineTimeLabel, m_ui->engineChecksumLabel})
        label->SetImageIndex(kNoImage);
    // The element type is spelled out so that controls of different classes can share one list.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->redundancyCaption, m_ui->redundancyLine, m_ui->redundancyOption1, m_ui->redundancyOption2,
             m_ui->redundancyOption3, m_ui->redundancyOption4, m_ui->redundancyOption5})
        control->hide();
    m_ui->storageText->setVisible(m_Warning.m_bPermanentStorage != 0);
    // With the focus on No, a stray press of the space bar declines the download.
    m_ui->noButton->setFocus();
}
