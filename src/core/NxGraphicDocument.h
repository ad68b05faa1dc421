#pragma once
// What a chart graphic asks of the flowchart document it is edited in: the pending repaint
// area, the working copies of the selected graphics, and the moving of connection ends when a
// block's rectangle changes. The flowchart document (charts) implements it; the graphics and
// the strategy database pass it where the document is an argument.

#include "core/NxLumenGraphicList.h"

class NxLumenBaseGraphic;
class NxLumenGraphic;

class NxGraphicDocument {
public:
    virtual ~NxGraphicDocument() = default;

    // Adds the graphic's area (its extent grown by 16 units, or a connection's own region) to
    // the pending repaint area.
    virtual void AddToUpdateRegion(const NxLumenBaseGraphic& graphic) = 0;
    // Has every view repaint the pending area, then forgets it.
    virtual void FlushUpdateRegion() = 0;
    // The working copies of the selected graphics (unsorted); null while the document has none.
    virtual NxLumenGraphicList<NxLumenGraphic>* GetSelection() = 0;
    // Moves the ends of the connections attached to the block for its new rectangle; called
    // while the block still holds the old one.
    virtual void RerouteBlockConnections(NxLumenGraphic& block, int left, int top, int right, int bottom) = 0;
};
