// While alive, whatever goes to file descriptor 1 ends in /dev/null, stdio buffer included:
// the game's trace, kept out of the benchmark's table and off the terminal's time.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

class SilencedStdout {
public:
    SilencedStdout() : saved(dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~SilencedStdout()
    {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    SilencedStdout(const SilencedStdout&) = delete;
    SilencedStdout& operator=(const SilencedStdout&) = delete;

private:
    const int saved;
};
