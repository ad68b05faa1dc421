#pragma once
// Small helpers of the benchmarks that time whole runs: the median of the runs, in milliseconds,
// and the processor time of the calling thread.

#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <vector>

inline double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of the calling thread in seconds: other work on a busy machine does not
// stretch it.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
