// Preloaded by the benchmark into the game and into its bare window: at the first presented
// frame, writes one line to the descriptor that the benchmark names in SKARNHOLT_BENCH_REPORT_FD
// and ends the program there:
//   swap <ns> <peak kB> <CPU ms>   the monotonic clock at the swap's return, the peak memory so
//                                  far, and the processor time all the program's threads used
#include "ProcessMemory.h"
#include "testbed/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    swap();
    const long long swapNs = MonotonicNs();
    const char* const fd = std::getenv("SKARNHOLT_BENCH_REPORT_FD");
    if (fd != nullptr)
        dprintf(std::atoi(fd), "swap %lld %ld %.3f\n", swapNs, PeakMemoryKb(), CpuMs());
    _exit(0);
}
