/*
 * Collects callbacks in one process-wide table; the init pass sorts it in place and the cleanup
 * pass walks the same array backwards, so cleanup mirrors init order only after the init pass has
 * run.
 */
#include "Runtime/Core/InitAndCleanup.h"

#include "Runtime/Core/Log.h"

#include <algorithm>

namespace
{
constinit InitAndCleanupTable gInitAndCleanupTable;
}

bool InitAndCleanupTable::Add(InitCallback init, CleanupCallback cleanup, int order)
{
    // Writing past the table would corrupt whatever follows it.
    if (m_Count >= kMaxEntries)
    {
        ErrorString("Too many init and cleanup callbacks registered; the callback is ignored");
        return false;
    }
    m_Entries[m_Count++] = Entry{order, init, cleanup};
    return true;
}

void InitAndCleanupTable::RunInitCallbacks()
{
    if (m_Count == 0)
        return;
    // Sorted once, before the loop: an entry added by an init function lands at the end and runs
    // after the sorted ones, whatever its order.
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is re-read after every call: an init function may register more.
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Entries[i].init != nullptr)
            m_Entries[i].init();
    }
}

void InitAndCleanupTable::RunCleanupCallbacks()
{
    // Orders 5, -1, 0 were sorted to -1, 0, 5, so their cleanups run 5, 0, -1.
    for (int i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup();
    }
}

RegisterInitAndCleanup::RegisterInitAndCleanup(InitCallback init, CleanupCallback cleanup, int order)
{
    gInitAndCleanupTable.Add(init, cleanup, order);
}

void RunInitCallbacks() { gInitAndCleanupTable.RunInitCallbacks(); }

void RunCleanupCallbacks() { gInitAndCleanupTable.RunCleanupCallbacks(); }
