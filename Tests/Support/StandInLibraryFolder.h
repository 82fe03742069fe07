#pragma once

// A folder of stand-in libraries for a child process's library path, made
// fresh for this test process alone: runs of the same test at once (parallel
// suites, several worktrees) never share it, so a stand-in written as text
// can never land on a link another run put there to a system library, which
// the write would overwrite. Each stand-in replaces what the folder held
// under its name, and a text one is a new file, never written through a link.
// A death test's child (which runs the test again up to its statement) uses
// its parent's folder as it is.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class StandInLibraryFolder
{
public:
    explicit StandInLibraryFolder(const std::string& stem)
        : m_Child(!GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        const std::string path = ::testing::TempDir() + stem + "." + std::to_string(m_Child ? getppid() : getpid());
        if (m_Child)
        {
            m_Path = path;
            return;
        }
        // A folder left by an earlier process of this number goes; one made
        // by anyone else in between makes this fail rather than be used.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        if (mkdir(path.c_str(), 0700) == 0)
            m_Path = path;
    }
    ~StandInLibraryFolder()
    {
        std::error_code ignored;
        if (!m_Child && !m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    StandInLibraryFolder(const StandInLibraryFolder&) = delete;
    StandInLibraryFolder& operator=(const StandInLibraryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_Path; }

    bool PutText(const std::string& name, const char* text)
    {
        if (m_Child)
            return true;
        const std::string path = Clear(name);
        if (path.empty())
            return false;
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0)
            return false;
        const size_t length = std::strlen(text);
        const bool written = write(file, text, length) == ssize_t(length);
        return close(file) == 0 && written;
    }
    bool PutLink(const std::string& name, const std::string& target)
    {
        if (m_Child)
            return true;
        const std::string path = Clear(name);
        std::error_code failed;
        if (!path.empty())
            std::filesystem::create_symlink(target, path, failed);
        return !path.empty() && !failed;
    }

private:
    // The entry's path, with what it held removed (a link itself, not what it
    // names); empty without a folder.
    std::string Clear(const std::string& name) const
    {
        if (m_Path.empty())
            return std::string();
        const std::string path = m_Path + "/" + name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return path;
    }

    bool m_Child;
    std::string m_Path;
};
