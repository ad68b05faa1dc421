#pragma once
// The main of the Google Benchmark programs that hold goals: runs the registered benchmarks
// in 5 rounds, every benchmark once a round, then prints every goal's ratio against its
// baseline, the baseline named, and answers 1 when a goal is missed. The ratio is the median of
// the rounds' ratios, each of a benchmark's run against its baseline's run of the same round.
// Times are processor time (the benchmark's thread, or the process for a benchmark marked
// MeasureProcessCPUTime): a loaded machine stretches neither side. Where both sides count
// items, the ratio is of the time per item.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

struct BenchGoal {
    const char* ours;     // the benchmark's function and its arguments ("BM_Find/100000")
    const char* baseline; // the baseline's, alike
    const char* what;     // the baseline in words
    double maxRatio;      // ours / baseline at most this
};

// Keeps every run's processor time (and items per second) of every benchmark, and their
// medians once the rounds are over.
class BenchMedianReporter : public benchmark::ConsoleReporter {
public:
    static std::string Key(const Run& run) {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                failed.insert(Key(run));
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Median& sample = samples[Key(run)].emplace_back();
            sample.cpuTime = run.GetAdjustedCPUTime();
            auto items = run.counters.find("items_per_second");
            sample.itemsPerSecond = items == run.counters.end() ? 0 : static_cast<double>(items->second);
        }
    }
    // The median of the rounds' ratios of ours against the baseline: of the time per item where
    // both count items, else of the processor time. Both must have run.
    double PairedRatio(const std::string& ours, const std::string& baseline) const {
        const std::vector<Median>& oursRuns = samples.at(ours);
        const std::vector<Median>& plainRuns = samples.at(baseline);
        const bool perItem = medians.at(ours).itemsPerSecond > 0 && medians.at(baseline).itemsPerSecond > 0;
        std::vector<double> ratios;
        for (size_t round = 0; round < oursRuns.size() && round < plainRuns.size(); ++round)
            ratios.push_back(perItem ? plainRuns[round].itemsPerSecond / oursRuns[round].itemsPerSecond
                                     : oursRuns[round].cpuTime / plainRuns[round].cpuTime);
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    }
    // The median of every benchmark's runs, each figure on its own.
    void TakeMedians() {
        for (auto& [key, runs] : samples) {
            std::vector<double> times, rates;
            for (const Median& run : runs) {
                times.push_back(run.cpuTime);
                rates.push_back(run.itemsPerSecond);
            }
            std::sort(times.begin(), times.end());
            std::sort(rates.begin(), rates.end());
            medians[key] = {times[times.size() / 2], rates[rates.size() / 2]};
        }
    }
    struct Median {
        double cpuTime = 0;
        double itemsPerSecond = 0;
    };
    std::map<std::string, std::vector<Median>> samples;
    std::map<std::string, Median> medians;
    std::set<std::string> failed;
};

// Runs the registered benchmarks in 5 rounds, each benchmark once a round, into the reporter,
// and takes the medians. In rounds, a benchmark and its baseline take turns, so a spell of load
// falls on both alike (3 repetitions in a row of each ran all of ours before the baseline).
// Answers false (having run nothing) when an argument is not Google Benchmark's.
inline bool RunBenchmarksForMedians(int argc, char** argv, BenchMedianReporter& reporter) {
    constexpr int kRounds = 5;
    std::vector<char*> arguments(argv, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    for (int round = 1; round <= kRounds; ++round) {
        std::printf("Round %d of %d\n", round, kRounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    reporter.TakeMedians();
    benchmark::Shutdown();
    return true;
}

inline int RunBenchmarksWithGoals(int argc, char** argv, const std::vector<BenchGoal>& goals) {
    BenchMedianReporter reporter;
    if (!RunBenchmarksForMedians(argc, argv, reporter))
        return 1;

    bool met = true;
    std::printf("\n");
    for (const BenchGoal& goal : goals) {
        if (reporter.failed.count(goal.ours) || reporter.failed.count(goal.baseline)) {
            std::printf("%s or %s failed (see the table)  GOAL MISSED\n", goal.ours, goal.baseline);
            met = false;
            continue;
        }
        auto ours = reporter.medians.find(goal.ours);
        auto plain = reporter.medians.find(goal.baseline);
        if (ours == reporter.medians.end() || plain == reporter.medians.end())
            continue; // a filter left it out
        const bool perItem = ours->second.itemsPerSecond > 0 && plain->second.itemsPerSecond > 0;
        const double ratio = reporter.PairedRatio(goal.ours, goal.baseline);
        const bool ok = ratio <= goal.maxRatio;
        std::printf(
            "%s: %.2fx %s (%s, processor time%s, median of the paired rounds; goal at most %.2fx)%s\n",
            goal.ours, ratio, goal.what, goal.baseline, perItem ? " per item" : "", goal.maxRatio,
            ok ? "" : "  GOAL MISSED");
        met = met && ok;
    }
    std::printf("%s\n", met ? "goals met" : "GOAL MISSED");
    return met ? 0 : 1;
}
