#pragma once
// The small geometry records of the drawing layer, with the field names and 32-bit layout
// that the chart files and the diagnostic dump use.

#include <cstdint>

struct NxRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct NxPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct NxSize {
    int32_t cx = 0;
    int32_t cy = 0;
};
