// Fuzzes the data folder's class list as the player reads it: every line is
// an entry or an error naming its line, entries have unique class IDs, and
// writing the entries and reading them again gives the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Player/BuildClassList.h"
#include "Tests/Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const std::vector<BuildClassListEntry> entries = ParseBuildClassList(text, "classlist", errors);
    std::set<int> ids;
    for (const BuildClassListEntry& entry : entries)
    {
        if (entry.classID < 0 || entry.name.empty() || !ids.insert(entry.classID).second)
            std::abort();
    }
    for (const std::string& error : errors)
    {
        if (error.compare(0, 15, "classlist line ") != 0)
            std::abort();
    }
    std::vector<std::string> again;
    const std::vector<BuildClassListEntry> reread = ParseBuildClassList(FormatBuildClassList(entries), "x", again);
    if (!again.empty() || reread.size() != entries.size())
        std::abort();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (reread[i].classID != entries[i].classID || reread[i].name != entries[i].name)
            std::abort();
    }
    return 0;
}
