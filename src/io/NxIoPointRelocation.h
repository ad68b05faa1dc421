#pragma once
// The one way points change place in the strategy database (batch moves, the move dialog, the
// spin control of the older point list): every point is taken out and its changed copy added
// back, then the units are written. When any step fails, the points already handled and the
// source unit are put back as they were, so no point is left outside the database and no unit
// names a point that is not where it says.

#include <memory>
#include <vector>

class NxIoPoint;
class NxIoUnit;
class NxStrategyDocumentSeam;

// A point about to change place: the stored original and the copy to store instead.
struct NxMovedPoint {
    std::unique_ptr<NxIoPoint> original;
    std::unique_ptr<NxIoPoint> moved;
    bool removed = false;
    bool added = false;
};

// Stores the moved copies and writes the source unit (holding the slot changes already made) and
// the destination unit when it is another one. False when the database refused a step; then the
// points and the source unit are as sourceBefore and the database had them.
bool CommitPointMoves(std::vector<NxMovedPoint>& points, NxIoUnit& source, NxIoUnit* destination,
                      const NxIoUnit& sourceBefore, NxStrategyDocumentSeam* strategy);
