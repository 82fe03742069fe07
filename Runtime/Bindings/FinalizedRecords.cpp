#include "Runtime/Bindings/FinalizedRecords.h"

#include <mutex>
#include <unordered_map>

#include "Runtime/Core/InitAndCleanup.h"

namespace
{
typedef std::unordered_map<void*, void (*)(void*)> RecordMap;

// Never destroyed: the engine's globals are taken down by an exit handler
// that runs after the static objects are gone, and it still sweeps them.
std::mutex& RecordsGuard()
{
    static std::mutex& guard = *new std::mutex;
    return guard;
}

RecordMap& Records()
{
    static RecordMap& records = *new RecordMap;
    return records;
}

// A finalizer that still comes after this no longer finds its record.
void DestroyRemainingFinalizedRecords()
{
    RecordMap remaining;
    {
        std::lock_guard<std::mutex> lock(RecordsGuard());
        remaining.swap(Records());
    }
    for (const auto& [record, destroy] : remaining)
        destroy(record);
}

RegisterInitAndCleanup gRegisterFinalizedRecords(nullptr, DestroyRemainingFinalizedRecords);
} // namespace

void RegisterFinalizedRecord(void* record, void (*destroy)(void* record))
{
    std::lock_guard<std::mutex> lock(RecordsGuard());
    Records()[record] = destroy;
}

bool UnregisterFinalizedRecord(void* record)
{
    std::lock_guard<std::mutex> lock(RecordsGuard());
    return Records().erase(record) != 0;
}
