#pragma once
// What a value cell of a watch row says, beside its text: the state its colour follows
// (NxWatchListModel answers the colour for the row's kind). Decided where the value is turned
// into text (NxWatchValueText), never read back from the text.

#include <cstdint>

enum class NxWatchValueState : uint8_t {
    kPlain,
    // A digital point's state.
    kOn,
    kOff,
    // A chart's status, step mode and breakpoints.
    kRunning,
    kSuspended,
    kPending,
    kStopped,
    kStepOn,
    kStepAuto,
    kStepOff,
    kBreakOn,
    kBreakOff,
};
