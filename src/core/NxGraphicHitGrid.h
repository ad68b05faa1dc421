#pragma once
// A grid of square cells over the places where a list's graphics can be hit or drawn, so that a
// hit test looks only at the graphics near the point instead of walking a chart of thousands
// from the front, and a repaint of an area asks only the graphics near it to draw. It knows
// graphics by their position in the list (0 = front) and the rectangle outside which each one
// never accepts a point nor lies (its reach); it answers candidates, and the caller's own hit
// test or drawing decides, so the answer is the one a walk over every graphic gives.
//
// A graphic whose reach covers many cells (a connection across the chart) and a graphic changed
// since the grid was built are kept in a short loose list, looked at for every point. The owner
// rebuilds the grid when positions change or many graphics changed.

#include "platform/gdi/NxGdiTypes.h"

#include <cstdint>
#include <vector>

class NxGraphicHitGrid {
public:
    bool IsBuilt() const { return m_bBuilt; }
    void Clear();
    // reaches[i] is the reach of the graphic at position i.
    void Build(std::vector<NxRect> reaches);
    // The graphic at the position now reaches there (the positions stay). False when the grid
    // had better be rebuilt (too many graphics changed): it is then cleared.
    bool Update(size_t position, const NxRect& reach);

    // The first position, front to back, whose reach holds the point and for which accepts
    // answers true; -1 when none.
    template <class Accepts> long long FirstHit(NxPoint point, Accepts accepts) const {
        if (!m_bBuilt)
            return -1;
        const uint32_t* cellBegin = nullptr;
        const uint32_t* cellEnd = nullptr;
        if (m_bounds.PtInRect(point)) {
            const size_t cell = CellOf(point);
            cellBegin = m_cellPositions.data() + m_cellStart[cell];
            cellEnd = m_cellPositions.data() + m_cellStart[cell + 1];
        }
        auto loose = m_loose.begin();
        const auto looseEnd = m_loose.end();
        // Two position-ordered sequences walked together.
        while (cellBegin != cellEnd || loose != looseEnd) {
            uint32_t position = 0;
            if (loose == looseEnd || (cellBegin != cellEnd && *cellBegin < *loose)) {
                position = *cellBegin++;
                if (m_detached[position])
                    continue;
            } else {
                position = *loose++;
            }
            if (m_reaches[position].PtInRect(point) && accepts(static_cast<size_t>(position)))
                return position;
        }
        return -1;
    }

    // The positions, ascending, whose reach meets the area (none when the grid is not built).
    void Meeting(const NxRect& area, std::vector<uint32_t>& positions) const;

private:
    size_t CellOf(NxPoint p) const {
        return static_cast<size_t>((p.y - m_bounds.top) / m_nCell) * static_cast<size_t>(m_nColumns) +
               static_cast<size_t>((p.x - m_bounds.left) / m_nCell);
    }
    // The cell range a reach covers; false for an empty reach.
    bool CellSpan(const NxRect& reach, int& left, int& top, int& right, int& bottom) const;

    bool m_bBuilt = false;
    NxRect m_bounds;
    int m_nCell = 1;
    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<NxRect> m_reaches;
    // Cell c holds m_cellPositions[m_cellStart[c] .. m_cellStart[c + 1]), ascending.
    std::vector<uint32_t> m_cellStart;
    std::vector<uint32_t> m_cellPositions;
    // Positions looked at for every point, ascending; a detached position's cell entries are
    // passed over (it changed and sits in the loose list).
    std::vector<uint32_t> m_loose;
    std::vector<char> m_detached;
};
