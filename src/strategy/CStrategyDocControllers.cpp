// The strategy document's control engines: the active entry of the engine list.

#include "strategy/CStrategyDoc.h"

#include "database/NxControllerList.h"

namespace {

bool InList(const NxControllerList& list, const NxVintraController* engine) {
    for (size_t index = 0; index < list.GetCount(); ++index)
        if (list.GetAt(index) == engine)
            return true;
    return false;
}

} // namespace

NxVintraController* CStrategyDoc::GetActiveController() {
    // An engine deleted from the list since it was made active is no longer answered.
    return m_pActiveController && InList(*m_pControllers, m_pActiveController) ? m_pActiveController
                                                                               : nullptr;
}

const NxVintraController* CStrategyDoc::GetActiveEngine() const {
    return const_cast<CStrategyDoc*>(this)->GetActiveController();
}

int CStrategyDoc::SetActiveController(NxVintraController* engine) {
    if (engine && !InList(*m_pControllers, engine))
        return 0;
    m_pActiveController = engine;
    return 1;
}
