#pragma once
// Small numeric helpers of the views, reports and entry fields.

#include <cmath>
#include <cstdint>

// Degrees Fahrenheit of a temperature in degrees Celsius: c x 9 / 5 + 32, in single precision.
inline float CelsiusToFahrenheit(float celsius) {
    return celsius * 9.0f / 5.0f + 32.0f;
}

// The distance between two points, in single precision.
inline float PointDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const float dx = static_cast<float>(x1) - static_cast<float>(x2);
    const float dy = static_cast<float>(y1) - static_cast<float>(y2);
    return std::sqrt(dx * dx + dy * dy);
}
