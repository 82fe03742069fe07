#pragma once

// A folder holding a broken stand-in for a library the engine loads at first
// use, for a child process whose library path names that folder first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// The folder is this process's own (its id is in the name): runs of one
// suite side by side share the temporary folder, and a file of text written
// where another run had just linked a system library went into that library.
// A death test's child runs the test again from its start; it inherits its
// parent's id through the environment and so uses the parent's folder.
inline std::string BrokenLibraryFolder(const std::string& name)
{
    static const char kOwner[] = "ARDYN_BROKEN_LIBRARY_OWNER";
    if (std::getenv(kOwner) == nullptr)
        setenv(kOwner, std::to_string(getpid()).c_str(), 1);
    return ::testing::TempDir() + name + "-" + std::getenv(kOwner);
}

// Makes the folder afresh with the library in it: a link to `link`, or, when
// that is null, a new file of a few words of text, never written through a
// link.
inline bool PlaceBrokenLibrary(const std::string& folder, const std::string& library, const char* link)
{
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + library;
    if (link != nullptr)
    {
        std::filesystem::create_symlink(link, path, error);
        return !error;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char kText[] = "not a library";
    const bool written = write(fd, kText, sizeof kText - 1) == ssize_t(sizeof kText - 1);
    close(fd);
    return written;
}
