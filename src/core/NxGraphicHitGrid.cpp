#include "core/NxGraphicHitGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A reach over more cells than this goes to the loose list (one long connection would
// otherwise fill a whole row of cells).
constexpr long long kMostCells = 64;
// Changed graphics kept loose before the grid is rebuilt.
constexpr size_t kMostLoose = 256;
constexpr int kSmallestCell = 32;

} // namespace

void NxGraphicHitGrid::Clear() {
    m_bBuilt = false;
    m_reaches.clear();
    m_cellStart.clear();
    m_cellPositions.clear();
    m_loose.clear();
    m_detached.clear();
}

bool NxGraphicHitGrid::CellSpan(const NxRect& reach, int& left, int& top, int& right, int& bottom) const {
    const NxRect r = NxIntersectRect(reach, m_bounds);
    if (r.IsRectEmpty())
        return false;
    left = (r.left - m_bounds.left) / m_nCell;
    top = (r.top - m_bounds.top) / m_nCell;
    right = (r.right - 1 - m_bounds.left) / m_nCell;
    bottom = (r.bottom - 1 - m_bounds.top) / m_nCell;
    return true;
}

void NxGraphicHitGrid::Build(std::vector<NxRect> reaches) {
    Clear();
    m_reaches = std::move(reaches);
    const size_t count = m_reaches.size();
    m_detached.assign(count, 0);
    NxRect bounds;
    for (const NxRect& reach : m_reaches)
        bounds = NxUnionRect(bounds, reach);
    m_bounds = bounds;
    // About one cell per graphic over the area they cover.
    const double area = static_cast<double>(bounds.Width()) * static_cast<double>(bounds.Height());
    const double side = count ? std::sqrt(area / static_cast<double>(count)) : 0.0;
    m_nCell = std::max(kSmallestCell, static_cast<int>(std::min(side, 1e9)));
    m_nColumns = bounds.IsRectEmpty() ? 0 : (bounds.Width() - 1) / m_nCell + 1;
    m_nRows = bounds.IsRectEmpty() ? 0 : (bounds.Height() - 1) / m_nCell + 1;
    const size_t cells = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
    m_cellStart.assign(cells + 1, 0);

    // Two passes: count each cell's graphics, then place them in position order.
    std::vector<char> loose(count, 0);
    for (size_t i = 0; i < count; ++i) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!CellSpan(m_reaches[i], left, top, right, bottom))
            continue;
        if (static_cast<long long>(right - left + 1) * (bottom - top + 1) > kMostCells) {
            loose[i] = 1;
            m_loose.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                ++m_cellStart[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) +
                              static_cast<size_t>(x) + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        m_cellStart[c + 1] += m_cellStart[c];
    m_cellPositions.resize(m_cellStart[cells]);
    std::vector<uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (loose[i] || !CellSpan(m_reaches[i], left, top, right, bottom))
            continue;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                m_cellPositions[fill[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) +
                                     static_cast<size_t>(x)]++] = static_cast<uint32_t>(i);
    }
    m_bBuilt = true;
}

bool NxGraphicHitGrid::Update(size_t position, const NxRect& reach) {
    if (!m_bBuilt || position >= m_reaches.size())
        return false;
    m_reaches[position] = reach;
    const auto at = std::lower_bound(m_loose.begin(), m_loose.end(), static_cast<uint32_t>(position));
    if (at != m_loose.end() && *at == position)
        return true;
    if (m_loose.size() >= kMostLoose) {
        Clear();
        return false;
    }
    m_loose.insert(at, static_cast<uint32_t>(position));
    m_detached[position] = 1;
    return true;
}

void NxGraphicHitGrid::Meeting(const NxRect& area, std::vector<uint32_t>& positions) const {
    positions.clear();
    if (!m_bBuilt)
        return;
    // A graphic over several cells is met in each of them: a mark per position keeps it once
    // (and tests its reach once), and the marks read in order give the positions sorted. A view
    // of the whole chart meets every graphic; sorting them all cost more than drawing the small
    // ones.
    std::vector<uint64_t> met((m_reaches.size() + 63) / 64, 0);
    const auto meet = [&](uint32_t position) {
        uint64_t& word = met[position >> 6];
        const uint64_t bit = uint64_t{1} << (position & 63);
        if (!(word & bit) && !NxIntersectRect(m_reaches[position], area).IsRectEmpty())
            word |= bit;
    };
    int left = 0, top = 0, right = 0, bottom = 0;
    if (CellSpan(area, left, top, right, bottom))
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const size_t cell =
                    static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x);
                for (uint32_t at = m_cellStart[cell]; at < m_cellStart[cell + 1]; ++at) {
                    const uint32_t position = m_cellPositions[at];
                    if (!m_detached[position])
                        meet(position);
                }
            }
    for (const uint32_t position : m_loose)
        meet(position);
    for (size_t word = 0; word < met.size(); ++word)
        for (uint64_t bits = met[word]; bits; bits &= bits - 1)
            positions.push_back(
                static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
}
