/*
 * Shows a document's title and path as centred text in a sub-window, and registers a view with the
 * document so that an update of the view redraws the text. The view has to leave the document
 * before the frame dies.
 */
#include "ui/frame/NxMdiChildFrame.h"

#include "platform/docview/NxDocument.h"
#include "platform/text/NxCodePage.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

NxFrame* NxPlainView::GetParentFrame() const {
    return &m_frame;
}

void NxPlainView::OnUpdate(NxView*, int64_t, const NxRegion*) {
    m_frame.Refresh();
}

NxMdiChildFrame::NxMdiChildFrame(QMdiArea& area, NxDocument& document)
    : NxMdiFrameBase(area, document), m_view(*this) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_DeleteOnClose, false);
    document.AddView(&m_view);
    AttachContent(*this);
    Refresh();
}

// The sub-window owns the frame: it goes when the sub-window goes (DestroyFrame, or the
// document area closing).
NxMdiChildFrame::~NxMdiChildFrame() {
    // DestroyFrame has already detached the view and cleared m_pDocument, so this removal serves
    // the case where the sub-window goes first.
    if (m_pDocument)
        m_pDocument->RemoveView(&m_view);
}

void NxMdiChildFrame::DetachViews() {
    m_pDocument->RemoveView(&m_view);
}

void NxMdiChildFrame::Refresh() {
    if (!m_pDocument)
        return;
    const QString title = NxCodePage::ToQString(m_pDocument->GetTitle());
    setText(title + QLatin1Char('\n') + NxCodePage::ToQString(m_pDocument->GetPathName()));
    setWindowTitle(title);
    if (m_subWindow)
        m_subWindow->setWindowTitle(title);
}
