#pragma once
// One command's tally in the QA report: how often the strategy uses the command.

#include "core/NxLumenString.h"

#include <cstdint>

struct NxCommandUseCount {
    NxLumenString m_strCommandName;
    // The name by which script text calls the command.
    NxLumenString m_strScriptName;
    int32_t m_nUseCount = 0;
};
