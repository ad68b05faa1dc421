#include "ui/debug/NxDlgDownloadInformation.h"

#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui/controls/NxStatic.h"
#include "ui/controls/NxStaticTitleBar.h"
#include "ui/controls/NxSysColors.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <class T> T* Make(QWidget* parent, int id, const char* objectName, const QString& text = {}) {
    auto* control = new T(text, parent);
    control->setProperty(kControlIdProperty, id);
    control->setObjectName(objectName);
    return control;
}

QFrame* Line(QWidget* parent, int id, const char* objectName) {
    auto* line = new QFrame(parent);
    line->setProperty(kControlIdProperty, id);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

NxDlgDownloadInformation::NxDlgDownloadInformation(const NxDownloadWarning& warning, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_Warning(warning) {
    setWindowTitle("Download Warning");
    setSizeGripEnabled(false);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Make<NxStaticTitleBar>(this, 5367, "titleBar", "Strategy Mismatch"));
    auto* intro = Make<NxStatic>(
        this, 5363, "mismatchText",
        "The strategy to be downloaded does not match the strategy already in the control engine.");
    intro->setWordWrap(true);
    outer->addWidget(intro);

    struct Group {
        int captionId, lineId;
        const char *captionName, *lineName, *caption;
        int labelIds[3], valueIds[3];
        const char* labelNames[3];
        const char* valueNames[3];
        const NxLumenString* values[3];
    } groups[] = {
        {5380,
         5382,
         "downloadCaption",
         "downloadLine",
         "Strategy To Download",
         {5370, 5371, 5372},
         {5374, 5375, 5376},
         {"downloadNameLabel", "downloadTimeLabel", "downloadChecksumLabel"},
         {"downloadName", "downloadTime", "downloadChecksum"},
         {&m_Warning.m_strDownloadName, &m_Warning.m_strDownloadTime, &m_Warning.m_strDownloadChecksum}},
        {5381,
         5383,
         "engineCaption",
         "engineLine",
         "Strategy in the Controller",
         {5368, 5369, 5373},
         {5377, 5378, 5379},
         {"engineNameLabel", "engineTimeLabel", "engineChecksumLabel"},
         {"engineName", "engineTime", "engineChecksum"},
         {&m_Warning.m_strEngineStrategyName, &m_Warning.m_strEngineStrategyTime,
          &m_Warning.m_strEngineStrategyChecksum}},
    };
    static const char* const kLabelTexts[3] = {"Name:", "Timestamp:", "Checksum:"};
    for (const Group& group : groups) {
        auto* captionRow = new QHBoxLayout;
        captionRow->addWidget(Make<NxStatic>(this, group.captionId, group.captionName, group.caption));
        captionRow->addWidget(Line(this, group.lineId, group.lineName), 1);
        outer->addLayout(captionRow);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(16, 0, 0, 0);
        grid->setColumnStretch(1, 1);
        for (int r = 0; r < 3; ++r) {
            auto* label = Make<NxStatic>(this, group.labelIds[r], group.labelNames[r], kLabelTexts[r]);
            label->SetImages(3146, 16, 16, ToColorRef(QColor(128, 0, 128)));
            label->setMinimumWidth(100);
            grid->addWidget(label, r, 0);
            grid->addWidget(Make<NxStatic>(this, group.valueIds[r], group.valueNames[r],
                                           QString::fromStdString(*group.values[r])),
                            r, 1);
        }
        outer->addLayout(grid);
    }
    outer->addWidget(Make<NxStatic>(this, 5365, "replaceText",
                                    "If you choose to continue, the strategy that is in the control engine "
                                    "will be replaced by this strategy."));
    outer->addWidget(
        Make<NxStatic>(this, 5391, "storageText", "The strategy will also be saved into permanent storage."));
    outer->addWidget(Make<NxStatic>(this, 5361, "questionText", "Do you want to continue the download?"));
    for (QLabel* text : findChildren<QLabel*>())
        text->setWordWrap(text->property(kControlIdProperty).toInt() == 5363 ||
                          text->property(kControlIdProperty).toInt() == 5365);

    // The redundancy group is part of the window but never shown.
    outer->addWidget(Make<NxStatic>(this, 5389, "redundancyCaption", "Redundancy Options"));
    outer->addWidget(Line(this, 5390, "redundancyLine"));
    static const char* const kRadioNames[5] = {"redundancyOption1", "redundancyOption2", "redundancyOption3",
                                               "redundancyOption4", "redundancyOption5"};
    for (int r = 0; r < 5; ++r)
        outer->addWidget(Make<QRadioButton>(this, 5384 + r, kRadioNames[r]));

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName("buttons");
    QPushButton* yes = buttons->addButton("&Yes", QDialogButtonBox::YesRole);
    QPushButton* no = buttons->addButton("&No", QDialogButtonBox::NoRole);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setText("&Help");
    yes->setProperty(kControlIdProperty, 1);
    yes->setObjectName("yesButton");
    no->setProperty(kControlIdProperty, 2);
    no->setObjectName("noButton");
    help->setProperty(kControlIdProperty, 57670);
    help->setObjectName("helpButton");
    yes->setAutoDefault(false);
    help->setAutoDefault(false);
    no->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] { done(1); });
    connect(no, &QPushButton::clicked, this, [this] { done(2); });
    outer->addWidget(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(440);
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
    mark(5370, m_Warning.m_strDownloadName == m_Warning.m_strEngineStrategyName ? kCheckImage : kCrossImage);
    mark(5372, m_Warning.m_strDownloadChecksum == m_Warning.m_strEngineStrategyChecksum ? kCheckImage
                                                                                        : kCrossImage);
    for (int id : {5371, 5368, 5369, 5373})
        mark(id, kNoImage);
    for (int id : {5389, 5390, 5384, 5385, 5386, 5387, 5388})
        FindControl(this, id)->hide();
    FindControl(this, 5391)->setVisible(m_Warning.m_bPermanentStorage != 0);
    FindControl(this, 2)->setFocus();
}
