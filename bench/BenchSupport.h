// Small tools of the benchmark: timing runs and their medians and quartiles.
#pragma once

#include "testbed/Clock.h"

#include <string>
#include <vector>

// One measured quantity: its runs in milliseconds (or one value in other units).
struct Measure {
    std::string name;
    std::vector<double> runs;
};

// The middle run; the mean of the two middle runs for an even count, 0 for none.
double Median(std::vector<double> runs);
// The value below which a quarter (0.25) or three quarters (0.75) of the runs lie.
double Quantile(std::vector<double> runs, double fraction);

inline double NowMs()
{
    return MonotonicNs() / 1e6;
}

// Runs work `runs` times and gives each run's wall time in milliseconds.
template <typename Work>
std::vector<double> TimeRuns(int runs, Work work)
{
    std::vector<double> times;
    times.reserve(runs);
    for (int run = 0; run < runs; ++run) {
        const double start = NowMs();
        work();
        times.push_back(NowMs() - start);
    }
    return times;
}
