#pragma once
// The mapping between chart coordinates (logical units) and device pixels for a zoom factor
// (1.0 = 100 %) and an origin (the logical point shown at device position 0, 0).
//
// Logical to device: trunc(float(v - origin) * zoom + 0.5): the difference is converted to
// float and multiplied in single precision, the product widened to double, 0.5 added and the
// result truncated toward zero. Device to logical: origin + trunc(device / zoom + 0.5).
// Results beyond the 32-bit range stop at its ends.

#include "platform/gdi/NxGdiTypes.h"

#include <cstdint>
#include <limits>

// The value truncated toward zero, held within the 32-bit range.
inline int32_t NxTruncateToInt32(double value) {
    if (!(value > -2147483648.0)) // also NaN
        return std::numeric_limits<int32_t>::min();
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

inline int32_t LogicalToDevice(int32_t value, int32_t origin, float zoom) {
    const float product = static_cast<float>(static_cast<int64_t>(value) - origin) * zoom;
    return NxTruncateToInt32(static_cast<double>(product) + 0.5);
}

inline int32_t DeviceToLogical(int32_t device, int32_t origin, float zoom) {
    return NxTruncateToInt32(
        static_cast<double>(origin) +
        static_cast<double>(NxTruncateToInt32(static_cast<double>(static_cast<float>(device) / zoom) + 0.5)));
}

inline NxPoint LogicalToDevicePoint(NxPoint p, float zoom, int32_t originX, int32_t originY) {
    return {LogicalToDevice(p.x, originX, zoom), LogicalToDevice(p.y, originY, zoom)};
}

// Maps every edge; the result is not normalised.
inline NxRect LogicalToDeviceRect(const NxRect& r, float zoom, int32_t originX, int32_t originY) {
    return {LogicalToDevice(r.left, originX, zoom), LogicalToDevice(r.top, originY, zoom),
            LogicalToDevice(r.right, originX, zoom), LogicalToDevice(r.bottom, originY, zoom)};
}

// Maps an array of points in place.
inline void LogicalToDevicePoints(NxPoint* points, int count, float zoom, int32_t originX, int32_t originY) {
    for (int i = 0; i < count; ++i)
        points[i] = LogicalToDevicePoint(points[i], zoom, originX, originY);
}

inline NxPoint DeviceToLogicalPoint(NxPoint p, float zoom, int32_t originX, int32_t originY) {
    return {DeviceToLogical(p.x, originX, zoom), DeviceToLogical(p.y, originY, zoom)};
}

inline NxRect DeviceToLogicalRect(const NxRect& r, float zoom, int32_t originX, int32_t originY) {
    return {DeviceToLogical(r.left, originX, zoom), DeviceToLogical(r.top, originY, zoom),
            DeviceToLogical(r.right, originX, zoom), DeviceToLogical(r.bottom, originY, zoom)};
}
