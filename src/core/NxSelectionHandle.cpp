/*
 * Paints one grab square in device pixels, leaves it out when it is clipped away, and hands the
 * painter back in the raster mode it arrived with.
 */
#include "core/NxSelectionHandle.h"

#include "platform/gdi/NxColor.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

void NxSelectionHandle::Draw(NxPainter& painter, float zoom, int originX, int originY) const {
    // Made once, from the selection colours of the first drawing.
    static const NxBrush fill = NxBrush::Solid(NxGetSysColor(COLOR_HIGHLIGHT));
    static const NxBrush frame = NxBrush::Solid(NxGetSysColor(COLOR_HIGHLIGHTTEXT));
    const NxRect square = LogicalToDeviceRect(m_rect, zoom, originX, originY);
    NxRect grown = square;
    grown.InflateRect(1, 1);
    // Tested before the raster mode changes, so this return has nothing to restore.
    if (!painter.RectVisible(grown))
        return;
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.FillRect(square, fill);
    painter.FrameRect(square, frame);
    painter.SetROP2(oldRop);
}
