#include "ui/frame/NxMdiFrameBase.h"

#include "platform/docview/NxDocument.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxUiHelpers.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>

namespace {

// A dynamic property of our own: QWidget's "normalGeometry" is read-only.
constexpr const char* kNormalGeometry = "keptNormalGeometry";

// A sub-window of the document area gives no normal geometry while it is maximised or
// minimised (that belongs to top-level windows): it is kept here, as the window last stood
// neither, so the saved placement can put a maximised chart back to its own size.
class NormalGeometryKeeper : public QObject {
public:
    explicit NormalGeometryKeeper(QMdiSubWindow& window) : QObject(&window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            window->setProperty(kNormalGeometry, window->geometry());
        return false;
    }
};

} // namespace

void NxMdiFrameBase::AttachContent(QWidget& content) {
    m_subWindow = m_area.addSubWindow(&content);
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    new NormalGeometryKeeper(*m_subWindow);
    m_subWindow->hide();
}

void NxMdiFrameBase::ShowDocumentTitle(QWidget& content) {
    if (!m_pDocument)
        return;
    const QString title = NxCodePage::ToQString(m_pDocument->GetTitle());
    content.setWindowTitle(title);
    if (m_subWindow)
        m_subWindow->setWindowTitle(title);
}

NxWindowPlacement NxMdiFrameBase::GetWindowPlacement() const {
    NxWindowPlacement placement;
    if (!m_subWindow)
        return placement;
    const QRect r = m_subWindow->isMaximized() || m_subWindow->isMinimized()
                        ? m_subWindow->property(kNormalGeometry).toRect()
                        : m_subWindow->geometry();
    placement.rcNormalPosition = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    placement.showCmd = m_subWindow->isMinimized()   ? SW_SHOWMINIMIZED
                        : m_subWindow->isMaximized() ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
    return placement;
}

void NxMdiFrameBase::SetWindowPlacement(const NxWindowPlacement& placement) {
    if (!m_subWindow)
        return;
    const NxRect& r = placement.rcNormalPosition;
    if (r.Width() > 0 && r.Height() > 0) {
        QRect place(r.left, r.top, r.Width(), r.Height());
        // The document area has no scroll bars: a window kept past its edge (at another scale
        // factor, or in a larger main window) is moved into it, and shrunk when larger, so that
        // its title bar and buttons can be reached. An area not laid out yet tells nothing.
        if (const QRect area = m_area.viewport()->rect(); m_area.isVisible() && !area.isEmpty())
            place = FitRectIntoArea(place, area);
        m_subWindow->setGeometry(place);
        m_bPlaced = true;
    }
    ShowWindow(placement.showCmd);
}

bool NxMdiFrameBase::IsWindowVisible() const {
    return m_subWindow && m_subWindow->isVisible();
}

bool NxMdiFrameBase::IsIconic() const {
    return m_subWindow && m_subWindow->isMinimized();
}

void NxMdiFrameBase::ShowWindow(uint32_t command) {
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
        m_bPlaced = true;
        m_subWindow->showMaximized();
        break;
    default:
        if (!m_bPlaced)
            ShowInDefaultPlacement();
        else
            m_subWindow->showNormal();
        break;
    }
}

void NxMdiFrameBase::ShowInDefaultPlacement() {
    m_bPlaced = true;
    if (m_subWindow)
        ShowInDefaultPlacement(m_area, *m_subWindow);
}

void NxMdiFrameBase::ShowInDefaultPlacement(QMdiArea& area, QMdiSubWindow& window) {
    int shown = 0;
    for (QMdiSubWindow* other : area.subWindowList()) {
        if (other == &window || !other->isVisible())
            continue;
        if (other->isMaximized()) {
            window.showMaximized();
            return;
        }
        ++shown;
    }
    // The area's own sub-window size would be the content's size hint in a corner, which
    // leaves a chart a few blocks wide.
    const QSize room = area.viewport()->size();
    const QSize size(std::max(room.width() * 3 / 4, 200), std::max(room.height() * 3 / 4, 150));
    const int step = std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 16);
    const int free = std::max(std::min(room.width() - size.width(), room.height() - size.height()), 0);
    const int steps = free / step + 1;
    const int offset = (shown % steps) * step;
    window.setGeometry(offset, offset, size.width(), size.height());
    window.showNormal();
}

void NxMdiFrameBase::ActivateFrame() {
    if (!m_subWindow)
        return;
    if (!m_subWindow->isVisible())
        m_subWindow->show();
    m_area.setActiveSubWindow(m_subWindow);
}

void NxMdiFrameBase::BringToTop() {
    if (m_subWindow)
        m_subWindow->raise();
}

NxRect NxMdiFrameBase::GetMdiClientRect() const {
    const QRect r = m_area.viewport()->rect();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool NxMdiFrameBase::IsAnyChildMaximized() const {
    for (QMdiSubWindow* window : m_area.subWindowList())
        if (window->isMaximized())
            return true;
    return false;
}

void NxMdiFrameBase::DestroyFrame() {
    if (m_pDocument) {
        ForgetShownPath();
        DetachViews();
    }
    m_pDocument = nullptr;
    if (m_subWindow) {
        m_subWindow->hide();
        m_subWindow->deleteLater();
    }
}

void NxMdiFrameBase::ForgetShownPath() {
    auto* window = qobject_cast<QMainWindow*>(m_area.window());
    if (window && window->statusBar()->currentMessage() == NxCodePage::ToQString(m_pDocument->GetPathName()))
        window->statusBar()->clearMessage();
}

void NxMdiFrameBase::CloseThroughDocument(QCloseEvent& event) {
    event.ignore();
    NxDocument* document = m_pDocument;
    if (!document || !document->CanCloseFrame(this))
        return;
    document->OnCloseDocument();
}
