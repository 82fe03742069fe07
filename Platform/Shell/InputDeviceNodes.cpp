#include "Platform/Shell/InputDeviceNodes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <utility>

namespace
{
// Whether folder has an entry (other than . and ..) starting with prefix.
bool HasEntry(const std::string& folder, const char* prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    const size_t length = std::strlen(prefix);
    bool found = false;
    while (const dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (std::strncmp(entry->d_name, prefix, length) == 0)
        {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// A missing folder reads as {0, 0}, which a folder made later never has.
timespec ChangeTime(const std::string& folder)
{
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return {0, 0};
    return info.st_mtim;
}

bool Same(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// File times advance by clock ticks: a node added in the tick of the last
// look leaves its folder's time as it was. A folder that changed within the
// last second is looked into every time.
bool Settled(const timespec& changed)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - changed.tv_sec > 1;
}
} // namespace

bool ShellInputDeviceNodesPresent(const std::string& deviceFolder)
{
    // Any entry of the input folder counts: the kernel makes it only for
    // input devices, and SDL decides which of them are controllers.
    return HasEntry(deviceFolder + "/input", "") || HasEntry(deviceFolder, "hidraw");
}

ShellInputDeviceWatch::ShellInputDeviceWatch(std::string deviceFolder) : m_DeviceFolder(std::move(deviceFolder))
{
}

bool ShellInputDeviceWatch::NodesPresent()
{
    const timespec folderChanged = ChangeTime(m_DeviceFolder);
    const timespec inputChanged = ChangeTime(m_DeviceFolder + "/input");
    if (Same(folderChanged, m_FolderChanged) && Same(inputChanged, m_InputChanged) && Settled(folderChanged) &&
        Settled(inputChanged))
        return m_Present;
    m_FolderChanged = folderChanged;
    m_InputChanged = inputChanged;
    m_Present = ShellInputDeviceNodesPresent(m_DeviceFolder);
    return m_Present;
}
