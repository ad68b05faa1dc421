#pragma once
// The part of the strategy workspace tree that the strategy database drives: inserting the
// node of an item it has just stored, and deleting an item's node (NxTreeNodeDeleter). The
// workspace pane implements it; the strategy document hands it out while the pane has its
// tree control.

#include "core/NxTreeNodeDeleter.h"

class NxLumenItem;

class NxStrategyTree : public NxTreeNodeDeleter {
public:
    // Creates the item's node under the folder of its kind (and scope) and stores the node's
    // handle in the item (NxLumenObject::SetTreeItem). The database passes 1, or for an item
    // of a subroutine whether the strategy includes that subroutine.
    virtual void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) = 0;
};
