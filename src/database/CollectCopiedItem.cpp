/*
 * Moves a copied item into the package list of its kind and then, depth first, the copies of what
 * it refers to. The item's mask decides a category, and the registered function turns item and
 * category into the referenced copies, which go through the same step. The function pointer is
 * state shared by both.
 */
#include "database/CollectCopiedItem.h"

#include "core/NxItemListsManager.h"
#include "core/NxTypeMaskWords.h"

namespace {

using namespace NxTypeMaskWords;

NxCopiedReferencesFunction g_followReferences = nullptr;

} // namespace

NxCopyCategory CopyCategoryOf(const NxTypeMask& mask) {
    if (mask.GetWord(3) & kPointer)
        return NxCopyCategory::Pointer;
    if ((mask.GetWord(0) & kDigitalInputsOrOutputs) || (mask.GetWord(1) & kAnalogInputOrOutput))
        return NxCopyCategory::Point;
    if (mask.GetWord(1) & kPidLoops)
        return NxCopyCategory::PidLoop;
    if (mask.GetWord(1) & kEventReactionGroup)
        return NxCopyCategory::ErGroup;
    if (mask.GetWord(1) & kEventReactions)
        return NxCopyCategory::EventReaction;
    return NxCopyCategory::Other;
}

int CollectCopiedItem(std::unique_ptr<NxLumenItem>& item, NxItemListsManager& lists) {
    if (!item)
        return 0;
    NxItemListsManager::ItemList* list = lists.FindListForType(item->GetTypeMask());
    // Only ids are compared: an item is collected once, whatever its name or scope.
    if (!list || list->FindById(item->GetId()))
        return 0;
    // The unique pointer is null once the list has taken the item, so the object is reached
    // through this reference afterwards.
    NxLumenItem& added = *item;
    list->Add(std::move(item));
    for (std::unique_ptr<NxLumenItem>& referenced : FollowCopiedReferences(added))
        CollectCopiedItem(referenced, lists); // a copy it did not keep is deleted here
    return 1;
}

std::vector<std::unique_ptr<NxLumenItem>> FollowCopiedReferences(const NxLumenItem& item) {
    const NxCopyCategory category = CopyCategoryOf(item.GetTypeMask());
    if (category == NxCopyCategory::Other || !g_followReferences)
        return {};
    return g_followReferences(item, category);
}

// Registrations nest: each remembers the function before it and puts it back, so they have to end
// in the reverse order of their making.
NxCopiedReferencesRegistration::NxCopiedReferencesRegistration(NxCopiedReferencesFunction function)
    : m_previous(g_followReferences) {
    g_followReferences = function;
}

NxCopiedReferencesRegistration::~NxCopiedReferencesRegistration() {
    g_followReferences = m_previous;
}
