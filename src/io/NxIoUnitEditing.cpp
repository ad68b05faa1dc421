// The I/O unit's windows and its deletion: the inspection window, the two ways of opening the
// unit editor, and the removal of the unit's event/reaction groups.

#include "io/NxIoUnit.h"

#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "items/NxDeletedItemsDocumentSeam.h"

namespace {

const NxTypeMask kEventReactionGroups(0, NxTypeMaskWords::kEventReactionGroup, 0, 0, 0);
constexpr int kDialogOk = 1;

} // namespace

void* NxIoUnit::Inspect() {
    return GetUiHooks().Io().OpenUnitDisplay(*this, NxTypeMask(), 0);
}

int NxIoUnit::ConfigureNewWithDialog() {
    std::unique_ptr<NxIoUnit> working;
    const int result = GetUiHooks().Io().RunEditIoUnitDialog(/*addMode=*/1, nullptr, working);
    if (result == kDialogOk && working)
        CopyFrom(*working);
    return result;
}

int NxIoUnit::ModifyWithDialog() {
    std::unique_ptr<NxIoUnit> working;
    if (GetUiHooks().Io().RunEditIoUnitDialog(/*addMode=*/0, this, working) != kDialogOk)
        return -1;
    return working ? working->GetId() : m_Id;
}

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
    NxIoAccess::UpdateStrategyItem(*this);
    return removed;
}
