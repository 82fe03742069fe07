#include "Runtime/Bindings/EventRecords.h"

#include <mutex>
#include <unordered_set>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
// Managed finalizers free records on the runtime's finalizer thread.
std::mutex& RecordsGuard()
{
    static std::mutex guard;
    return guard;
}

typedef std::unordered_set<const void*> RecordSet;

// Made for managed events, and lent by the engine.
RecordSet& OwnedRecords()
{
    static RecordSet records;
    return records;
}

RecordSet& LentRecords()
{
    static RecordSet records;
    return records;
}

InputEvent* Remember(RecordSet& set, InputEvent* record)
{
    std::lock_guard<std::mutex> lock(RecordsGuard());
    set.insert(record);
    return record;
}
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
