// The application's file commands and the open strategy its template keeps.

#include "application/NxLumenApp.h"

CStrategyDoc* NxLumenApp::GetStrategyDoc() const {
    const std::vector<NxDocument*>& documents = m_pStrategyTemplate->GetDocuments();
    return documents.empty() ? nullptr : dynamic_cast<CStrategyDoc*>(documents.front());
}
