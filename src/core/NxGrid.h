#pragma once
// The dot grid behind a flowchart: one per flowchart document. Its colour is the dot colour;
// its rectangle plays no part. The alignment helpers use no grid state.

#include "core/NxLumenBaseGraphic.h"

class NxGrid : public NxLumenBaseGraphic {
    NX_DECLARE_SERIAL(NxGrid)
public:
    NxGrid() = default;
    ~NxGrid() override;

    int IsVisible() const { return m_bVisible; }
    void SetVisible(int visible) { m_bVisible = visible; }

    // While visible, one pixel in the dot colour every 16 logical units over the clipping
    // area, from its left and top moved to a multiple of 16 toward zero, right and bottom
    // edges included.
    void Draw(NxPainter& painter, float zoom, int originX, int originY, int showBlockIds) override;

    // Each coordinate divided by 8 (16) with truncation toward zero, times 8 (16).
    static int AlignTo8(int value) { return value / 8 * 8; }
    static NxPoint AlignTo8(NxPoint p) { return {AlignTo8(p.x), AlignTo8(p.y)}; }
    static int AlignTo16(int value) { return value / 16 * 16; }
    static NxPoint AlignTo16(NxPoint p) { return {AlignTo16(p.x), AlignTo16(p.y)}; }
    // Both extents of a size rounded toward zero to a multiple of 16.
    static NxSize AlignSize(NxSize size) { return {AlignTo16(size.cx), AlignTo16(size.cy)}; }

private:
    int32_t m_bVisible = 0;
};
