// The strategy document's control engines: the active entry of the engine list and the
// configuration dialog's record.

#include "strategy/CStrategyDoc.h"

#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "database/NxControllerList.h"
#include "database/NxStrategyTree.h"

namespace {

// Compares addresses and does not read through the engine pointer, so it can be asked about an
// engine that has already been deleted.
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

// The cast is needed because GetActiveController is not const, although it changes nothing in the
// document.
const NxVintraController* CStrategyDoc::GetActiveEngine() const {
    return const_cast<CStrategyDoc*>(this)->GetActiveController();
}

// Null is accepted and means no active engine. An engine outside the list is refused with 0, and
// the current one stays active.
int CStrategyDoc::SetActiveController(NxVintraController* engine) {
    if (engine && !InList(*m_pControllers, engine))
        return 0;
    m_pActiveController = engine;
    return 1;
}

// The dialog works on clones, and the document's list changes only if the answer is 1. Without an
// application core the answer is 2.
int CStrategyDoc::ConfigureControllers(const NxVintraController* preselected) {
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return 2;
    NxControllerListEdit edit = EditControllerList();
    const int answer = app->GetUiHooks().Strategy().RunConfigureEnginesDialog(edit, preselected);
    ApplyControllerListEdit(edit, answer == 1);
    return answer;
}

NxControllerListEdit CStrategyDoc::EditControllerList() {
    NxControllerListEdit edit;
    const NxVintraController* active = GetActiveController();
    // A clone has a new address, so the active engine is recognised by its value. If several are
    // equal, the first one becomes the active entry.
    for (size_t index = 0; index < m_pControllers->GetCount(); ++index) {
        edit.m_pEngines->AddTail(m_pControllers->GetAt(index)->Clone());
        if (active && !edit.m_pActive && edit.m_pEngines->GetTail()->IsEqualTo(*active))
            edit.m_pActive = edit.m_pEngines->GetTail();
    }
    edit.m_pTree = GetStrategyTree();
    return edit;
}

void CStrategyDoc::ApplyControllerListEdit(NxControllerListEdit& edit, bool accepted) {
    // Changes that the dialog has marked count as a modification even if it was then cancelled.
    if (edit.m_bModified || accepted)
        SetModifiedFlag(1);
    NxStrategyTree* tree = GetStrategyTree();
    if (!accepted) {
        edit.m_pEngines->DeleteAll();
        edit.m_pActive = nullptr;
        // The dialog was given the live tree, so after a cancel the folder is rebuilt from the
        // unchanged list.
        if (tree)
            tree->RebuildControllerFolder(*m_pControllers);
        if (edit.m_bResetPortKinds)
            ResetPortKinds();
        return;
    }
    // Cleared first, so that the member does not point to an engine that DeleteAll destroys.
    SetActiveController(nullptr);
    m_pControllers->DeleteAll();
    // Taking the head each time keeps the order. The objects themselves move over, so
    // edit.m_pActive stays valid.
    while (edit.m_pEngines->GetCount() > 0)
        m_pControllers->AddTail(edit.m_pEngines->TakeOwned(0));
    // Must follow the move, since an engine that is not yet in the list would be refused.
    SetActiveController(edit.m_pActive);
    edit.m_pActive = nullptr;
    if (tree)
        tree->RebuildControllerFolder(*m_pControllers);
    ResetPortKinds();
}
