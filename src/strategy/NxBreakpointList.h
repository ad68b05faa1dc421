#pragma once
// What OK of the Breakpoints dialog does with the list the user left: the strategy's 16
// breakpoint slots, the blocks' breakpoint marks and the control engine are brought in line
// with it, slot by slot.

#include "strategy/NxBreakpointRecord.h"

#include <array>

class CStrategyDoc;

using NxBreakpointSlots = std::array<NxBreakpointRecord, kBreakpointSlots>;

// For each slot in turn: a stored breakpoint the list no longer holds is removed (its block's
// marks of its kind cleared in the database, the window's selection and views; the engine's
// slot cleared; the chart's breakpoints switched off when it has none left); the listed one is
// added when it is new and the slots are not full, and set in the engine (marks set, the
// chart's breakpoints on), or, when the engine refuses, freed again after the message
// "Control engine is unable to set breakpoint.". Nothing is sent for a breakpoint left as it
// was, and the document's modified flag does not change.
void ApplyBreakpointList(CStrategyDoc& strategy, const NxBreakpointSlots& working);
