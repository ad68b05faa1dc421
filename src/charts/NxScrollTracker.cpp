/*
 * Scrolls a view while the cursor rests near one of its edges. One timer writes cursor positions
 * into a ring of three samples; the other works out the speed from that ring, then tests the
 * current position against four edge bands fixed at construction. A file-wide pointer names the
 * living tracker.
 */
#include "charts/NxScrollTracker.h"

#include <cstdlib>
#include <limits>

namespace {

NxScrollTracker* g_pActiveTracker = nullptr;

uint32_t Distance(NxPoint a, NxPoint b) {
    return static_cast<uint32_t>(std::abs(b.x - a.x) + std::abs(b.y - a.y));
}

} // namespace

NxScrollTracker::NxScrollTracker(Host& host, const NxRect& r) : m_Host(host) {
    const int d = kBandDepth;
    m_Bands = {NxRect{r.left, r.top, r.left + d, r.bottom}, NxRect{r.left, r.top, r.right, r.top + d},
               NxRect{r.right - d, r.top, r.right, r.bottom},
               NxRect{r.left, r.bottom - d, r.right, r.bottom}};
    g_pActiveTracker = this;
}

NxScrollTracker::~NxScrollTracker() {
    // A tracker made later may have taken over the pointer, which must then stay as it is.
    if (g_pActiveTracker == this)
        g_pActiveTracker = nullptr;
}

NxScrollTracker* NxScrollTracker::GetActive() {
    return g_pActiveTracker;
}

void NxScrollTracker::OnSampleTimer(uint32_t timeMs) {
    m_Samples[static_cast<size_t>(m_nNextSample)] = {m_Host.GetCursorPos(), timeMs};
    m_nNextSample = (m_nNextSample + 1) % 3;
    if (m_nNextSample == 0)
        m_bArmed = true;
}

// The slot to be written next holds the oldest sample. Example: 480 pixels in 160 ms give 480 *
// 1024 / 160 = 3072, just too fast to scroll; 479 pixels give 3065 and scroll.
uint32_t NxScrollTracker::GetSpeed() const {
    const Sample& oldest = m_Samples[static_cast<size_t>(m_nNextSample)];
    const Sample& middle = m_Samples[static_cast<size_t>((m_nNextSample + 1) % 3)];
    const Sample& newest = m_Samples[static_cast<size_t>((m_nNextSample + 2) % 3)];
    const uint32_t moved =
        (Distance(oldest.position, middle.position) + Distance(middle.position, newest.position)) * 1024u;
    // Unsigned subtraction stays right when the millisecond counter wraps to zero.
    const uint32_t elapsed = newest.time - oldest.time;
    // Samples taken in the same millisecond: a cursor that moved counts as fast, one that did
    // not as resting (no division by zero).
    if (elapsed == 0)
        return moved ? std::numeric_limits<uint32_t>::max() : 0;
    return moved / elapsed;
}

void NxScrollTracker::OnScrollTimer() {
    if (!m_bArmed || GetSpeed() > kMaxRestingSpeed)
        return;
    const NxPoint cursor = m_Host.GetCursorPos();
    // The bands overlap in the corners, so a cursor there scrolls both ways in one call.
    if (m_Bands[0].PtInRect(cursor))
        m_Host.Scroll(/*horizontal=*/true, 0);
    if (m_Bands[1].PtInRect(cursor))
        m_Host.Scroll(/*horizontal=*/false, 0);
    if (m_Bands[2].PtInRect(cursor))
        m_Host.Scroll(/*horizontal=*/true, 1);
    if (m_Bands[3].PtInRect(cursor))
        m_Host.Scroll(/*horizontal=*/false, 1);
}
