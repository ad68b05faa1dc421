#pragma once
// A point that a PID loop may drive time-proportionally (a digital output with that feature):
// the period of its output cycle, in seconds. The loop's declaration then ends in the PID.TPO
// form with this period.

class NxPidOutputPeriod {
public:
    virtual ~NxPidOutputPeriod() = default;
    virtual float GetPeriod() const = 0;
};
