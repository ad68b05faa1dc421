/*
 * Draws the flowchart's dots by stepping through the logical area under the clipping box.
 */
#include "core/NxGrid.h"

#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

NX_IMPLEMENT_SERIAL(NxGrid, NxLumenBaseGraphic, 2)

NxGrid::~NxGrid() = default;

void NxGrid::Draw(NxPainter& painter, float zoom, int originX, int originY, int) {
    if (!m_bVisible)
        return;
    NxRect clip;
    painter.GetClipBox(clip);
    NxRect area = DeviceToLogicalRect(clip, zoom, originX, originY);
    // Starting on a multiple of 16 keeps the dots fixed to the chart while it scrolls: 37 becomes
    // 32, -20 becomes -16.
    area.left -= area.left % 16;
    area.top -= area.top % 16;
    for (int y = area.top; y <= area.bottom; y += 16)
        for (int x = area.left; x <= area.right; x += 16)
            painter.SetPixel(LogicalToDevicePoint({x, y}, zoom, originX, originY), m_crefColor);
}
