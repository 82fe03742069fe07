#pragma once

// A fresh folder below the system's temporary folder for one test, removed with
// everything in it afterwards.

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"

#include <cstdlib>
#include <string>

class FilesTestFolder
{
public:
    FilesTestFolder()
    {
        char pattern[] = "/tmp/ardyn-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made != nullptr ? made : "";
    }
    ~FilesTestFolder()
    {
        if (!m_Path.empty())
            DeleteFileOrDirectory(m_Path);
    }
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return JoinPath(m_Path, name); }

private:
    std::string m_Path;
};
