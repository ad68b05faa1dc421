// The application's file commands and the open strategy its template keeps.

#include "application/NxLumenApp.h"

CStrategyDoc* NxLumenApp::GetStrategyDoc() const {
    const std::vector<NxDocument*>& documents = m_pStrategyTemplate->GetDocuments();
    return documents.empty() ? nullptr : dynamic_cast<CStrategyDoc*>(documents.front());
}

void NxLumenApp::OnFileSaveAll() {
    const std::vector<NxDocument*> charts = m_pChartTemplate->GetDocuments();
    for (NxDocument* chart : charts)
        chart->OnSaveDocument(chart->GetPathName());
    if (CStrategyDoc* strategy = GetStrategyDoc())
        strategy->SaveStrategy(strategy->GetPathName());
    const std::vector<NxDocument*> subroutines = m_pSubroutineTemplate->GetDocuments();
    for (NxDocument* subroutine : subroutines)
        subroutine->OnSaveDocument(subroutine->GetPathName());
}
