// The strategy document: construction and what the document framework asks of it.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "database/NxControllerList.h"
#include "io/NxChannelRenumbering.h"
#include "io/NxControllerPorts.h"
#include "items/NxDeletedItemList.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "strategy/NxDebugDudeSeam.h"

CStrategyDoc::CStrategyDoc()
    : m_pControllerPorts(std::make_unique<NxControllerPorts>()),
      m_pChannelRenumbering(std::make_unique<NxChannelRenumbering>()),
      m_pDeletedItems(std::make_unique<NxDeletedItemList>()),
      m_pControllers(std::make_unique<NxControllerList>()) {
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
