#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "items/NxPublicAccessRepresentationList.h"

CStrategyDoc::CStrategyDoc() {
    // A new strategy starts from the program-wide defaults.
    if (NxAppCore* app = NxGetAppCore())
        m_Defaults = app->GetDefaults();
}
CStrategyDoc::~CStrategyDoc() = default;

int CStrategyDoc::FindIncludedSubroutine(const NxFileName&, NxSubroutineInfo*) {
    return 0;
}

NxStrategyTree* CStrategyDoc::GetStrategyTree() {
    return nullptr;
}

CChartDoc* CStrategyDoc::OpenChartById(int, int) {
    return nullptr;
}

void CStrategyDoc::UpdateAllViews() {}

void CStrategyDoc::SetPublicAccessList(std::unique_ptr<NxPublicAccessRepresentationList> list) {
    m_pPublicAccessList = std::move(list);
}
