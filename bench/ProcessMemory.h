// This process's memory figures from /proc/self/status, for the benchmark and its shim.
#pragma once

#include <fstream>
#include <string>

// One kB figure of /proc/self/status ("VmHWM:", "VmRSS:"), -1 when it cannot be read.
inline long StatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field && status >> value)
            return value;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// The peak resident memory (VmHWM) so far.
inline long PeakMemoryKb()
{
    return StatusKb("VmHWM:");
}

// The resident memory (VmRSS) now.
inline long ResidentKb()
{
    return StatusKb("VmRSS:");
}
