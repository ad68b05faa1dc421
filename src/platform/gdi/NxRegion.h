#pragma once
// An area to repaint: the union of rectangles. It keeps the rectangles it was given (empty ones
// take no part), so a repaint can clip to each and a test can see what was added.

#include "platform/gdi/NxGdiTypes.h"

#include <vector>

class NxRegion {
public:
    NxRegion() = default;
    explicit NxRegion(const NxRect& rect) { Union(rect); }

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<NxRect>& GetRects() const { return m_rects; }
    // The smallest rectangle holding the region; (0, 0, 0, 0) when empty.
    NxRect GetBox() const {
        NxRect box;
        for (const NxRect& r : m_rects)
            box = NxUnionRect(box, r);
        return box;
    }
    bool Contains(NxPoint p) const {
        for (const NxRect& r : m_rects)
            if (r.PtInRect(p))
                return true;
        return false;
    }
    // True when one rectangle of the region holds the whole rectangle (an empty rectangle is
    // always covered).
    bool Covers(const NxRect& rect) const {
        for (const NxRect& r : m_rects)
            if (NxIntersectRect(r, rect) == rect)
                return true;
        return rect.IsRectEmpty();
    }

    void Union(const NxRect& rect) {
        if (!rect.IsRectEmpty())
            m_rects.push_back(rect);
    }
    void Union(const NxRegion& other) {
        for (const NxRect& r : other.m_rects)
            m_rects.push_back(r);
    }
    void Clear() { m_rects.clear(); }

private:
    std::vector<NxRect> m_rects;
};
