#pragma once
// Small helpers of the benchmarks that time whole runs: the median of the runs, in milliseconds,
// and the processor time of the calling thread or of the whole process. Benchmarks time
// processor time, never wall time: other work on a loaded machine neither passes nor fails them.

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

// The median of the ratios ours[i] / baseline[i] of runs taken in turn: a spell of load falls on
// both runs of a pair alike, and the median passes over the pair a spell split.
inline double PairedRatio(const std::vector<double>& ours, const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < baseline.size(); ++i)
        ratios.push_back(ours[i] / baseline[i]);
    return ratios.empty() ? 0 : Median(ratios);
}

// The processor time of the calling thread in seconds: other work on a busy machine does not
// stretch it.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of the whole process in seconds, for work spread over threads (a fake
// engine answering on its own thread, a worker pool).
inline double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A timer of the process's processor time with the calls of QElapsedTimer the benchmarks use.
class ProcessorTimer {
public:
    void start() { m_start = ProcessSeconds(); }
    qint64 restart() {
        const qint64 elapsed = nsecsElapsed();
        start();
        return elapsed;
    }
    qint64 nsecsElapsed() const { return static_cast<qint64>((ProcessSeconds() - m_start) * 1e9); }

private:
    double m_start = ProcessSeconds();
};
