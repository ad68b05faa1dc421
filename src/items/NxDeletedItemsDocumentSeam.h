#pragma once
// What the items and the I/O model ask of the open strategy document about deleted items: the
// list of items deleted since the last save, and whether a new item may take the unit position
// of a deleted one. The strategy document implements it; NxGetDeletedItemsDocument reaches it
// from the application's open strategy document.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <memory>

class NxDeletedItemList;
class NxLumenItem;

class NxDeletedItemsDocumentSeam {
public:
    virtual ~NxDeletedItemsDocumentSeam() = default;

    virtual NxDeletedItemList& GetDeletedItems() = 0;
    // Takes an item just removed from the strategy database into the deleted-item list.
    virtual void AddDeletedItem(std::unique_ptr<NxLumenItem> item) = 0;
    // 0 when an item of the kind may take the position (a point's channel, a PID loop's number,
    // an event/reaction's number) on the unit; nonzero when the user declined to reuse the
    // position of an item deleted there since the last save, or the save after Yes failed.
    virtual int ConfirmReuseOfDeletedLocation(NxTypeMask kind, int unitId, int position) = 0;
    // 0 when a new or renamed item of the kind may take the name; nonzero when the user declined
    // to reuse the name of an item of that family deleted since the last save, or the save after
    // Yes failed.
    virtual int ConfirmReuseOfDeletedName(NxLumenString name, NxTypeMask kind) = 0;
};

// The open strategy document as the deleted items' document, or null when none is open.
NxDeletedItemsDocumentSeam* NxGetDeletedItemsDocument();
