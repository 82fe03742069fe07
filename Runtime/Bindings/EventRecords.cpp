#include "Runtime/Bindings/EventRecords.h"

#include <mutex>
#include <unordered_set>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// Managed finalizers free records on the runtime's finalizer thread. The
// guard and the sets are never destroyed: the engine's globals are taken
// down by an exit handler that runs after the static objects are gone, and
// it still frees the records left.
std::mutex& RecordsGuard()
{
    static std::mutex& guard = *new std::mutex;
    return guard;
}

typedef std::unordered_set<const void*> RecordSet;

// Made for managed events, and lent by the engine.
RecordSet& OwnedRecords()
{
    static RecordSet& records = *new RecordSet;
    return records;
}

RecordSet& LentRecords()
{
    static RecordSet& records = *new RecordSet;
    return records;
}

InputEvent* Remember(RecordSet& set, InputEvent* record)
{
    std::lock_guard<std::mutex> lock(RecordsGuard());
    set.insert(record);
    return record;
}

// The runtime runs no finalizers as the process ends: records of managed
// events still alive then are freed with the engine's globals. A finalizer
// that still comes no longer finds its record and frees nothing.
void DestroyRemainingScriptEventRecords()
{
    RecordSet remaining;
    {
        std::lock_guard<std::mutex> lock(RecordsGuard());
        remaining.swap(OwnedRecords());
    }
    for (const void* record : remaining)
    {
        InputEvent* event = const_cast<InputEvent*>(static_cast<const InputEvent*>(record));
        ARDYN_DELETE(event, kMemInput);
    }
}

RegisterInitAndCleanup gRegisterEventRecords(nullptr, DestroyRemainingScriptEventRecords);
} // namespace

InputEvent* CreateScriptEventRecord()
{
    return Remember(OwnedRecords(), ARDYN_NEW(InputEvent, kMemInput)());
}

InputEvent* CreateScriptEventRecordCopy(const InputEvent& source)
{
    return Remember(OwnedRecords(), ARDYN_NEW(InputEvent, kMemInput)(source));
}

bool DestroyScriptEventRecord(InputEvent* record)
{
    {
        std::lock_guard<std::mutex> lock(RecordsGuard());
        if (OwnedRecords().erase(record) == 0)
            return false;
    }
    ARDYN_DELETE(record, kMemInput);
    return true;
}

void RegisterEngineEventRecord(InputEvent* record)
{
    if (record != nullptr)
        Remember(LentRecords(), record);
}

void UnregisterEngineEventRecord(InputEvent* record)
{
    std::lock_guard<std::mutex> lock(RecordsGuard());
    LentRecords().erase(record);
}

bool IsKnownEventRecord(const void* record)
{
    if (record == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(RecordsGuard());
    return OwnedRecords().count(record) != 0 || LentRecords().count(record) != 0;
}
