/*
 * Paces the scrolling under a drag: RowToShow picks the row, Step limits how often one is taken
 * and starts the timer, and Stop ends both.
 */
#include "ui/watch/NxWatchDragScroll.h"

#include "platform/system/NxClock.h"

NxWatchDragScroll::NxWatchDragScroll(std::function<void()> again, QObject* parent)
    : QObject(parent), m_again(std::move(again)), m_clock(&NxClock::System()) {
    m_timer.setInterval(kPauseMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_again(); });
}

int NxWatchDragScroll::RowToShow(int hitRow, int topRow, int lastFullRow, int rowCount) {
    if (hitRow < 0)
        return -1;
    // The top edge is tested first, so a row that is both top and last goes up.
    if (hitRow == topRow && hitRow > 0)
        return hitRow - 1;
    if (hitRow >= lastFullRow && hitRow + 1 < rowCount)
        return hitRow + 1;
    return -1;
}

bool NxWatchDragScroll::Step() {
    if (!m_timer.isActive())
        m_timer.start();
    // With the last step at 0xFFFFFFF0 and now at 0x50, the difference is 96, still inside the
    // pause.
    const uint32_t now = m_clock->GetTickCount();
    // Unsigned difference: right across the tick's wrap.
    if (m_bStepped && now - m_lastStep < static_cast<uint32_t>(kPauseMs))
        return false;
    m_bStepped = true;
    m_lastStep = now;
    return true;
}

void NxWatchDragScroll::Stop() {
    m_timer.stop();
    m_bStepped = false;
}
