#pragma once
// A flowchart document as a graphic sees it: a selection list, and a log of the repaint
// areas, the repaints and the connection reroutes asked of it.

#include "core/NxGraphicDocument.h"
#include "core/NxLumenBaseGraphic.h"
#include "core/NxLumenGraphic.h"

#include <memory>
#include <vector>

class NxFakeGraphicDocument : public NxGraphicDocument {
public:
    struct Reroute {
        int blockId;
        NxRect oldRect;
        NxRect newRect;
    };

    std::unique_ptr<NxLumenGraphicList<NxLumenGraphic>> selection =
        std::make_unique<NxLumenGraphicList<NxLumenGraphic>>();
    // Areas added since the last flush, and one entry per flush with what it repainted.
    std::vector<NxRect> pending;
    std::vector<std::vector<NxRect>> repaints;
    std::vector<Reroute> reroutes;

    void AddToUpdateRegion(const NxLumenBaseGraphic& graphic) override {
        NxRect area = graphic.GetExtent();
        area.InflateRect(16, 16);
        pending.push_back(area);
    }
    void FlushUpdateRegion() override {
        repaints.push_back(pending);
        pending.clear();
    }
    NxLumenGraphicList<NxLumenGraphic>* GetSelection() override { return selection.get(); }
    void RerouteBlockConnections(NxLumenGraphic& block, int left, int top, int right, int bottom) override {
        reroutes.push_back({block.GetId(), block.GetRectBounding(), {left, top, right, bottom}});
    }
};
