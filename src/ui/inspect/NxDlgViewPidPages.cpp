/*
 * Builds the tab pages as sets of controls and leaves their values to the view. A constructor
 * creates the widgets first, then sets up what works on them, and ends with InitDialog. Typing in
 * a watched field travels from Qt's textEdited signal to the handler the view has set, while the
 * explanation page watches no field and takes its text through SetExplanation.
 */
#include "ui/inspect/NxDlgViewPidPages.h"

#include "platform/text/NxCodePage.h"
#include "ui/inspect/NxPidViewSupport.h"

#include "ui_NxDlgViewPidAlgorithmTab.h"
#include "ui_NxDlgViewPidIValTab.h"
#include "ui_NxDlgViewPidIoDetailsTab.h"
#include "ui_NxDlgViewPidMiscDetailsTab.h"

#include <QFont>
#include <QLineEdit>
#include <QPalette>

NxPidViewPage::NxPidViewPage(int templateId, QWidget* parent) : NxLumenDialog(templateId, parent) {
    // A dialog is a top-level window even when it has a parent; the plain widget flag lets it sit
    // inside the tab.
    setWindowFlags(Qt::Widget);
}

// textEdited fires for typing but not for setText, so values written into the fields by code do
// not come back as edits.
void NxPidViewPage::WatchEdits(std::initializer_list<QLineEdit*> fields) {
    for (QLineEdit* field : fields)
        connect(field, &QLineEdit::textEdited, this, [this, field] {
            // Looked up at each edit, so the handler may be set after construction; edits made
            // before that are dropped.
            if (m_onEdit)
                m_onEdit(field);
        });
}

NxDlgViewPidIoDetailsTab::NxDlgViewPidIoDetailsTab(QWidget* parent)
    : NxPidViewPage(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgViewPidIoDetailsTab>()) {
    m_ui->setupUi(this);
    WatchEdits({m_ui->maxChange, m_ui->minChange, m_ui->underRangeOutput, m_ui->overRangeOutput});
    InitDialog();
}

NxDlgViewPidIoDetailsTab::~NxDlgViewPidIoDetailsTab() = default;

NxDlgViewPidMiscDetailsTab::NxDlgViewPidMiscDetailsTab(QWidget* parent)
    : NxPidViewPage(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgViewPidMiscDetailsTab>()) {
    m_ui->setupUi(this);
    WatchEdits({m_ui->feedForward, m_ui->feedForwardGain});
    InitDialog();
}

NxDlgViewPidMiscDetailsTab::~NxDlgViewPidMiscDetailsTab() = default;

NxDlgViewPidIValTab::NxDlgViewPidIValTab(QWidget* parent)
    : NxPidViewPage(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgViewPidIValTab>()) {
    m_ui->setupUi(this);
    WatchEdits({m_ui->inputField, m_ui->outputField, m_ui->setpointField, m_ui->gainField, m_ui->tuneIField,
                m_ui->tuneDField, m_ui->scanRateField});
    m_ui->modeSpin->SetBuddy(m_ui->modeField);
    InitDialog();
}

NxDlgViewPidIValTab::~NxDlgViewPidIValTab() = default;

NxDlgViewPidAlgorithmTab::NxDlgViewPidAlgorithmTab(QWidget* parent)
    : NxPidViewPage(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgViewPidAlgorithmTab>()) {
    m_ui->setupUi(this);
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::Monospace);
    m_ui->hiddenField->setFont(font);
    m_ui->explanation->setFont(font);
    QPalette palette = m_ui->explanation->palette();
    palette.setColor(QPalette::Base, NxPidView::ButtonFaceColour());
    m_ui->explanation->setPalette(palette);
    InitDialog();
}

NxDlgViewPidAlgorithmTab::~NxDlgViewPidAlgorithmTab() = default;

void NxDlgViewPidAlgorithmTab::SetExplanation(const std::string& text) {
    QString shown = NxCodePage::ToQString(text);
    // The widget hands its text back with bare LF, so without this step a text of several lines
    // would never compare equal below.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Setting the same text again would lose the reader's scroll position and selection.
    if (m_ui->explanation->toPlainText() != shown)
        m_ui->explanation->setPlainText(shown);
}

QString NxDlgViewPidAlgorithmTab::Explanation() const {
    return m_ui->explanation->toPlainText();
}
