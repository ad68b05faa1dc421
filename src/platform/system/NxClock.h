#pragma once
// The millisecond tick and the pause of the running program. Code that waits or measures time
// takes a clock, so tests can replace the real one by a clock that records the pauses asked of
// it and moves its tick by hand: a 500 ms pause then costs a test nothing.

#include <cstdint>

class NxClock {
public:
    virtual ~NxClock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick.
    virtual uint32_t GetTickCount() = 0;
    // Blocks the calling thread for the given milliseconds (nothing for 0 or less).
    virtual void Sleep(int milliseconds) = 0;

    // The clock of the real time, shared by the whole program.
    static NxClock& System();
};
