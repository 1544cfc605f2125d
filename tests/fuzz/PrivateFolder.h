// The folder a fuzzer writes its input files into: made afresh, removed at exit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class PrivateFolder {
public:
    // Makes the folder under the temporary folder and gives its path; the process stops at
    // once where it cannot, as no input could then be tried.
    static const std::string& Make(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Path() = pattern;
        std::atexit(Remove);
        return Path();
    }

    // Writes the bytes as the file `name` in the folder and gives the file's path.
    static std::string Write(const char* name, const uint8_t* data, size_t size)
    {
        const std::string path = Path() + "/" + name;
        FILE* const file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            std::abort();
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        return path;
    }

private:
    static std::string& Path()
    {
        static std::string path;
        return path;
    }

    static void Remove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
    }
};
