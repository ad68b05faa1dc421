// The I/O unit's windows and its deletion: the inspection window, the two ways of opening the
// unit editor, and the removal of the unit's event/reaction groups.

#include "io/NxIoUnit.h"

#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "items/NxDeletedItemsDocumentSeam.h"

namespace {

const NxTypeMask kEventReactionGroups(0, NxTypeMaskWords::kEventReactionGroup, 0, 0, 0);
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

// Null when there is no application core; the callers below then act as if no window could be
// opened.
IoUiHooks* Hooks() {
    NxAppCore* app = NxGetAppCore();
    return app ? &app->GetUiHooks().Io() : nullptr;
}

} // namespace

NxInspectionWindow* NxIoUnit::Inspect() {
    IoUiHooks* hooks = Hooks();
    return hooks ? hooks->OpenUnitDisplay(*this, NxTypeMask(), 0) : nullptr;
}

// Copies the dialog's unit into this one only on OK. Without hooks the result is the cancel code,
// and this unit stays as it was.
int NxIoUnit::ConfigureNewWithDialog() {
    std::unique_ptr<NxIoUnit> working;
    IoUiHooks* hooks = Hooks();
    const int result = hooks ? hooks->RunEditIoUnitDialog(/*addMode=*/1, nullptr, working) : kDialogCancel;
    if (result == kDialogOk && working)
        CopyFrom(*working);
    return result;
}

// Returns the id of the edited unit, or -1 when the dialog was not confirmed or could not run.
// Unlike ConfigureNewWithDialog, it does not copy the working unit into this one.
int NxIoUnit::ModifyWithDialog() {
    std::unique_ptr<NxIoUnit> working;
    IoUiHooks* hooks = Hooks();
    if (!hooks || hooks->RunEditIoUnitDialog(/*addMode=*/0, this, working) != kDialogOk)
        return -1;
    return working ? working->GetId() : m_Id;
}

// Works in two passes so that it is all or nothing: one referenced group makes it return 0 before
// any group is removed.
int NxIoUnit::DeleteEventReactionGroups() {
    if (m_ErGroupWords.empty())
        return 0;
    for (int32_t groupId : m_ErGroupWords) {
        if (groupId == -1)
            continue;
        std::unique_ptr<NxLumenItem> group = NxIoAccess::FindStrategyItem(groupId, kEventReactionGroups);
        if (group && group->GetReferenceCount() > 0)
            return 0;
    }

    NxDataDude* database = NxIoAccess::Database();
    NxDeletedItemsDocumentSeam* document = NxGetDeletedItemsDocument();
    int removed = 0;
    // The loop takes each word by reference because it is reset to -1 below. That reset and the
    // dropped reference also happen when no group was removed, so the result can be lower than the
    // number of words cleared.
    for (int32_t& groupId : m_ErGroupWords) {
        if (groupId == -1)
            continue;
        std::unique_ptr<NxLumenItem> group;
        if (database)
            database->RemoveItem(group, groupId, kEventReactionGroups, NxIoAccess::StrategyDocument(),
                                 /*treeFlag=*/1, NxScopeStrategy, -1);
        if (group) {
            ++removed;
            if (document)
                document->AddDeletedItem(std::move(group));
        }
        // The unit held one reference for the group word.
        groupId = -1;
        RemoveReference(-1);
    }
    // One write after the loop stores the cleared words and the lowered reference count together.
    NxIoAccess::UpdateStrategyItem(*this);
    return removed;
}
