// Start-up of the real game executable and of a bare GL window, from process start to the
// first presented frame.
#pragma once

#include "BenchSupport.h"

#include <string>
#include <vector>

// A program whose start-up is timed: a name for the tables and its executable.
struct StartupProgram {
    std::string name;
    std::string path;
};

struct ProgramStartup {
    std::string name;
    Measure toFirstFrame;
    // The processor time all the program's threads had used by then, less bound to the
    // machine's load than the wall time.
    Measure cpuToFirstFrame;
    // The turn each of those runs was taken in, so that runs of two programs can be paired.
    std::vector<int> turns;
    // Peak memory of each run at its first frame, in kB.
    std::vector<double> peakKb;
    // Runs that ended before presenting a frame (a start that could not reach the display).
    int failedStarts = 0;
};

// Runs every program `runs` times from gameDir, taking turns (the first, the second, ...,
// the first again), stdout and stderr to /dev/null, with the shim preloaded; the current
// DISPLAY is used. A start that presents no frame is run again, twice at most.
std::vector<ProgramStartup> MeasureStartup(const std::string& gameDir, const std::vector<StartupProgram>& programs,
                                           const std::string& shim, int runs);

// The ratio of a's time to b's (wall or processor) in every turn where both presented a frame.
std::vector<double> RatiosByTurn(const ProgramStartup& a, const ProgramStartup& b, Measure ProgramStartup::*time);
