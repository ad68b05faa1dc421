/*
 * Turns a chart's status bits into a run status, a stepping mode and a breakpoint state, each as a
 * position, a text id or a coloured cell. StatusOf(), ModeOf() and BreakpointsOf() decode the
 * bits; the text id functions start from such a position, and the cell functions from the bits.
 * All results depend on the arguments alone.
 */
#include "ui/inspect/NxChartStateTexts.h"

namespace NxChartState {

namespace {

constexpr int kStoppedText = 900;
constexpr int kRunningText = 901;
constexpr int kSuspendedText = 902;
constexpr int kPendingText = 2502;
constexpr int kStepAutoText = 2503;
constexpr int kStepOnText = 2504;
constexpr int kStepOffText = 2505;
constexpr int kBreakOnText = 2506;
constexpr int kBreakOffText = 2507;

// Red is in the lowest byte, so 0xFF0000 is blue and 0x0000FF red.
constexpr NxColorRef kBlue = 0xFF0000;
constexpr NxColorRef kMagenta = 0xFF00FF;
constexpr NxColorRef kGreen = 0x008000;
constexpr NxColorRef kRed = 0x0000FF;

} // namespace

// The order of the tests is the precedence: with kRunning and kSuspended both set the result is
// suspended, and kPending overrides both.
StatusPosition StatusOf(uint32_t status) {
    if (status & kPending)
        return pending;
    if (status & kSuspended)
        return suspended;
    return status & kRunning ? running : stopped;
}

// autoStepping counts only while kStepping is set.
ModePosition ModeOf(uint32_t status, bool autoStepping) {
    if (!(status & kStepping))
        return stepOff;
    return autoStepping ? stepAuto : stepOn;
}

BreakpointPosition BreakpointsOf(uint32_t status) {
    return status & kBreakpointsOn ? breakOn : breakOff;
}

// A position outside the known ones gets the stopped text.
int StatusTextId(int position) {
    switch (position) {
    case pending:
        return kPendingText;
    case suspended:
        return kSuspendedText;
    case running:
        return kRunningText;
    default:
        return kStoppedText;
    }
}

int ModeTextId(int position) {
    if (position == stepAuto)
        return kStepAutoText;
    return position == stepOn ? kStepOnText : kStepOffText;
}

int BreakpointTextId(int position) {
    return position == breakOn ? kBreakOnText : kBreakOffText;
}

Cell StatusCell(uint32_t status) {
    switch (StatusOf(status)) {
    case pending:
        return {kPendingText, kBlue};
    case suspended:
        return {kSuspendedText, kMagenta};
    case running:
        return {kRunningText, kGreen};
    default:
        return {kStoppedText, kRed};
    }
}

Cell ModeCell(uint32_t status, bool autoStepping) {
    switch (ModeOf(status, autoStepping)) {
    case stepAuto:
        return {kStepAutoText, kMagenta};
    case stepOn:
        return {kStepOnText, kBlue};
    default:
        return {kStepOffText, kRed};
    }
}

Cell BreakpointCell(uint32_t status) {
    return status & kBreakpointsOn ? Cell{kBreakOnText, kBlue} : Cell{kBreakOffText, kRed};
}

} // namespace NxChartState
