// Start-up of the real game executable and of a bare GL window, from process start to the
// first presented frame: the clock starts just before the spawn, and the preloaded shim reports
// the moment the first frame was presented.
#include "StartupBench.h"

#include <algorithm>
#include <fcntl.h>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's own environment, which ProgramEnvironment copies for the child after dropping the
// entries it overrides.
extern char** environ;

namespace {

// What one start tells: presented stays false when the shim wrote no parsable line, and the other
// fields then keep these defaults, such as peakKb -1.
struct Report {
    bool presented = false;
    double ms = 0;
    double cpuMs = 0;
    long peakKb = -1;
};

// This process's environment with the shim preloaded, the silent audio driver, and `settings`
// (NAME=value entries) in place of any entries of the same names.
std::vector<std::string> ProgramEnvironment(const std::string& shim, std::vector<std::string> settings)
{
    // Added before the copy, so an inherited LD_PRELOAD or SDL_AUDIODRIVER is dropped like any
    // other overridden name, and the settings come first in the result.
    settings.push_back("LD_PRELOAD=" + shim);
    settings.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<std::string> entries = settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto sameName = [&text](const std::string& setting) {
            // The '=' counts as part of the name, so "LD_PRELOAD=" (11 characters) matches only
            // LD_PRELOAD and never a longer name that starts the same way. Each setting must hold
            // a '=': without one, find gives npos, and npos + 1 is 0, which matches every entry.
            const size_t nameAndSign = setting.find('=') + 1;
            return text.compare(0, nameAndSign, setting, 0, nameAndSign) == 0;
        };
        if (std::none_of(settings.begin(), settings.end(), sameName))
            entries.push_back(text);
    }
    return entries;
}

// The pointers point into the strings' own buffers, so texts must outlive them and stay unchanged;
// the trailing null ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// program is taken by value because argv needs a non-const char*. The child runs in gameDir with
// stdout and stderr on /dev/null. The result is -1 when the spawn fails.
pid_t Spawn(const std::string& gameDir, std::string program, std::vector<std::string>& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, gameDir.c_str());
    char* const arguments[] = {program.data(), nullptr};
    std::vector<char*> env = Pointers(environment);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Stops at end of file or on a read error. End of file comes only once every write end is closed,
// which means once the child has exited.
std::string ReadAll(int fd)
{
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}

// The shim's one line, "swap <ns> <peak kB> <CPU ms>"; nothing when the program presented no frame.
Report ParseReport(const std::string& text, long long startNs)
{
    Report report;
    std::istringstream words(text);
    std::string kind;
    long long swapNs = 0;
    // Every field must parse and the kind must be "swap"; an empty text fails at the first word.
    // Example: a swap at 1,250,000,000 ns after a start at 1,000,000,000 ns gives 250 ms.
    if (words >> kind >> swapNs >> report.peakKb >> report.cpuMs && kind == "swap") {
        report.presented = true;
        report.ms = (swapNs - startNs) / 1e6;
    }
    return report;
}

Report RunOnce(const std::string& gameDir, const std::string& program, const std::string& shim)
{
    int fds[2];
    // With close-on-exec set, neither original end of the pipe reaches the child.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    // Only the write end goes to the program, under a number of its own without close-on-exec.
    const int reportFd = dup(fds[1]);
    close(fds[1]);
    std::vector<std::string> environment =
        ProgramEnvironment(shim, {"SKARNHOLT_BENCH_REPORT_FD=" + std::to_string(reportFd)});
    // The clock starts just before the spawn; the shim reads the same monotonic clock, so the two
    // can be subtracted.
    const long long start = MonotonicNs();
    const pid_t pid = Spawn(gameDir, program, environment);
    // Closed here, right after the spawn, so that ReadAll sees end of file when the child exits.
    // If the spawn failed, it sees end of file at once and the run counts as not presented.
    close(reportFd);
    const std::string text = ReadAll(fds[0]);
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return ParseReport(text, start);
}

// All four vectors grow together, so index i refers to the same run in each of them.
void Keep(ProgramStartup& startup, int turn, const Report& report)
{
    startup.toFirstFrame.runs.push_back(report.ms);
    startup.cpuToFirstFrame.runs.push_back(report.cpuMs);
    startup.turns.push_back(turn);
    startup.peakKb.push_back(static_cast<double>(report.peakKb));
}

} // namespace

std::vector<ProgramStartup> MeasureStartup(const std::string& gameDir, const std::vector<StartupProgram>& programs,
                                           const std::string& shim, int runs)
{
    const int attemptsPerRun = 3;
    std::vector<ProgramStartup> results(programs.size());
    for (size_t index = 0; index < programs.size(); ++index) {
        results[index].name = programs[index].name;
        results[index].toFirstFrame.name = programs[index].name;
        results[index].cpuToFirstFrame.name = programs[index].name;
    }
    // Runs form the outer loop, so the programs take turns. A turn in which all three attempts
    // fail adds no entry, which leaves a gap in turns.
    for (int run = 0; run < runs; ++run) {
        for (size_t index = 0; index < programs.size(); ++index) {
            for (int attempt = 0; attempt < attemptsPerRun; ++attempt) {
                const Report report = RunOnce(gameDir, programs[index].path, shim);
                if (report.presented) {
                    Keep(results[index], run, report);
                    break;
                }
                ++results[index].failedStarts;
            }
        }
    }
    return results;
}

// Each program keeps at most one run per turn, so each common turn yields one ratio. For example,
// turns {0,2} against {0,1,2} give two ratios.
std::vector<double> RatiosByTurn(const ProgramStartup& a, const ProgramStartup& b, Measure ProgramStartup::*time)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.turns.size(); ++i) {
        for (size_t j = 0; j < b.turns.size(); ++j) {
            if (a.turns[i] == b.turns[j])
                ratios.push_back((a.*time).runs[i] / (b.*time).runs[j]);
        }
    }
    return ratios;
}
