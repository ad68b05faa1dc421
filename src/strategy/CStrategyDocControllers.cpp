// The strategy document's control engines.

#include "strategy/CStrategyDoc.h"

NxVintraController* CStrategyDoc::GetActiveController() {
    return m_pActiveController.get();
}

void CStrategyDoc::SetActiveController(std::unique_ptr<NxVintraController> controller) {
    m_pActiveController = std::move(controller);
}
