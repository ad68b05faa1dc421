#pragma once
// One of the strategy document's 16 breakpoint slots.

#include <cstdint>

struct NxBreakpointRecord {
    // 0 free, 1 a chart block, 2 a subroutine block.
    int16_t kind = 0;
    // The chart's or the subroutine's id.
    int32_t flowchartId = -1;
    int32_t blockId = -1;
    // A subroutine breakpoint's extra word; -1 when not in use.
    int32_t extra = -1;
};

inline constexpr int kBreakpointSlots = 16;
