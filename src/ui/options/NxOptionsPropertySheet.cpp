/*
 * Builds a tabbed sheet from the pages given and runs their set-up and OK steps in a fixed order
 * around the base sheet's own. The QA page is kept apart from the others: it joins the tabs in the
 * constructor when it is in use, or later by a modified double click on the tab row. RevealQaPage
 * serves both cases and uses m_bInitDone to tell them apart.
 */
#include "ui/options/NxOptionsPropertySheet.h"

#include "ui/options/NxDlgOptionsQaTab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr Qt::KeyboardModifiers kQaChord = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

NxOptionsPropertySheet::NxOptionsPropertySheet(const std::string& caption, QWidget* parent, int firstPage,
                                               NxOptionsPage* page1, NxOptionsPage* page2,
                                               NxOptionsPage* page3, NxOptionsPage* page4,
                                               NxDlgOptionsQaTab* qa, NxOptionsPage* page6)
    : NxLumenPropertySheet(caption, parent, firstPage), m_Pages{page1, page2, page3, page4, page6},
      m_pQaPage(qa) {
    for (NxOptionsPage* page : {page1, page2, page4, page6, page3})
        if (page)
            AddPage(page);
    if (qa) {
        // The page is the sheet's from the start, shown or not.
        qa->setParent(this);
        // Hidden explicitly, so that showing the sheet does not show an unrevealed page as a loose
        // child. This comes before the reveal, which may add it as a tab.
        qa->hide();
        if (qa->IsInUse())
            RevealQaPage();
    }
    if (QTabWidget* tabs = findChild<QTabWidget*>())
        tabs->tabBar()->installEventFilter(this);
}

NxOptionsPropertySheet::~NxOptionsPropertySheet() = default;

void NxOptionsPropertySheet::RevealQaPage() {
    // Repeated chords end here, so the page is added once.
    if (!m_pQaPage || m_bQaPageAdded)
        return;
    AddPage(m_pQaPage);
    m_bQaPageAdded = 1;
    if (m_bInitDone) {
        // A page added to a sheet already showing gets its values and set-up now.
        NxDataExchange dx{this, false, false};
        m_pQaPage->DoDataExchange(dx);
        m_pQaPage->OnInitDialog();
    }
}

void NxOptionsPropertySheet::OnInitDialog() {
    // The base goes first because the pages' set-up reads controls that must already show their
    // values.
    NxLumenPropertySheet::OnInitDialog();
    m_bInitDone = true;
    for (NxOptionsPage* page : m_Pages)
        if (page)
            page->OnInitDialog();
    if (m_bQaPageAdded)
        m_pQaPage->OnInitDialog();
}

void NxOptionsPropertySheet::OnOK() {
    // Pages copy their trackbars and the like into members before the base's exchange and closing.
    for (NxOptionsPage* page : m_Pages)
        if (page)
            page->OnOK();
    NxLumenPropertySheet::OnOK();
}

bool NxOptionsPropertySheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (static_cast<QMouseEvent*>(event)->modifiers() & kQaChord) == kQaChord)
        RevealQaPage();
    return NxLumenPropertySheet::eventFilter(watched, event);
}
