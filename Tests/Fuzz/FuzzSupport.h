#pragma once

// What the fuzzers share: a private scratch folder per fuzzing process (gone
// at exit) and a console that keeps the refusals of broken inputs, which are
// expected, off the output.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Runtime/Core/Log.h"

inline int DiscardFuzzConsole(int, const char*, va_list)
{
    return 0;
}

inline void QuietFuzzConsole()
{
    SetConsoleRedirect(DiscardFuzzConsole);
}

inline const std::string& FuzzScratchFolder()
{
    // A plain array: it outlives every static object, so the exit handler
    // can still read it.
    static char made[] = "/tmp/ardyn-fuzz-XXXXXX";
    static const std::string folder = []
    {
        if (mkdtemp(made) == nullptr)
        {
            std::perror("mkdtemp");
            std::exit(1);
        }
        std::atexit(
            []
            {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            });
        return std::string(made);
    }();
    return folder;
}

inline void WriteFuzzFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}
