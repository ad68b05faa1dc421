#pragma once
// The part of the strategy workspace tree that the strategy database drives: inserting the
// node of an item it has just stored, and deleting an item's node (NxTreeNodeDeleter). The
// workspace pane implements it; the strategy document hands it out while the pane has its
// tree control.

#include "core/NxLumenString.h"
#include "core/NxTreeNodeDeleter.h"

#include <cstdint>

class NxLumenItem;

class NxStrategyTree : public NxTreeNodeDeleter {
public:
    // Creates the item's node under the folder of its kind (and scope) and stores the node's
    // handle in the item (NxLumenObject::SetTreeItem). The database passes 1, or for an item
    // of a subroutine whether the strategy includes that subroutine.
    virtual void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) = 0;

    // ---- Entries of a node (defaults: a tree without entries) ----

    // The first child of the node, the next sibling of the node; null when there is none.
    virtual NxTreeHandle GetChildItem(NxTreeHandle) const { return nullptr; }
    virtual NxTreeHandle GetNextSiblingItem(NxTreeHandle) const { return nullptr; }
    virtual NxLumenString GetItemText(NxTreeHandle) const { return {}; }
    // The number an entry carries (the id of what it shows, or a folder's kind).
    virtual intptr_t GetItemData(NxTreeHandle) const { return 0; }
    // Inserts an entry with the text, the image (also when selected) and the number under the
    // parent: right after the entry after, or at the top of the parent when after is null.
    // The new entry's handle, or null.
    virtual NxTreeHandle InsertEntry(const NxLumenString& /*text*/, int /*image*/, intptr_t /*data*/,
                                     NxTreeHandle /*parent*/, NxTreeHandle /*after*/) {
        return nullptr;
    }
};
