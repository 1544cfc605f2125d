// Small tools of the benchmark: medians and quartiles of runs.
#include "BenchSupport.h"

#include <algorithm>
#include <cmath>

double Median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t middle = runs.size() / 2;
    // An even count averages the two middle runs: with 4 runs, middle is 2, so it returns the mean
    // of runs[1] and runs[2].
    return runs.size() % 2 != 0 ? runs[middle] : (runs[middle - 1] + runs[middle]) / 2;
}

double Quantile(std::vector<double> runs, double fraction)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    // Rounds to the nearest rank, so 0.25 of 5 runs gives index lround(1.0) = 1; a fraction
    // outside 0..1 would index past the runs.
    const size_t index = static_cast<size_t>(std::lround(fraction * (runs.size() - 1)));
    return runs[index];
}
