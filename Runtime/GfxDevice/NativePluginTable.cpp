/*
 * Keeps one entry per plug-in name in a process-wide list, replacing a callback in place so that
 * the order of first adding holds.
 */
#include "Runtime/GfxDevice/NativePluginTable.h"

#include <algorithm>

void NativePluginTable::AddPlugin(const char* name, RenderEventCallback renderEvent)
{
    // A null name is replaced first, because building a std::string from a null pointer is
    // undefined.
    const std::string key = name != nullptr ? name : "";
    for (Entry& entry : m_Entries)
    {
        if (entry.name == key)
        {
            entry.renderEvent = renderEvent;
            return;
        }
    }
    m_Entries.push_back(Entry{key, renderEvent});
}

void NativePluginTable::RemovePlugin(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [&key](const Entry& entry) { return entry.name == key; }),
                    m_Entries.end());
}

NativePluginTable& GetNativePluginTable()
{
    static NativePluginTable table;
    return table;
}
