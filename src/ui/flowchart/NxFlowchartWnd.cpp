/*
 * Routes calls between a hosted view and the bar below it: zoom and position commands go to the
 * view, debug state and mode changes go to the bar. The view is held in a QPointer, which turns
 * null if the view is destroyed elsewhere, so its users test it first. The bar exists from
 * construction on and is used without a test.
 */
#include "ui/flowchart/NxFlowchartWnd.h"

#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"

#include "charts/NxFlowchartDocument.h"
#include "platform/docview/NxView.h"

#include <QVBoxLayout>

NxFlowchartWnd::NxFlowchartWnd(QWidget* parent)
    : QWidget(parent), m_pLayout(new QVBoxLayout(this)), m_pDialogBar(new CLumDialogBar(this)) {
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pDialogBar);
    m_pDialogBar->SetHost(this);
}

NxFlowchartWnd::~NxFlowchartWnd() {
    // The document of the view outlives the window it was shown in: it forgets the window.
    auto* view = dynamic_cast<NxView*>(m_pView.data());
    // The child view still exists here, since QWidget deletes its children after this body has
    // run.
    auto* document = view ? dynamic_cast<NxFlowchartDocument*>(view->GetDocument()) : nullptr;
    // Another window may have registered with the document since; its entry stays.
    if (document && document->GetFlowchartWnd() == this)
        document->SetFlowchartWnd(nullptr);
}

void NxFlowchartWnd::SetView(NxFlowchartViewWidget* view) {
    if (m_pView)
        m_pLayout->removeWidget(m_pView);
    m_pView = view;
    if (!view)
        return;
    // Index 0 puts the view above the bar added in the constructor; the stretch gives it the spare
    // height.
    m_pLayout->insertWidget(0, view, /*stretch=*/1);
    m_pDialogBar->ShowZoom(view->GetZoom());
}

void NxFlowchartWnd::ShowDebugControls(int show) {
    m_pDialogBar->ShowStatusFields(show);
}

void NxFlowchartWnd::ShowDebugStatus(const NxLumenString& position, uint32_t status,
                                     NxFlowchartDocument* document) {
    m_pDialogBar->SetChartStatus(position, status, document);
}

void NxFlowchartWnd::ShowTimeSincePause(float seconds) {
    m_pDialogBar->SetElapsedTime(seconds);
}

void NxFlowchartWnd::ClearTimeSincePause() {
    m_pDialogBar->ClearElapsedTime();
}

void NxFlowchartWnd::OnModeChanged(int mode) {
    m_pDialogBar->ShowStatusFields(mode == 1 ? 1 : 0);
}

bool NxFlowchartWnd::OnCommand(int id) {
    // Id 5275 sets 75 percent. A known id counts as handled even with no view.
    if (id >= kFirstZoomCommand && id <= kLastZoomCommand) {
        if (m_pView) {
            m_pView->SetZoom(id - kFirstZoomCommand);
            m_pView->viewport()->update();
        }
        return true;
    }
    if (id >= kFirstPositionCommand && id <= kLastPositionCommand) {
        if (m_pView) {
            m_pView->MoveToPosition(id - kFirstPositionCommand);
            m_pView->setFocus();
        }
        return true;
    }
    return false;
}

void NxFlowchartWnd::ArrangeBar() {
    m_pDialogBar->RepositionRightControls();
}

void NxFlowchartWnd::SetReady() {
    m_bReady = 1;
    ArrangeBar();
}

QSize NxFlowchartWnd::minimumSizeHint() const {
    return m_pDialogBar->MinimumTrackingSize();
}
