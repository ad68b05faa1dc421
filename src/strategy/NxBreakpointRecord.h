#pragma once
// One of the strategy document's 16 breakpoint slots. A free slot has kind 0 and -1 in the
// three ids; two records are equal when all four fields are.

#include <cstdint>

struct NxBreakpointRecord {
    // 0 free, 1 a block breakpoint, 2 a script-line breakpoint.
    int16_t kind = 0;
    // The owner: a chart's id, or for a subroutine the id of its entry among the strategy's
    // included subroutines.
    int32_t flowchartId = -1;
    int32_t blockId = -1;
    // The script line of kind 2; -1 for kind 1.
    int32_t extra = -1;

    bool operator==(const NxBreakpointRecord&) const = default;
};

inline constexpr int kBreakpointSlots = 16;
