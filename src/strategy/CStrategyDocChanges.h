#pragma once
// The part of the strategy document that records what changed since the last save: the charts
// whose reference data changed and the flags that the item update, the rename by text
// replacement and the options set. The save acts on them and clears them.

#include <cstdint>
#include <vector>

struct CStrategyDocChanges {
    std::vector<int> m_ChangedCharts;
    int32_t m_bItemRenamed = 0;
    int32_t m_bNeedsToBeCompiled = 1;
};
