// The application's services to the rest of the program: flowchart document lookup, the Find
// and Replace windows, New Chart and the drawing tools.

#include "application/NxLumenApp.h"

#include "charts/NxChart.h"
#include "charts/NxFlowchartViewSeam.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"

namespace {

// Finds flowchart documents by id, opens and forgets the two search windows, creates charts and
// switches the drawing tool. The search windows share one rule: while either m_pFindWindow or
// m_pReplaceWindow is set, neither kind can be opened, until OnFindWindowClosed clears the
// pointer. A new chart is entered in the database before its document is saved.
const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

} // namespace

NxFlowchartDocument* NxLumenApp::FindFlowchartDoc(int id) const {
    if (id == -1)
        return nullptr;
    // Ids below -1 go to the subroutines and the others to the charts: -5 is looked up by
    // FindSubroutineDoc, 0 by FindChartDoc.
    if (id < -1)
        return FindSubroutineDoc(id);
    return FindChartDoc(id);
}

NxFindWindowSeam* NxLumenApp::OpenFindDialog(int a, int b, int c) {
    if (m_pFindWindow || m_pReplaceWindow || !m_makeFindWindow)
        return nullptr;
    // An open subroutine is enough to search in when there is no strategy; with neither, the
    // caller gets null.
    if (!GetStrategyDoc() && GetSubroutineTemplate().GetDocuments().empty())
        return nullptr;
    m_pFindWindow = m_makeFindWindow(NxFindWindowSeam::find, a, b, c);
    if (m_pFindWindow)
        m_pFindWindow->BringToTop();
    return m_pFindWindow;
}

NxFindWindowSeam* NxLumenApp::OpenReplaceDialog(int a, int b, int c) {
    if (m_pFindWindow || m_pReplaceWindow || !m_makeFindWindow)
        return nullptr;
    if (!GetStrategyDoc() && GetSubroutineTemplate().GetDocuments().empty())
        return nullptr;
    m_pReplaceWindow = m_makeFindWindow(NxFindWindowSeam::replace, a, b, c);
    if (m_pReplaceWindow)
        m_pReplaceWindow->BringToTop();
    return m_pReplaceWindow;
}

void NxLumenApp::OnFindWindowClosed(NxFindWindowSeam* window) {
    if (window == m_pFindWindow)
        m_pFindWindow = nullptr;
    if (window == m_pReplaceWindow)
        m_pReplaceWindow = nullptr;
}

void NxLumenApp::DestroyFindWindowsOfSubroutine(int subroutineId) {
    // The braces copy both pointers before the loop starts, so the walk does not depend on the
    // members if they are reset during DestroyWindow.
    for (NxFindWindowSeam* window : {m_pFindWindow, m_pReplaceWindow})
        if (window && window->SearchesSubroutine(subroutineId))
            window->DestroyWindow();
}

void NxLumenApp::OnNewChart() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    NxLumenString name;
    NxLumenString description;
    if (GetUiHooks().Charts().EditFlowchartName(/*kind=*/0, name, description) != 1)
        return;
    const NxFileName path = strategy->GetChartFile(name, ".cht");
    if (path.empty()) {
        NxMessageBox(NxChart::InvalidNameText(name), MB_OK | MB_ICONSTOP);
        return;
    }
    NxDataDude& database = GetDataDude();
    auto chart = std::make_unique<NxChart>();
    int id = 0;
    // The same id goes into the chart, its document and the database scope, and so ties the three
    // together.
    database.AllocateItemId(id, kCharts, NxScopeStrategy, -1);
    chart->SetId(id);
    chart->m_bOpen = 1;
    chart->SetName(name);
    chart->SetDescription(description);
    auto* document = dynamic_cast<CChartDoc*>(m_pChartTemplate->OpenDocumentFile(std::string(), true));
    if (!document)
        return;
    document->SetId(id);
    document->SetPathName(path);
    AddToRecentFileList(path);
    database.AddScope(name, NxScopeChart, id, document);
    document->SetModifiedFlag(1);
    chart->m_bNeedsCompile = 1;
    database.AddItem(*chart, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0);
    strategy->SetNeedsCompile(1);
    strategy->SetModifiedFlag(1);
    // The chart's file is written last, once the database holds the chart. The strategy is only
    // marked as modified and in need of a compile.
    document->OnSaveDocument(path);
}

void NxLumenApp::EndConnectionDrawing() {
    NxFrame* frame = GetActiveFrame();
    if (auto* view = dynamic_cast<NxFlowchartViewSeam*>(frame ? frame->GetActiveView() : nullptr))
        view->CancelConnection();
}

void NxLumenApp::SelectTool(int tool) {
    // Choosing the breakpoint tool leaves a half-drawn connection alone, yet it still ends a text
    // edit below.
    if (tool != toolBreakpoint)
        EndConnectionDrawing();
    // Another tool leaves the text editor: the typed text is kept.
    if (tool != toolText) {
        NxFrame* frame = GetActiveFrame();
        if (auto* view = dynamic_cast<NxFlowchartViewSeam*>(frame ? frame->GetActiveView() : nullptr))
            view->EndTextEdit();
    }
    SetCurrentTool(tool);
}
