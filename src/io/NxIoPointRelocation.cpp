/*
 * Stores a batch of moved points and the one or two units that name them, and undoes the finished
 * steps when a later one is refused. CommitPointMoves replaces the points first and then writes
 * the source and the destination unit. The removed and added flags record how far each point got,
 * and Restore reads them to reverse only what really happened.
 */
#include "io/NxIoPointRelocation.h"

#include "database/NxDataDude.h"
#include "io/NxIoAccess.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "platform/system/NxFaultSim.h"
#include "platform/text/NxCodePage.h"

namespace {

// Valid only after CommitPointMoves has checked that there is a database, which it does before its
// first step.
NxDataDude& Database() {
    return *NxIoAccess::Database();
}

// Puts every point back as it was: the moved copy out, the original in.
void Restore(std::vector<NxMovedPoint>& points, NxStrategyDocumentSeam* strategy) {
    // Undoes the work in reverse order. Within a point the moved copy leaves before the original
    // returns, since both normally carry the same id.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (it->added) {
            std::unique_ptr<NxLumenItem> gone;
            Database().RemoveItem(gone, it->moved->GetId(), it->moved->GetTypeMask(), strategy,
                                  /*treeFlag=*/1, NxScopeStrategy, -1);
            it->added = false;
        }
        if (it->removed) {
            Database().AddItem(*it->original, strategy, /*treeFlag=*/1, NxScopeStrategy, -1,
                               /*scriptFlag=*/0);
            it->removed = false;
        }
    }
}

// Takes each point out and adds its moved copy.
bool ApplyPointMoves(std::vector<NxMovedPoint>& points, NxStrategyDocumentSeam* strategy) {
    for (NxMovedPoint& point : points) {
        std::unique_ptr<NxLumenItem> removed;
        Database().RemoveItem(removed, point.original->GetId(), point.original->GetTypeMask(), strategy,
                              /*treeFlag=*/1, NxScopeStrategy, -1);
        // An empty pointer is the sign of failure. Both flags of this point are still false, so
        // Restore skips it and reverses the earlier ones.
        if (!removed)
            return false;
        // Set before the add, so that a refused add still brings the original back.
        point.removed = true;
        if (NxFaultSim(NxFault::itemAdd, NxCodePage::ToQString(point.moved->GetName())) ||
            !Database().AddItem(*point.moved, strategy, /*treeFlag=*/1, NxScopeStrategy, -1,
                                /*scriptFlag=*/0))
            return false;
        point.added = true;
    }
    return true;
}

} // namespace

bool CommitPointMoves(std::vector<NxMovedPoint>& points, NxIoUnit& source, NxIoUnit* destination,
                      const NxIoUnit& sourceBefore, NxStrategyDocumentSeam* strategy) {
    if (!NxIoAccess::Database())
        return false;
    if (!ApplyPointMoves(points, strategy)) {
        Restore(points, strategy);
        return false;
    }
    if (!Database().UpdateItem(source, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                               /*forceFlag=*/0)) {
        Restore(points, strategy);
        return false;
    }
    if (destination && !Database().UpdateItem(*destination, strategy, /*treeFlag=*/1, NxScopeStrategy, -1,
                                              /*scriptFlag=*/0, /*forceFlag=*/0)) {
        // The source unit is already stored with its new slots, so it is written again from
        // sourceBefore. The earlier exits need no such step because no unit had been written.
        NxIoUnit restored(sourceBefore);
        Database().UpdateItem(restored, strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0,
                              /*forceFlag=*/0);
        Restore(points, strategy);
        return false;
    }
    return true;
}
