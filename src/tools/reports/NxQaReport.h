#pragma once
// The QA command usage report: a CSV file beside the strategy that counts how often the charts
// use every built-in action and condition, in action and condition blocks and in scripts.

#include <ctime>
#include <functional>

class CStrategyDoc;

// Writes "<strategy>QaReport_D%m%d%y_T%H%M%S.csv" (the local time of the clock, the current
// time without one) in the strategy's folder. A chart that cannot be opened ends the chart walk
// with a message; a file that cannot be written is a message naming it.
void WriteQaReport(CStrategyDoc& strategy, const std::function<std::time_t()>& clock = {});
