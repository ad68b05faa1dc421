#pragma once
// A font height drawn at a zoom.

#include <algorithm>
#include <cstdint>
#include <limits>

// The height at the zoom, rounded as the drawing rounds it (the float product, then half up), and
// held inside the field's range: a stored height far beyond any real font's cannot overflow.
inline int32_t NxZoomedFontHeight(int32_t height, float zoom) {
    const double zoomed = static_cast<double>(static_cast<float>(height) * zoom) + 0.5;
    if (zoomed != zoomed)
        return 0;
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(zoomed, kLowest, kHighest));
}
