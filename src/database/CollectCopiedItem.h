#pragma once
// Collecting the strategy items that copied chart content refers to, into the item lists of a
// copy package.

#include "core/NxLumenItem.h"

#include <memory>

class NxItemListsManager;

// Takes a copy of a strategy item into the package's list for its kind: 1 when it was added
// (item is then null: the lists own it), 0 when the list already holds an item with the same id
// or no list accepts the kind (item is left to the caller, who deletes it).
//
// The items an item refers to in turn (a pointer's target, a point's I/O unit, a PID loop's
// points...) are followed by the item kinds that have such references; until those kinds exist
// only the item itself is collected.
int CollectCopiedItem(std::unique_ptr<NxLumenItem>& item, NxItemListsManager& lists);
