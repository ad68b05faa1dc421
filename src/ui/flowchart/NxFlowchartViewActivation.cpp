// The flowchart view becoming the active view of its window.

#include "ui/flowchart/NxFlowchartView.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "platform/text/NxCodePage.h"

#include <QMainWindow>
#include <QStatusBar>

void NxFlowchartView::focusInEvent(QFocusEvent* event) {
    NxFlowchartViewWidget::focusInEvent(event);
    OnActivateView(1);
}

void NxFlowchartView::OnActivateView(int activate) {
    if (!activate)
        return;
    ShowBarZoom();
    // A chart is a part of its strategy: the strategy's path; a subroutine has its own.
    const NxDocument* shown = GetFlowchartDocument();
    if (GetScopeKind() == 1) {
        NxLumenApp* app = NxGetApp();
        shown = app ? app->GetStrategyDoc() : nullptr;
    }
    auto* main = qobject_cast<QMainWindow*>(window());
    if (shown && main)
        main->statusBar()->showMessage(NxCodePage::ToQString(shown->GetPathName()));
}
