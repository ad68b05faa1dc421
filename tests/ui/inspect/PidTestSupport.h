#pragma once
// Value records of PID loops as the debugger engine delivers them: 387 bytes, the read's status,
// the flags, then the engine's record (IVAL) at 3 and the I/O unit's (XVAL) at 195.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

struct PidRecord {
    static constexpr size_t kSize = 387;
    static constexpr size_t kIval = 3;
    static constexpr size_t kXval = 195;
    // Offsets in a loop's record.
    enum Field : size_t {
        input = 0,
        setpoint = 4,
        feedForward = 8,
        output = 12,
        gain = 16,
        tuneI = 20,
        tuneD = 24,
        feedForwardGain = 28,
        maxChange = 32,
        minChange = 36,
        inputLow = 40,
        inputHigh = 44,
        lowerClamp = 48,
        upperClamp = 52,
        scanTime = 56,
        clampLowOrUnder = 60,
        clampHighOrOver = 64,
        mode = 68,
        options = 72,
        err = 112,
        termP = 116,
        termI = 120,
        termD = 124,
        integral = 128,
        span = 132,
        err1 = 136,
        pv1 = 140,
        pv2 = 144,
        lastOutput = 148,
        scanCount = 152,
        statusBits = 156,
    };

    std::array<uint8_t, kSize> bytes{};

    PidRecord& Status(int16_t status) {
        std::memcpy(bytes.data(), &status, sizeof status);
        return *this;
    }
    PidRecord& CommEnabled(bool on) {
        bytes[2] = on ? 1 : 0;
        return *this;
    }
    // The same value in both records.
    PidRecord& Both(Field field, float value) { return Ival(field, value).Xval(field, value); }
    PidRecord& Ival(Field field, float value) { return Put(kIval + field, value); }
    PidRecord& Xval(Field field, float value) { return Put(kXval + field, value); }
    PidRecord& IvalInt(Field field, int32_t value) { return Put(kIval + field, value); }
    PidRecord& XvalInt(Field field, int32_t value) { return Put(kXval + field, value); }
    // What the plot reads: the input and setpoint at 279 and 283.
    PidRecord& Plotted(float input, float setpoint) { return Put(279, input).Put(283, setpoint); }
    template <class T> PidRecord& Put(size_t offset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return *this;
    }
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};
