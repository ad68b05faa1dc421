#include "ui/frame/NxMdiChildFrame.h"

#include "platform/docview/NxDocument.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

NxFrame* NxPlainView::GetParentFrame() const {
    return &m_frame;
}

void NxPlainView::OnUpdate(NxView*, int64_t, const NxRegion*) {
    m_frame.Refresh();
}

NxMdiChildFrame::NxMdiChildFrame(QMdiArea& area, NxDocument& document)
    : m_area(area), m_pDocument(&document), m_view(*this) {
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_DeleteOnClose, false);
    document.AddView(&m_view);
    m_subWindow = area.addSubWindow(this);
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_subWindow->hide();
    Refresh();
}

// The sub-window owns the frame: it goes when the sub-window goes (DestroyFrame, or the
// document area closing).
NxMdiChildFrame::~NxMdiChildFrame() {
    if (m_pDocument)
        m_pDocument->RemoveView(&m_view);
}

void NxMdiChildFrame::Refresh() {
    if (!m_pDocument)
        return;
    const QString title = QString::fromStdString(m_pDocument->GetTitle());
    setText(title + QLatin1Char('\n') + QString::fromStdString(m_pDocument->GetPathName()));
    setWindowTitle(title);
    if (m_subWindow)
        m_subWindow->setWindowTitle(title);
}

NxWindowPlacement NxMdiChildFrame::GetWindowPlacement() const {
    NxWindowPlacement placement;
    if (!m_subWindow)
        return placement;
    const QRect r = m_subWindow->isMaximized() || m_subWindow->isMinimized() ? m_subWindow->normalGeometry()
                                                                             : m_subWindow->geometry();
    placement.rcNormalPosition = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    placement.showCmd = m_subWindow->isMinimized()   ? SW_SHOWMINIMIZED
                        : m_subWindow->isMaximized() ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
    return placement;
}

void NxMdiChildFrame::SetWindowPlacement(const NxWindowPlacement& placement) {
    if (!m_subWindow)
        return;
    const NxRect& r = placement.rcNormalPosition;
    if (r.Width() > 0 && r.Height() > 0)
        m_subWindow->setGeometry(r.left, r.top, r.Width(), r.Height());
    ShowWindow(placement.showCmd);
}

bool NxMdiChildFrame::IsWindowVisible() const {
    return m_subWindow && m_subWindow->isVisible();
}

bool NxMdiChildFrame::IsIconic() const {
    return m_subWindow && m_subWindow->isMinimized();
}

void NxMdiChildFrame::ShowWindow(uint32_t command) {
    if (!m_subWindow)
        return;
    switch (command) {
    case 0:
        m_subWindow->hide();
        break;
    case SW_SHOWMINIMIZED:
        m_subWindow->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        m_subWindow->showMaximized();
        break;
    default:
        m_subWindow->showNormal();
        break;
    }
}

void NxMdiChildFrame::ActivateFrame() {
    if (!m_subWindow)
        return;
    if (!m_subWindow->isVisible())
        m_subWindow->show();
    m_area.setActiveSubWindow(m_subWindow);
}

void NxMdiChildFrame::BringToTop() {
    if (m_subWindow)
        m_subWindow->raise();
}

NxRect NxMdiChildFrame::GetMdiClientRect() const {
    const QRect r = m_area.viewport()->rect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool NxMdiChildFrame::IsAnyChildMaximized() const {
    for (QMdiSubWindow* window : m_area.subWindowList())
        if (window->isMaximized())
            return true;
    return false;
}

void NxMdiChildFrame::DestroyFrame() {
    if (m_pDocument)
        m_pDocument->RemoveView(&m_view);
    m_pDocument = nullptr;
    if (m_subWindow) {
        m_subWindow->hide();
        m_subWindow->deleteLater();
    }
}

void NxMdiChildFrame::closeEvent(QCloseEvent* event) {
    // Closing the window closes its document (which destroys this frame) once the document
    // agrees.
    event->ignore();
    NxDocument* document = m_pDocument;
    if (!document || !document->CanCloseFrame(this))
        return;
    document->OnCloseDocument();
}
