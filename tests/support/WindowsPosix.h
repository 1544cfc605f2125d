// The few POSIX calls the tests make, for the Windows build (MinGW has no setenv or mkdtemp);
// put in front of every Windows test source by the build.
#pragma once

#include <cstdlib>
#include <direct.h>
#include <io.h>
#include <string.h>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name) != nullptr)
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

// Fills in the template's trailing XXXXXX and makes the folder, as POSIX mkdtemp does.
inline char* mkdtemp(char* pattern)
{
    if (_mktemp_s(pattern, strlen(pattern) + 1) != 0 || _mkdir(pattern) != 0)
        return nullptr;
    return pattern;
}
