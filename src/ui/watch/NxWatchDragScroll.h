#pragma once
// The scrolling of a watch list while a drag rests over it: with the pointer on the top visible
// row the list shows the row above, on the last fully visible row the row below, one row a
// pause so the user can stop on the row wanted. The pause is measured on a clock (tests give a
// manual one), and a repeating timer lets the list go on scrolling while the pointer stands
// still, as a drag sends no events then.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class NxClock;

class NxWatchDragScroll : public QObject {
public:
    static constexpr int kPauseMs = 150;

    // again: the view hovers the drag over the last point once more (selects the row under it
    // and calls Step).
    explicit NxWatchDragScroll(std::function<void()> again, QObject* parent = nullptr);

    // The row to scroll into view for the row under the pointer: the one above the top visible
    // row (not above row 0), the one below the last fully visible row (when there is one); -1
    // for any other row.
    static int RowToShow(int hitRow, int topRow, int lastFullRow, int rowCount);

    // The pointer rests on an edge row: true when the pause since the last step has passed
    // (the first step goes at once); the timer keeps the steps coming.
    bool Step();
    // The drag left, dropped or rests on no edge row: no more steps until the next edge.
    void Stop();
    // The timer's work, for the tests: the view hovers the drag again.
    void Tick() { m_again(); }
    bool IsRunning() const { return m_timer.isActive(); }

    void SetClock(NxClock& clock) { m_clock = &clock; }

private:
    std::function<void()> m_again;
    NxClock* m_clock;
    QTimer m_timer;
    bool m_bStepped = false;
    uint32_t m_lastStep = 0;
};
