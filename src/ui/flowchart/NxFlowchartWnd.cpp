#include "ui/flowchart/NxFlowchartWnd.h"

#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"

NxFlowchartWnd::NxFlowchartWnd(QWidget* parent) : QWidget(parent), m_pDialogBar(new CLumDialogBar(this)) {
    m_pDialogBar->SetHost(this);
}

NxFlowchartWnd::~NxFlowchartWnd() = default;

void NxFlowchartWnd::SetView(NxFlowchartViewWidget* view) {
    m_pView = view;
    if (!view)
        return;
    view->setParent(this);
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

void NxFlowchartWnd::ArrangeBar() {
    m_pDialogBar->RepositionRightControls();
}

void NxFlowchartWnd::SetReady() {
    m_bReady = 1;
    Layout();
}

QSize NxFlowchartWnd::minimumSizeHint() const {
    return m_pDialogBar->MinimumTrackingSize();
}

void NxFlowchartWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void NxFlowchartWnd::Layout() {
    const int barHeight = m_pDialogBar->height() > 0 ? m_pDialogBar->height() : kDefaultBarHeight;
    if (!m_bReady)
        return;
    const int cx = width();
    const int cy = height();
    if (m_pView) {
        m_pView->setGeometry(0, 0, cx, cy - barHeight);
        m_pView->show();
    }
    m_pDialogBar->setGeometry(0, cy - barHeight, cx, barHeight);
    m_pDialogBar->show();
    ArrangeBar();
}
