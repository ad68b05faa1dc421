/*
 * Implements the clock on steady_clock, so setting the system time does not move the tick.
 */
#include "platform/system/NxClock.h"

#include <chrono>
#include <thread>

namespace {

class NxSystemClock : public NxClock {
public:
    uint32_t GetTickCount() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Keeps the low 32 bits; unsigned subtraction survives the wrap: 0x00000010 - 0xFFFFFFF0 =
        // 32 ms.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(int milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace

NxClock& NxClock::System() {
    static NxSystemClock clock;
    return clock;
}
