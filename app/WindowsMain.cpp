// Program entry on Windows: finds the game's output a home when no console or pipe takes it,
// runs the game, and tells a player whose game could not start why, in a message box.
#include "app/EntryPoint.h"

#include <SDL.h>
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <string>

// SDL's header renames main for programs that start through SDL's own WinMain; this one is
// the entry itself and calls the game as the Linux entry does.
#undef main

namespace {

const char* const gameName = "Skarnholt";

struct OutputFiles {
    std::string folder;
    std::string errors;   // empty when standard error could not be sent there
};

// A program started from a console, or with its output piped or redirected, has a standard
// output handle; one started from Explorer or the Start menu has none.
bool HasStandardOutput()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) != FILE_TYPE_UNKNOWN;
}

// The player's own application data (%LOCALAPPDATA%\Skarnholt): the install folder under
// Program Files is not writable, and a file there would outlive the uninstaller.
std::string OutputFolder()
{
    char localAppData[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", localAppData, sizeof localAppData);
    if (length == 0 || length >= sizeof localAppData)
        return {};
    const std::string folder = std::string(localAppData) + "\\" + gameName;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A GUI program's streams were never open, and the C library refuses to reopen those; as
// SDL's own Windows start-up does, the stream then takes over a freshly opened one.
bool Reopen(const std::string& path, std::FILE* stream)
{
    if (std::freopen(path.c_str(), "w", stream) != nullptr)
        return true;
    std::FILE* const opened = std::fopen(path.c_str(), "w");
    if (opened == nullptr)
        return false;
    *stream = *opened;
    return true;
}

// Standard output and standard error apart, so that a failure's own line can be shown.
OutputFiles SendOutputToFiles()
{
    OutputFiles files;
    files.folder = OutputFolder();
    if (files.folder.empty())
        return files;
    Reopen(files.folder + "\\output.txt", stdout);
    files.errors = files.folder + "\\errors.txt";
    if (Reopen(files.errors, stderr))
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    else
        files.errors.clear();
    return files;
}

std::string LastLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::string last;
    while (std::getline(file, line))
        if (!line.empty())
            last = line;
    return last;
}

void ReportFailure(const OutputFiles& files)
{
    std::string message = std::string(gameName) + " could not start.";
    const std::string reason = files.errors.empty() ? std::string() : LastLine(files.errors);
    if (!reason.empty())
        message += "\n\n" + reason;
    if (!files.folder.empty())
        message += "\n\nThe game's messages are in " + files.folder + ".";
    MessageBoxA(nullptr, message.c_str(), gameName, MB_OK | MB_ICONERROR);
}

} // namespace

int main(int argc, char** argv)
{
    const bool toFiles = !HasStandardOutput();
    const OutputFiles files = toFiles ? SendOutputToFiles() : OutputFiles{};
    const int status = SDL_main(argc, argv);
    SDL_Quit();
    if (status != 0 && toFiles)
        ReportFailure(files);
    return status;
}
