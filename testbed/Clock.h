// Clock readings in nanoseconds, for the tests' probe and for the benchmark and its shim.
#pragma once

#include <ctime>

inline long long ClockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The same in every process of the machine, so a start and a first frame read in two
// processes make one interval; and it does not jump when the calendar clock is set.
inline long long MonotonicNs()
{
    return ClockNs(CLOCK_MONOTONIC);
}
