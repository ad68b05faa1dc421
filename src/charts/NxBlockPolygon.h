#pragma once
// The drawing shared by the blocks whose shape is a polygon (condition, Sync and script blocks),
// given the polygon in device points.

#include "platform/gdi/NxPainter.h"

#include <span>

// Filled in the block's colour with a one-pixel outline in its half colour; pen and brush restored.
inline void DrawBlockPolygon(NxPainter& painter, std::span<const NxPoint> points, NxColorRef color) {
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, AverageColor(color, 0)));
    const NxBrush oldBrush = painter.SelectBrush(NxBrush::Solid(color));
    painter.Polygon(points.data(), static_cast<int>(points.size()));
    painter.SelectPen(oldPen);
    painter.SelectBrush(oldBrush);
}

// The outline drawn while the block is dragged: inverted, so a second call removes it.
inline void DrawBlockPolygonOutline(NxPainter& painter, std::span<const NxPoint> points) {
    const int oldRop = painter.SetROP2(R2_NOTXORPEN);
    painter.Polygon(points.data(), static_cast<int>(points.size()));
    painter.SetROP2(oldRop);
}
