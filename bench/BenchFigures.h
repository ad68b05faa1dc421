#pragma once
// Small helpers of the benchmarks that time whole runs: the median of the runs, in milliseconds.

#include <QtGlobal>

#include <algorithm>
#include <vector>

inline double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
