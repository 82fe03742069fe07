#pragma once

// A stand-in for a shared library the engine loads at run time, for the
// tests of a library that is no library or lacks the engine's functions: a
// few words of text, or a link to another library, alone in a folder the
// test puts first on the library path.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// Empties folder and makes name in it: a link to link, or with link null a
// text file. The text is written only into a file made anew, never through a
// link: a run of the same suite in another process (which shares the folder
// outside ctest) may have left its link there, and writing through it would
// overwrite the system library it names. False when it could not be made.
inline bool MakeStandInLibrary(const std::string& folder, const std::string& name, const char* link)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    const std::string library = folder + "/" + name;
    if (link != nullptr)
    {
        std::filesystem::create_symlink(link, library, error);
        return !error;
    }
    const int file = open(library.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    static const char kText[] = "not a library";
    const bool written = write(file, kText, sizeof(kText) - 1) == ssize_t(sizeof(kText) - 1);
    close(file);
    return written;
}
