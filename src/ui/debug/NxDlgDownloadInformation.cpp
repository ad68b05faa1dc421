#include "ui/debug/NxDlgDownloadInformation.h"

#include "ui/controls/NxFindControl.h"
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
    const std::pair<NxStatic*, const NxLumenString*> values[] = {
        {m_ui->downloadName, &m_Warning.m_strDownloadName},
        {m_ui->downloadTime, &m_Warning.m_strDownloadTime},
        {m_ui->downloadChecksum, &m_Warning.m_strDownloadChecksum},
        {m_ui->engineName, &m_Warning.m_strEngineStrategyName},
        {m_ui->engineTime, &m_Warning.m_strEngineStrategyTime},
        {m_ui->engineChecksum, &m_Warning.m_strEngineStrategyChecksum},
    };
    for (auto [value, text] : values)
        value->setText(QString::fromStdString(*text));
    connect(m_ui->yesButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_ui->noButton, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_ui->helpButton, &QPushButton::clicked, this, [this] { OnCommandHelp(); });
}

NxDlgDownloadInformation::~NxDlgDownloadInformation() = default;

void NxDlgDownloadInformation::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    auto* title = static_cast<NxStatic*>(FindControl(this, 5367));
    title->SetStandardIcon(IDI_WARNING, 32, false);
    title->setMinimumHeight(32);
    for (int id : {5380, 5381, 5389}) {
        // The label measures itself in the bold font it paints with.
        auto* caption = static_cast<NxStatic*>(FindControl(this, id));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->SetBold(true, false);
    }
    // Exact comparisons: equal names and checksums get the check mark, different ones the cross.
    auto mark = [this](int id, int image) {
        static_cast<NxStatic*>(FindControl(this, id))->SetImageIndex(image);
    };
    mark(kDownloadNameLabelId,
         m_Warning.m_strDownloadName == m_Warning.m_strEngineStrategyName ? kCheckImage : kCrossImage);
    mark(kDownloadChecksumLabelId, m_Warning.m_strDownloadChecksum == m_Warning.m_strEngineStrategyChecksum
                                       ? kCheckImage
                                       : kCrossImage);
    for (int id : {kDownloadTimeLabelId, kEngineNameLabelId, kEngineTimeLabelId, kEngineChecksumLabelId})
        mark(id, kNoImage);
    for (int id : {kRedundancyCaptionId, kRedundancyLineId})
        FindControl(this, id)->hide();
    for (int i = 0; i < kRedundancyOptionCount; ++i)
        FindControl(this, kFirstRedundancyOptionId + i)->hide();
    FindControl(this, kStorageTextId)->setVisible(m_Warning.m_bPermanentStorage != 0);
    FindControl(this, kCancelId)->setFocus();
}
