#pragma once
// A clock whose time passes only by the pauses asked of it (and by the waits a test's own line
// or peer lets pass on it): a time-out costs nothing, and no load on the machine can make it
// pass early.

#include "platform/system/NxClock.h"

#include <algorithm>

class NxManualClock : public NxClock {
public:
    uint32_t GetTickCount() override { return m_tick; }
    void Sleep(int milliseconds) override { m_tick += static_cast<uint32_t>(std::max(milliseconds, 0)); }

private:
    uint32_t m_tick = 5000;
};
