#pragma once
// What the chart windows of Debug mode show of a chart's status word: the positions of the
// chart inspection window's three fields with their texts, and the chart status window's
// cells with their colours. The status bits are the control engine's: 0x01 running,
// 0x02 suspended, 0x04 stepping, 0x08 breakpoints on, 0x20 pending; stopped is none of
// running, suspended and pending.

#include "platform/gdi/NxColor.h"

#include <cstdint>

namespace NxChartState {

inline constexpr uint32_t kRunning = 0x01;
inline constexpr uint32_t kSuspended = 0x02;
inline constexpr uint32_t kStepping = 0x04;
inline constexpr uint32_t kBreakpointsOn = 0x08;
inline constexpr uint32_t kPending = 0x20;

// Positions of the inspection window's spins.
enum StatusPosition { pending = 1, stopped = 2, suspended = 3, running = 4 };
enum ModePosition { stepOff = 1, stepOn = 2, stepAuto = 3 };
enum BreakpointPosition { breakOff = 1, breakOn = 2 };

// Pending wins over the other bits, suspended over running.
StatusPosition StatusOf(uint32_t status);
// Stepping: Step Auto when the chart's open window auto-steps, Step On otherwise.
ModePosition ModeOf(uint32_t status, bool autoStepping);
BreakpointPosition BreakpointsOf(uint32_t status);

// The string-table texts of the positions: "Pending", "Stopped", "Suspended", "Running";
// "Step Off", "Step On", "Step Auto"; "Break Off", "Break On".
int StatusTextId(int position);
int ModeTextId(int position);
int BreakpointTextId(int position);

// A cell of the chart status window: its text (string-table id) and colour (0x00BBGGRR).
struct Cell {
    int textId;
    NxColorRef colour;
};
Cell StatusCell(uint32_t status);
Cell BreakpointCell(uint32_t status);
// The Mode cell of a known chart.
Cell ModeCell(uint32_t status, bool autoStepping);

} // namespace NxChartState
