#pragma once
// The part of the strategy workspace pane that the model reaches when it removes an item: the
// deletion of the item's node from the pane's tree control. The workspace tree implements it.

#include "core/NxTreeHandle.h"

class NxTreeNodeDeleter {
public:
    virtual ~NxTreeNodeDeleter() = default;
    // True while the pane has its tree control.
    virtual bool HasTreeControl() const = 0;
    // Deletes the node with that handle from the tree control.
    virtual void DeleteTreeNode(NxTreeHandle node) = 0;
};
