#pragma once
// The flowchart code's process-wide state as a program starts with it. Every block loaded
// replaces the block default font for the whole process and every block stored writes it, so a
// fixture that stores blocks and compares their bytes starts from this state, and a test that
// loads blocks of another font puts it back: no test sees what another left behind, whatever the
// order, repeat or filter the tests run in.

#include "fakes/ProcessStateScope.h"

#include "charts/NxInstructionBlock.h"

inline void ResetChartProcessState() {
    NxInstructionBlock::BlockDefaultFont() = NxInstructionBlock::InitialBlockDefaultFont();
}

// For a test without a fixture: the state as a program starts with it from construction on, and
// again after destruction.
using ChartProcessStateScope = ProcessStateScope<ResetChartProcessState>;
