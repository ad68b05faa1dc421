/*
 * Asks whether to read a unit's modules and create channels for them, then runs the detection if
 * the answer is Yes. The check boxes write straight to the application's start-up settings when
 * clicked, and OnYes reads those settings, not the boxes. Each button ends the dialog with its own
 * result code, while IsNotContacted separately tells whether a detection got through to the unit.
 * UpdateControls derives the enabled and visible state from the boxes and the scan mode, so it has
 * to run after each change to a box.
 */
#include "ui/iounits/NxDlgAutoAddModules.h"

#include "application/NxLumenApp.h"
#include "io/discovery/NxModuleDetection.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxStandardIcons.h"
#include "ui_NxDlgAutoAddModules.h"

namespace {

constexpr int kIconSize = 16;
constexpr const char* kFormatHelpTitle = "Autocreate Channels Format Help";
constexpr const char* kFormatHelp =
    "Autocreated channels have their names generated from a name format template.\nThis can be a combination "
    "of characters and optional format codes\nthat get expanded according to the following rules:\n\n%1 = "
    "channel type (e.g. 'ai', 'do')\n%2 = I/O unit name\n%3 = module position\n%4 = channel position\n%5 = a "
    "unique identifier\n\nExample: %1_%2_%3%4 would expand to something like di_MyIoUnit_0801\nExample: "
    "%1ABC%5 would expand to something like aoABC473\n";

// Gives null when there is no application object, so each caller tests the pointer before using
// it.
NxStartupParameters* StartupSettings() {
    NxLumenApp* app = NxGetApp();
    return app ? &app->GetStartupParameters() : nullptr;
}

} // namespace

// The unit is kept as a plain pointer and not owned, so it must outlive the dialog. It may be
// null, in which case OnYes skips the detection. Any nonzero scanMode is stored as 1.
NxDlgAutoAddModules::NxDlgAutoAddModules(QWidget* parent, NxIoUnit* unit, int scanMode)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgAutoAddModules>()), m_pUnit(unit),
      m_bScanMode(scanMode ? 1 : 0) {
    m_ui->setupUi(this);
    m_ui->formatInfoButton->SetText("Format information");
    // The clicked signal comes from the user and not from setChecked, so filling the boxes in
    // OnInitDialog does not write the settings back.
    connect(m_ui->detectCheck, &QCheckBox::clicked, this, &NxDlgAutoAddModules::OnDetectClicked);
    connect(m_ui->createChannelsCheck, &QCheckBox::clicked, this,
            &NxDlgAutoAddModules::OnCreateChannelsClicked);
    connect(m_ui->formatInfoButton, &QAbstractButton::clicked, this, &NxDlgAutoAddModules::OnFormatInfo);
    connect(m_ui->yesButton, &QPushButton::clicked, this, &NxDlgAutoAddModules::OnYes);
    connect(m_ui->noButton, &QPushButton::clicked, this, &NxDlgAutoAddModules::OnNo);
    WireStandardButtons(); // Cancel (2) through reject
}

NxDlgAutoAddModules::~NxDlgAutoAddModules() = default;

void NxDlgAutoAddModules::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    m_ui->formatInfoButton->SetStandardIcon(IDI_QUESTION, kIconSize, true);
    const NxStartupParameters* settings = StartupSettings();
    // Without settings, detection starts checked and channel creation unchecked.
    m_ui->detectCheck->setChecked(!settings || settings->autoDetectModules);
    m_ui->createChannelsCheck->setChecked(settings && settings->autoCreateChannels);
    if (settings)
        m_ui->nameFormatEdit->setText(NxCodePage::ToQString(settings->createChannelsFormat));
    UpdateControls();
}

void NxDlgAutoAddModules::OnNo() {
    done(kNo);
}

// Without this override, Escape would end the dialog with Qt's Rejected, which is 0 and matches
// none of the three results.
void NxDlgAutoAddModules::reject() {
    done(kCancel);
}

void NxDlgAutoAddModules::UpdateControls() {
    if (m_bScanMode && m_ui->noButton->isVisible()) {
        // Cancel takes the place of No.
        m_ui->buttonRow->removeWidget(m_ui->cancelButton);
        m_ui->buttonRow->insertWidget(m_ui->buttonRow->indexOf(m_ui->noButton), m_ui->cancelButton);
    }
    m_ui->noButton->setVisible(!m_bScanMode);
    const bool detect = m_ui->detectCheck->isChecked();
    // Channel creation depends on detection: a checked creation box counts for nothing while
    // detection is off, and the name format controls are then disabled too.
    const bool create = detect && m_ui->createChannelsCheck->isChecked();
    m_ui->createChannelsCheck->setEnabled(detect);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->nameFormatLabel), static_cast<QWidget*>(m_ui->nameFormatEdit),
          static_cast<QWidget*>(m_ui->formatInfoButton)})
        control->setEnabled(create);
}

void NxDlgAutoAddModules::OnDetectClicked() {
    NxStartupParameters* settings = StartupSettings();
    const bool checked = m_ui->detectCheck->isChecked();
    if (settings)
        settings->autoDetectModules = checked ? 1 : 0;
    if (!checked) {
        // setChecked does not raise clicked, so OnCreateChannelsClicked will not run and the
        // setting has to be cleared here as well.
        m_ui->createChannelsCheck->setChecked(false);
        if (settings)
            settings->autoCreateChannels = 0;
    }
    UpdateControls();
}

void NxDlgAutoAddModules::OnCreateChannelsClicked() {
    if (NxStartupParameters* settings = StartupSettings())
        settings->autoCreateChannels = m_ui->createChannelsCheck->isChecked() ? 1 : 0;
    UpdateControls();
}

void NxDlgAutoAddModules::OnFormatInfo() {
    ShowBalloonMessage(m_ui->formatInfoButton, kFormatHelp, kFormatHelpTitle, NxBalloonIcon::information);
}

void NxDlgAutoAddModules::OnYes() {
    NxStartupParameters* settings = StartupSettings();
    if (m_pUnit && settings && settings->autoDetectModules) {
        const std::string format = GetControlText(m_ui->nameFormatEdit);
        const int createChannels = settings->autoCreateChannels;
        // A negative result leaves the unit marked as not contacted; 0 means it was reached but
        // yielded no modules. With 3 found and channel creation on, the format is also kept as the
        // new default.
        const int found = NxModuleDetection::DetectModules(*m_pUnit, createChannels, format);
        if (found >= 0)
            m_bNotContacted = 0;
        if (found > 0 && createChannels)
            settings->createChannelsFormat = format;
    }
    // The result is Yes even if no detection ran or it failed, so the caller has to ask
    // IsNotContacted to tell these cases apart.
    done(kYes);
}
