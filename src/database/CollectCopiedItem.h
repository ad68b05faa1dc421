#pragma once
// Collecting the strategy items that copied chart content refers to, into the item lists of a
// copy package, together with the items those items refer to in turn.

#include "core/NxLumenItem.h"
#include "core/NxTypeMask.h"

#include <memory>
#include <vector>

class NxItemListsManager;

// Which references the collection follows for an item, decided by its kind mask in this order:
// the pointer bit, then points, PID loops, event/reaction groups, event/reactions.
enum class NxCopyCategory { Pointer, Point, PidLoop, ErGroup, EventReaction, Other };
NxCopyCategory CopyCategoryOf(const NxTypeMask& mask);

// Takes a copy of a strategy item into the package's list for its kind: 1 when it was added
// (item is then null: the lists own it), 0 when the list already holds an item with the same id
// or no list accepts the kind (item is left to the caller, who deletes it).
//
// The item is added before its references are followed, so a chain that leads back to an item
// already collected ends there. A reference that finds no item is passed over.
int CollectCopiedItem(std::unique_ptr<NxLumenItem>& item, NxItemListsManager& lists);

// Copies of what the collection follows from the item (its category's references, in order);
// none for the category Other or while no function is registered. The chart export follows
// the same references.
std::vector<std::unique_ptr<NxLumenItem>> FollowCopiedReferences(const NxLumenItem& item);

// The item kinds that refer to other items live above the database: they hand the collection
// copies of what an item of a category refers to, in the order it follows them (each a copy the
// strategy database handed out). One function serves; it registers itself for as long as its
// registration object lives (a static object of the items).
using NxCopiedReferencesFunction = std::vector<std::unique_ptr<NxLumenItem>> (*)(const NxLumenItem& item,
                                                                                 NxCopyCategory category);
class NxCopiedReferencesRegistration {
public:
    explicit NxCopiedReferencesRegistration(NxCopiedReferencesFunction function);
    ~NxCopiedReferencesRegistration();
    NxCopiedReferencesRegistration(const NxCopiedReferencesRegistration&) = delete;
    NxCopiedReferencesRegistration& operator=(const NxCopiedReferencesRegistration&) = delete;

private:
    NxCopiedReferencesFunction m_previous;
};
