/*
 * Puts pages into a tab widget above a button box and passes the dialog's work on to them. Data
 * exchange runs through the pages in tab order, whether in front or not, while help depends on the
 * page in front. Pages should be added before the dialog is initialised, because OnInitDialog
 * picks the first tab and then lets the base class fill the controls.
 */
#include "ui/controls/NxLumenPropertySheet.h"

#include "application/NxLumenApp.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Opens a help topic through the application; false for topic 0.
bool OpenHelpTopic(int topic) {
    // The answer tells only that there was a topic to open; it is true even when no application
    // object exists.
    if (topic == 0)
        return false;
    if (NxLumenApp* app = NxGetApp())
        app->WinHelp(static_cast<uint32_t>(topic), NxLumenApp::kHelpContext);
    return true;
}

} // namespace

NxLumenPropertyPage::NxLumenPropertyPage(int templateId, int captionId)
    : m_nTemplateId(templateId), m_nCaptionId(captionId) {}

bool NxLumenPropertyPage::OnHelp(QWidget* control) {
    if (!control)
        return false;
    // The control is the nearest widget with an id at or above the one asking.
    int id = 0;
    // The focus may be on an inner part without an id, such as the line edit of a combo box, so
    // the search climbs to the parents. It stops at the page, leaving id 0 when none was found.
    for (QWidget* widget = control; widget && widget != this && id == 0; widget = widget->parentWidget())
        id = ControlIdOf(widget);
    return OpenHelpTopic(GetControlHelpId(id));
}

NxLumenPropertySheet::NxLumenPropertySheet(const std::string& caption, QWidget* parent, int firstPage)
    : NxLumenDialog(0, parent), m_pTabs(new QTabWidget(this)),
      m_pButtons(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this)),
      m_nFirstPage(firstPage) {
    setWindowTitle(NxCodePage::ToQString(caption));
    m_pTabs->setObjectName(QStringLiteral("pageTabs"));
    m_pButtons->setObjectName(QStringLiteral("sheetButtons"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pButtons);
    // The call is virtual and lands in NxLumenDialog::accept, so OK goes through OnOK and does not
    // close the sheet directly.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The order of the calls sets the tab indexes that m_nFirstPage and SetActivePage count by, from
// 0.
void NxLumenPropertySheet::AddPage(NxLumenPropertyPage* page) {
    m_pTabs->addTab(page, NxCodePage::ToQString(NxStrings::Get(page->GetCaptionId())));
}

NxLumenPropertyPage* NxLumenPropertySheet::GetActivePage() const {
    // Null when there is no tab yet, which callers must test. The page class declares no Q_OBJECT,
    // so qobject_cast would not do.
    return dynamic_cast<NxLumenPropertyPage*>(m_pTabs->currentWidget());
}

int NxLumenPropertySheet::GetActiveIndex() const {
    return m_pTabs->currentIndex();
}

void NxLumenPropertySheet::SetActivePage(int index) {
    m_pTabs->setCurrentIndex(index);
}

int NxLumenPropertySheet::GetPageCount() const {
    return m_pTabs->count();
}

void NxLumenPropertySheet::OnInitDialog() {
    // An index outside the tabs leaves the current tab in front. One inside them, the default 0
    // included, overrides a SetActivePage made before this point.
    if (m_nFirstPage >= 0 && m_nFirstPage < m_pTabs->count())
        m_pTabs->setCurrentIndex(m_nFirstPage);
    NxLumenDialog::OnInitDialog();
}

int NxLumenPropertySheet::OnCommandHelp() {
    const NxLumenPropertyPage* page = GetActivePage();
    return page && OpenHelpTopic(page->GetHelpTopicId()) ? 1 : 0;
}

void NxLumenPropertySheet::OnHelpRequest(QWidget* control) {
    NxLumenPropertyPage* page = GetActivePage();
    // With the focus on the tab bar or the buttons, or on nothing, the front page's own topic is
    // used instead of a control's.
    if (page && control && page->isAncestorOf(control))
        page->OnHelp(control);
    else
        OnCommandHelp();
}

void NxLumenPropertySheet::DoDataExchange(NxDataExchange& dx) {
    // Stops after the page that failed; the pages before it have already exchanged their fields by
    // then.
    for (int index = 0; index < m_pTabs->count() && !dx.m_bFailed; ++index)
        if (auto* page = dynamic_cast<NxLumenPropertyPage*>(m_pTabs->widget(index)))
            page->DoDataExchange(dx);
}
