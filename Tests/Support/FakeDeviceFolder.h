#pragma once

// A folder standing in for /dev in tests of what the shell does with or
// without input device nodes; its nodes are plain files, which is all the
// shell's look for them reads. Removed with everything in it at the end.

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

class FakeDeviceFolder
{
public:
    FakeDeviceFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ardyn-dev-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~FakeDeviceFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    FakeDeviceFolder(const FakeDeviceFolder&) = delete;
    FakeDeviceFolder& operator=(const FakeDeviceFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return m_Path; }

    // Adds a node ("input/event3", "hidraw0") and the folders on its way.
    void AddNode(const std::string& relative) const
    {
        const std::filesystem::path node = std::filesystem::path(m_Path) / relative;
        std::filesystem::create_directories(node.parent_path());
        std::ofstream(node.string()).put('\0');
    }
    void AddFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_Path) / relative);
    }

private:
    std::string m_Path;
};
