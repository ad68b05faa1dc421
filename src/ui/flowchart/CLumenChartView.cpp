/*
 * Supplies the page headers for printed charts and subroutines and creates the view that suits a
 * document. Both headers are built from document titles, the print time and the current page's
 * position. The subroutine view adds a focus record and its own key, both working on the document
 * it shows.
 */
#include "ui/flowchart/CLumenChartView.h"

#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxFlowchartPrintHeader.h"
#include "strategy/NxReferenceCounting.h"
#include "ui/controls/NxOwnKeys.h"

namespace {

// The point holds the column in x and the row in y; both go into the header beside the page number
// and page count.
NxPrintPage PageOf(const NxPrintInfo& info, NxPoint columnRow) {
    return {info.m_nCurPage, info.GetMaxPage(), columnRow.x, columnRow.y};
}

// A missing document gives an empty title, so a chart's header can be built with no strategy open.
NxLumenString TitleOf(const NxDocument* document) {
    return document ? NxLumenString(document->GetTitle()) : NxLumenString();
}

} // namespace

void CLumenChartView::FormatPrintHeader(QString& text, const NxPrintInfo& info) {
    NxLumenApp* app = NxGetApp();
    text = FormatChartPrintHeader(TitleOf(app ? app->GetStrategyDoc() : nullptr), TitleOf(GetDocument()),
                                  m_timePrint, PageOf(info, m_ptPrintPage));
}

CLumenSubroutineView::CLumenSubroutineView(NxFrame& frame, QWidget* parent) : NxFlowchartView(frame, parent) {
    // Outside Configure mode the key stays the main window's (whose command is disabled there).
    auto* keys = new NxOwnKeys(*this);
    keys->Claim(
        QKeySequence(Qt::CTRL | Qt::Key_R), [this] { RegenerateReferences(); },
        [] {
            const NxLumenApp* app = NxGetApp();
            return app && app->GetMode() == NxAppCore::modeConfigure;
        });
}

void CLumenSubroutineView::focusInEvent(QFocusEvent* event) {
    if (NxLumenApp* app = NxGetApp())
        app->SetLastActiveSubroutineDoc(GetFlowchartDocument());
    NxFlowchartView::focusInEvent(event);
}

void CLumenSubroutineView::RegenerateReferences() {
    // For a document that is not a subroutine the cast gives null and the key does nothing.
    if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(GetDocument()))
        RegenerateSubroutineReferences(*subroutine);
}

void CLumenSubroutineView::FormatPrintHeader(QString& text, const NxPrintInfo& info) {
    text = FormatSubroutinePrintHeader(TitleOf(GetDocument()), m_timePrint, PageOf(info, m_ptPrintPage));
}

// Decides by the document's runtime type but does not attach the document. The caller has to do
// that and place the view in a window, as CMDITabbedWnd does with AddView and SetView.
NxFlowchartView* NxMakeFlowchartView(NxFrame& frame, const NxDocument& document) {
    if (dynamic_cast<const CSubroutineDoc*>(&document))
        return new CLumenSubroutineView(frame);
    return new CLumenChartView(frame);
}
