#pragma once
// A serial line inside a test: what the client writes goes to the far side's answer function,
// which takes the whole frames out of the bytes written and returns what the far side writes
// back; those bytes can be read at once. Time passes only on the given clock: a read that finds
// nothing lets its wait pass on it, so a time-out costs the test nothing and no load can make
// it pass early.

#include "platform/serial/NxSerialPort.h"
#include "platform/system/NxClock.h"

#include <algorithm>
#include <functional>
#include <vector>

class NxTestSerialLine : public NxSerialPort {
public:
    using Answer = std::function<std::vector<uint8_t>(std::vector<uint8_t>& written)>;

    NxTestSerialLine(NxClock& clock, Answer answer) : m_clock(clock), m_answer(std::move(answer)) {}

    int Read(uint8_t* buffer, size_t size, int waitMs) override {
        if (m_pending.empty()) {
            m_clock.Sleep(waitMs);
            return 0;
        }
        const size_t count = std::min(size, m_pending.size());
        std::copy_n(m_pending.begin(), count, buffer);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(count));
        return static_cast<int>(count);
    }
    int Write(const uint8_t* data, size_t size) override {
        m_written.insert(m_written.end(), data, data + size);
        const std::vector<uint8_t> reply = m_answer(m_written);
        m_pending.insert(m_pending.end(), reply.begin(), reply.end());
        return static_cast<int>(size);
    }
    int SetParity(NxParity) override { return 0; }
    bool IsTransmitterEmpty() override { return true; }

private:
    NxClock& m_clock;
    Answer m_answer;
    std::vector<uint8_t> m_written;
    std::vector<uint8_t> m_pending;
};
