#pragma once
// The small geometry records of the drawing layer, with the field names and 32-bit layout
// that the chart files and the diagnostic dump use, and the rectangle rules of the system the
// formats come from: a rectangle holds its left and top edges but not its right and bottom
// ones, and a rectangle whose right is not beyond its left (or bottom beyond top) is empty.

#include <algorithm>
#include <cstdint>

struct NxPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const NxPoint&) const = default;
};

struct NxSize {
    int32_t cx = 0;
    int32_t cy = 0;

    bool operator==(const NxSize&) const = default;
};

struct NxRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const NxRect&) const = default;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    NxPoint TopLeft() const { return {left, top}; }
    NxPoint BottomRight() const { return {right, bottom}; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Left and top edges inside, right and bottom edges outside.
    bool PtInRect(NxPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    void OffsetRect(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Moves the edges outwards (inwards for negative values).
    void InflateRect(int32_t dx, int32_t dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
};

// The smallest rectangle holding both; an empty rectangle takes no part, and two empty ones
// give the rectangle (0, 0, 0, 0).
inline NxRect NxUnionRect(const NxRect& a, const NxRect& b) {
    if (a.IsRectEmpty())
        return b.IsRectEmpty() ? NxRect{} : b;
    if (b.IsRectEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The common part; (0, 0, 0, 0) when they do not overlap.
inline NxRect NxIntersectRect(const NxRect& a, const NxRect& b) {
    const NxRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    return r.IsRectEmpty() ? NxRect{} : r;
}
