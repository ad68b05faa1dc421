#pragma once
// What the control engine configuration dialog edits: a working copy of the strategy's engine
// list with its active entry, the workspace tree that shows the working list while the dialog
// is open, and what the edits ask of the strategy once the dialog ends. The strategy document
// makes it (CStrategyDoc::EditControllerList) and applies it (ApplyControllerListEdit); the
// dialog never changes the document itself.

#include "core/NxEditableList.h"
#include "database/NxControllerList.h"

#include <memory>

class NxStrategyTree;

struct NxControllerListEdit {
    using WorkingList = NxEditableList<NxControllerList>;

    std::unique_ptr<WorkingList> m_pEngines = std::make_unique<WorkingList>();
    // An entry of the working list, or null.
    NxVintraController* m_pActive = nullptr;
    // The tree whose control-engine folder shows the working list; null without one.
    NxStrategyTree* m_pTree = nullptr;
    // An engine was added (or its adding cancelled), changed, deleted or made active: the
    // strategy is modified, also when the dialog is cancelled.
    bool m_bModified = false;
    // An added engine became the active one: the strategy's port kinds go back to their
    // defaults, also when the dialog is cancelled.
    bool m_bResetPortKinds = false;
};
