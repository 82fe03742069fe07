#pragma once

// A library of the name that the dynamic loader finds first on the library
// path and cannot use, for as long as the object lives: a few words of text,
// or a link to a real library that lacks the functions asked for. Its folder
// belongs to this process alone (test processes of one suite run at once),
// and the text is written only into a file made new: a file that is another
// process's link to a system library is never written through.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

class BrokenLibraryOnPath
{
public:
    // linkTarget null: the file is text.
    BrokenLibraryOnPath(const char* fileName, const char* linkTarget)
    {
        std::string folder = ::testing::TempDir() + "broken-library-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
        {
            ADD_FAILURE() << "no folder for the broken library: " << std::strerror(errno);
            return;
        }
        m_Folder = folder;
        const std::string library = m_Folder + "/" + fileName;
        if (linkTarget != nullptr)
            std::filesystem::create_symlink(linkTarget, library);
        else
        {
            const int file = open(library.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
            const char text[] = "not a library";
            EXPECT_TRUE(file >= 0 && write(file, text, sizeof(text) - 1) == ssize_t(sizeof(text) - 1)) << library;
            if (file >= 0)
                close(file);
        }
        const char* previous = std::getenv("LD_LIBRARY_PATH");
        m_HadPrevious = previous != nullptr;
        m_Previous = previous != nullptr ? previous : "";
        setenv("LD_LIBRARY_PATH", m_Folder.c_str(), 1);
    }
    ~BrokenLibraryOnPath()
    {
        if (m_Folder.empty())
            return;
        if (m_HadPrevious)
            setenv("LD_LIBRARY_PATH", m_Previous.c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    BrokenLibraryOnPath(const BrokenLibraryOnPath&) = delete;
    BrokenLibraryOnPath& operator=(const BrokenLibraryOnPath&) = delete;

private:
    std::string m_Folder;
    std::string m_Previous;
    bool m_HadPrevious = false;
};
