#pragma once
// How a benchmark that times whole runs decides: its runs and its baseline's taken in turn and
// paired, the median of the paired ratios as the figure (a spell of load falls on both runs of
// a pair alike, and the median ignores the odd pair a spell split; best against best hangs on the
// luckiest run of either side), every figure printed against its goal before the program answers,
// and the exit code non-zero when any goal was missed.

#include "BenchFigures.h"

#include <cstdio>
#include <string>
#include <vector>

// The runs of one step and of its baseline, taken in turn.
class PairedRuns {
public:
    void Add(double ours, double baseline) {
        m_ours.push_back(ours);
        m_baseline.push_back(baseline);
    }
    size_t Count() const { return m_ours.size(); }
    double Ours() const { return Median(m_ours); }
    double Baseline() const { return Median(m_baseline); }
    // The median of ours / baseline, pair by pair.
    double Ratio() const {
        std::vector<double> ratios;
        for (size_t i = 0; i < m_ours.size(); ++i)
            ratios.push_back(m_ours[i] / m_baseline[i]);
        return Median(ratios);
    }
    // The median of baseline / ours, for goals stated as a share of the baseline's speed.
    double InverseRatio() const {
        std::vector<double> ratios;
        for (size_t i = 0; i < m_ours.size(); ++i)
            ratios.push_back(m_baseline[i] / m_ours[i]);
        return Median(ratios);
    }

private:
    std::vector<double> m_ours;
    std::vector<double> m_baseline;
};

// Every goal of a benchmark, each printed as it is checked; the misses are counted so that every
// figure is reported before the program fails.
class BenchVerdict {
public:
    // True when the figure is at most the goal.
    bool AtMost(const std::string& what, double figure, double goal) {
        return Check(what, figure, goal, figure <= goal, "at most");
    }
    // True when the figure is at least the goal.
    bool AtLeast(const std::string& what, double figure, double goal) {
        return Check(what, figure, goal, figure >= goal, "at least");
    }
    // A condition without a figure (the output checked, a count read back).
    bool Holds(const std::string& what, bool held) {
        std::printf("  %-58s %s\n", what.c_str(), held ? "yes" : "NO  GOAL MISSED");
        m_missed += held ? 0 : 1;
        return held;
    }
    int Missed() const { return m_missed; }
    // Prints the verdict; the exit code: 0, or missedCode when a goal was missed.
    int ExitCode(int missedCode = 1) const {
        if (m_missed == 0) {
            std::printf("goals met\n");
            return 0;
        }
        std::printf("GOAL MISSED (%d)\n", m_missed);
        return missedCode;
    }

private:
    bool Check(const std::string& what, double figure, double goal, bool met, const char* relation) {
        std::printf("  %-58s %10.4g (goal %s %g)%s\n", what.c_str(), figure, relation, goal,
                    met ? "" : "  GOAL MISSED");
        m_missed += met ? 0 : 1;
        return met;
    }
    int m_missed = 0;
};
