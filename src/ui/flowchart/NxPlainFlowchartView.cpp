/*
 * Keeps one zoom figure that both view interfaces report and passes each change to the bar of the
 * hosting window.
 */
#include "ui/flowchart/NxPlainFlowchartView.h"

#include "platform/docview/NxDocument.h"
#include "platform/text/NxCodePage.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QPainter>

#include <algorithm>

NxPlainFlowchartView::NxPlainFlowchartView(NxFrame& frame, QWidget* parent)
    : NxFlowchartViewWidget(parent), m_frame(frame) {
    setFocusPolicy(Qt::StrongFocus);
}

void NxPlainFlowchartView::OnUpdate(NxView*, int64_t, const NxRegion*) {
    update();
}

void NxPlainFlowchartView::SetZoom(int percent) {
    // Zero and negative requests become 100, as nothing is fitted here; 250 becomes 200.
    m_nZoom = percent <= 0 ? 100 : std::clamp(percent, 1, 200);
    // The cast gives null without a hosting parent; the zoom is still stored.
    if (auto* host = dynamic_cast<NxFlowchartWnd*>(parentWidget()))
        host->GetDialogBar().ShowZoom(m_nZoom);
    update();
}

void NxPlainFlowchartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const NxDocument* document = GetDocument();
    const QString title = document ? NxCodePage::ToQString(document->GetTitle()) : QString();
    painter.setPen(QColor(96, 96, 96));
    // arg() works on the literal alone, so a %1 inside the title stays as it is.
    painter.drawText(rect(), Qt::AlignCenter, title + QStringLiteral("\n%1%").arg(m_nZoom));
}
