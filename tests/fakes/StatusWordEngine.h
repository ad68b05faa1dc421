#pragma once
// A debugger engine whose picked controller, redundancy state and last status word a test sets:
// what the Debug mode's status panes read.

#include "strategy/NxDebugDudeSeam.h"

#include <cstdint>

class StatusWordEngine : public NxDebugDudeSeam {
public:
    int GetPickedController() const override { return m_nPicked; }
    int GetRedundancyState() const override { return m_nState; }
    uint32_t GetLastStatusWord() const override { return m_dwStatus; }
    int m_nPicked = 0;
    int m_nState = -1;
    uint32_t m_dwStatus = 0;
};
