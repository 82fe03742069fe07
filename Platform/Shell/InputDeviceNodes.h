#pragma once

// Game controllers and motion sensors reach SDL through device nodes: the
// kernel's input devices under <dev>/input and raw HID devices
// (<dev>/hidraw*). A machine without any (a container, a build server) has
// nothing SDL could open, so the shell leaves SDL and its thirty libraries
// unloaded there until a node appears.

#include <ctime>
#include <string>

// Whether deviceFolder holds a node SDL could open as a controller or sensor.
bool ShellInputDeviceNodesPresent(const std::string& deviceFolder = "/dev");

// Watches deviceFolder for such a node. NodesPresent looks into the folders
// again only when one of them changed (adding or removing a node changes its
// folder's modification time), so it is cheap enough to ask every frame.
class ShellInputDeviceWatch
{
public:
    explicit ShellInputDeviceWatch(std::string deviceFolder = "/dev");

    const std::string& deviceFolder() const { return m_DeviceFolder; }
    bool NodesPresent();

private:
    std::string m_DeviceFolder;
    timespec m_FolderChanged = {-1, -1};
    timespec m_InputChanged = {-1, -1};
    bool m_Present = false;
};
