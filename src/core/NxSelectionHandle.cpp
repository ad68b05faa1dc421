#include "core/NxSelectionHandle.h"

#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxPainter.h"

NX_IMPLEMENT_SERIAL(NxSelectionHandle, NxLumenBaseGraphic, 2)

NxSelectionHandle::NxSelectionHandle(NxPoint anchor, int number)
    : NxLumenBaseGraphic(
          NxRect{anchor.x - kSize / 2, anchor.y - kSize / 2, anchor.x + kSize / 2, anchor.y + kSize / 2}) {
    m_Id = number;
}

NxSelectionHandle::~NxSelectionHandle() = default;

void NxSelectionHandle::Draw(NxPainter& painter, float zoom, int originX, int originY, int) {
    // Made once, from the selection colours of the first drawing.
    static const NxBrush fill = NxBrush::Solid(NxGetSysColor(COLOR_HIGHLIGHT));
    static const NxBrush frame = NxBrush::Solid(NxGetSysColor(COLOR_HIGHLIGHTTEXT));
    const NxRect square = LogicalToDeviceRect(m_rectBounding, zoom, originX, originY);
    NxRect grown = square;
    grown.InflateRect(1, 1);
    if (!painter.RectVisible(grown))
        return;
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.FillRect(square, fill);
    painter.FrameRect(square, frame);
    painter.SetROP2(oldRop);
}
