#pragma once
// Small numeric helpers of the views, reports and entry fields.

// Degrees Fahrenheit of a temperature in degrees Celsius: c x 9 / 5 + 32, in single precision.
inline float CelsiusToFahrenheit(float celsius) {
    return celsius * 9.0f / 5.0f + 32.0f;
}
