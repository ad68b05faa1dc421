#pragma once
// Predicates over the redundancy state numbers that "%d SYNC.DATA ." answers.

class NxArbiter {
public:
    virtual ~NxArbiter() = default;
    NxArbiter() = delete;

    // True for 8, 9 and 10 ("Cold Start", "Failover Start", "Active").
    static bool IsActiveState(int state) { return state >= 8 && state <= 10; }
};
