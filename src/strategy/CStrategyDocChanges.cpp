// The strategy document's record of what changed since the last save.

#include "strategy/CStrategyDoc.h"

#include <algorithm>

int CStrategyDoc::AddChangedChart(int chartId) {
    if (!IsChartChanged(chartId))
        m_Changes.m_ChangedCharts.push_back(chartId);
    SetModifiedFlag(1);
    return 1;
}

int CStrategyDoc::IsChartChanged(int chartId) const {
    const std::vector<int>& charts = m_Changes.m_ChangedCharts;
    return std::find(charts.begin(), charts.end(), chartId) != charts.end();
}

int CStrategyDoc::RemoveChangedChart(int chartId) {
    std::erase(m_Changes.m_ChangedCharts, chartId);
    return 1;
}
