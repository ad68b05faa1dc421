#pragma once
// The part of the strategy workspace tree that the strategy database drives: inserting the
// node of an item it has just stored, and deleting an item's node (NxTreeNodeDeleter). The
// workspace pane implements it; the strategy document hands it out while the pane has its
// tree control.

#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTreeNodeDeleter.h"

#include <cstdint>

class NxFlowchartDocumentSeam;
class NxControllerList;
class NxLumenItem;
class NxSubroutineInfo;
class NxVintraController;

class NxStrategyTree : public NxTreeNodeDeleter {
public:
    // Creates the item's node under the folder of its kind (and scope) and stores the node's
    // handle in the item (NxLumenObject::SetTreeItem). The database passes 1, or for an item
    // of a subroutine whether the strategy includes that subroutine.
    virtual void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) = 0;

    // ---- Entries of a node (defaults: a tree without entries) ----

    // The first child of the node, the next sibling of the node; 0 when there is none.
    virtual NxTreeHandle GetChildItem(NxTreeHandle) const { return 0; }
    virtual NxTreeHandle GetNextSiblingItem(NxTreeHandle) const { return 0; }
    virtual NxLumenString GetItemText(NxTreeHandle) const { return {}; }
    // The number an entry carries (the id of what it shows, or a folder's kind).
    virtual intptr_t GetItemData(NxTreeHandle) const { return 0; }
    // Inserts an entry with the text, the image (also when selected) and the number under the
    // parent: right after the entry after, or at the top of the parent when after is 0.
    // The new entry's handle, or 0.
    virtual NxTreeHandle InsertEntry(const NxLumenString& /*text*/, int /*image*/, intptr_t /*data*/,
                                     NxTreeHandle /*parent*/, NxTreeHandle /*after*/) {
        return 0;
    }
    virtual void Expand(NxTreeHandle) {}
    // Makes the node the selected one (a window that has just stored an item shows it).
    virtual void SelectNode(NxTreeHandle) {}

    // ---- The strategy's included subroutines and instruction files ----

    // The folder that lists the included subroutines.
    virtual NxTreeHandle GetSubroutinesFolder() const { return 0; }
    // The node of the included subroutine file at the path (the strategy's file list), or 0.
    virtual NxTreeHandle FindSubroutineFileNode(const NxFileName&) const { return 0; }
    // Builds the included subroutine's node and its folders (stored in the entry as its node).
    virtual void BuildSubroutineNode(NxSubroutineInfo&) {}
    // The node of a file just added to the strategy's included subroutine files.
    virtual void AddIncludedFileEntry(const NxFileName&) {}
    // Lists the external actions and conditions of the instruction extension file under the
    // node, for the chart or subroutine document that includes it.
    virtual void FillExtensionFileNode(NxTreeHandle, const NxFileName&, NxFlowchartDocumentSeam*) {}

    // ---- The control-engine folder (defaults: nothing) ----

    // Rebuilds the folder from the list: one node per engine, in list order, each engine given
    // its node's handle (NxVintraController::SetTreeItem).
    virtual void RebuildControllerFolder(NxControllerList& /*engines*/) {}
    // Shows a new text on a node.
    virtual void SetTreeNodeText(NxTreeHandle /*node*/, const NxLumenString& /*text*/) {}
    // Shows a new text on the root entry (the strategy's title).
    virtual void SetRootText(const NxLumenString& /*text*/) {}
    // The engine whose node is the selected one, or null when the selection is no engine.
    virtual const NxVintraController* GetSelectedEngine() { return nullptr; }
};
