#include "ui/tree/NxStrategyFrame.h"

#include "strategy/CStrategyDoc.h"
#include "ui/frame/CMainFrame.h"
#include "ui/tree/NxStrategyView.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

NxStrategyFrame::NxStrategyFrame(QMdiArea& area, CStrategyDoc& document)
    : NxMdiFrameBase(area, document), m_pView(new NxStrategyView(document, this, this)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pView);
    document.AddView(m_pView);
    AttachContent(*this);
    OnUpdateFrameTitle();
}

NxFrame* NxStrategyFrame::Make(CMainFrame& mainFrame, NxDocument& document) {
    auto* strategy = dynamic_cast<CStrategyDoc*>(&document);
    if (!strategy)
        return mainFrame.MakeDocumentFrame(document);
    auto* frame = new NxStrategyFrame(mainFrame.GetMdiArea(), *strategy);
    // The main window labels its tabs from the window titles.
    frame->SubWindow()->installEventFilter(&mainFrame);
    return frame;
}

// The sub-window owns the frame; a docked pane goes with its dock.
NxStrategyFrame::~NxStrategyFrame() {
    if (m_pDocument)
        DetachViews();
    delete m_pDock;
}

NxView* NxStrategyFrame::GetActiveView() const {
    return m_pView;
}

void NxStrategyFrame::OnUpdateFrameTitle() {
    ShowDocumentTitle(*this);
    // The docked pane's caption shows the title too (a Save As changes it).
    if (m_pDock)
        m_pDock->setWindowTitle(windowTitle());
}

void NxStrategyFrame::DetachViews() {
    m_pDocument->RemoveView(m_pView);
    m_pView->Detach();
}

void NxStrategyFrame::DockPane(QMainWindow& window, const NxPaneLayout& layout) {
    if (!m_pDock) {
        m_pDock = new QDockWidget(windowTitle(), &window);
        m_pDock->setObjectName(QStringLiteral("workspaceDock"));
        m_pDock->setAllowedAreas(Qt::LeftDockWidgetArea);
        m_pDock->setFeatures(QDockWidget::DockWidgetMovable);
        m_pDock->setWidget(m_pView);
        // The workspace pane always docks on the left, whatever side was stored.
        window.addDockWidget(Qt::LeftDockWidgetArea, m_pDock);
        if (m_subWindow)
            HideEmptiedWindow();
    }
    if (layout.width > 0)
        window.resizeDocks({m_pDock.data()}, {layout.width}, Qt::Horizontal);
    if (layout.height > 0)
        m_pView->resize(m_pView->width(), layout.height);
    m_pDock->show();
}

void NxStrategyFrame::HideEmptiedWindow() {
    const bool wasActive = m_area.activeSubWindow() == m_subWindow;
    m_subWindow->hide();
    if (!wasActive)
        return;
    // The window in front becomes the active one: else the hidden frame's tab stays the current
    // one while a chart is shown.
    const QList<QMdiSubWindow*> windows = m_area.subWindowList(QMdiArea::StackingOrder);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if ((*window)->isVisible()) {
            m_area.setActiveSubWindow(*window);
            return;
        }
}

bool NxStrategyFrame::GetPaneLayout(NxPaneLayout& layout) const {
    if (!m_pDock)
        return false;
    layout.width = m_pDock->width();
    layout.height = m_pDock->height();
    layout.dockBar = NxPaneLayout::kDockBarLeft;
    return true;
}
