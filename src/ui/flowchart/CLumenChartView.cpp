#include "ui/flowchart/CLumenChartView.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartPrintHeader.h"

namespace {

NxPrintPage PageOf(const NxPrintInfo& info, NxPoint columnRow) {
    return {info.m_nCurPage, info.GetMaxPage(), columnRow.x, columnRow.y};
}

NxLumenString TitleOf(const NxDocument* document) {
    return document ? NxLumenString(document->GetTitle()) : NxLumenString();
}

} // namespace

void CLumenChartView::FormatPrintHeader(QString& text, const NxPrintInfo& info) {
    NxLumenApp* app = NxGetApp();
    text = FormatChartPrintHeader(TitleOf(app ? app->GetStrategyDoc() : nullptr), TitleOf(GetDocument()),
                                  m_timePrint, PageOf(info, m_ptPrintPage));
}

void CLumenSubroutineView::FormatPrintHeader(QString& text, const NxPrintInfo& info) {
    text = FormatSubroutinePrintHeader(TitleOf(GetDocument()), m_timePrint, PageOf(info, m_ptPrintPage));
}

NxFlowchartView* NxMakeFlowchartView(NxFrame& frame, const NxDocument& document) {
    if (dynamic_cast<const CSubroutineDoc*>(&document))
        return new CLumenSubroutineView(frame);
    return new CLumenChartView(frame);
}
