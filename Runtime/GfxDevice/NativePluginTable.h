#pragma once

#include <string>
#include <vector>

// The player's list of loaded native plug-ins, in the order they were
// added. A plug-in that draws gives a render-event callback, which the
// device calls with the event ID a script issues. It lives beside the device,
// its only reader. Main thread only.
class NativePluginTable
{
public:
    typedef void (*RenderEventCallback)(int eventID);
    struct Entry
    {
        std::string name;
        RenderEventCallback renderEvent;
    };

    // A plug-in already in the table by that name keeps its place and takes
    // the new callback (null: none).
    void AddPlugin(const char* name, RenderEventCallback renderEvent);
    void RemovePlugin(const char* name);
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
};

NativePluginTable& GetNativePluginTable();
