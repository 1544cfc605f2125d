// Small tools of the benchmark: medians and a silenced stdout.
#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

double Median(std::vector<double> runs)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t middle = runs.size() / 2;
    return runs.size() % 2 != 0 ? runs[middle] : (runs[middle - 1] + runs[middle]) / 2;
}

double Quantile(std::vector<double> runs, double fraction)
{
    if (runs.empty())
        return 0;
    std::sort(runs.begin(), runs.end());
    const size_t index = static_cast<size_t>(std::lround(fraction * (runs.size() - 1)));
    return runs[index];
}

SilencedStdout::SilencedStdout() : saved(dup(STDOUT_FILENO))
{
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
}

SilencedStdout::~SilencedStdout()
{
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}
