/*
 * Creates, registers, finds and destroys engine objects around one global map from instance ID to
 * object. Creation goes through the class's factory, then gives the object an ID and class bits
 * before it enters the map. Deletion runs the other way: detach from the file if persistent, call
 * the callbacks, erase the ID, then destruct and free. The object-table mutex guards changes to
 * the map and the run-time ID counter, while main-thread lookups skip it. IDs above 0 can be
 * loaded through the persistent manager; run-time IDs are negative and exist only in the map.
 */
#include "Runtime/Objects/Object.h"

#include "Runtime/Objects/ScriptingUtility.h"

#include <algorithm>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IntHashMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Sized so that loading a scene never rehashes.
const uint32_t kInstanceIDMapBuckets = 131072;
// Run-time IDs are this minus 2, minus 4, ...
const int kFirstRuntimeInstanceIDCounter = -10;
// Once the global managers are loaded run-time IDs continue below this.
const int kRaisedRuntimeInstanceIDCounter = -10000;

IntHashMap<Object*>* gInstanceIDMap = nullptr;
// Holds the last ID handed out, so the first run-time ID is -12. It changes only under the
// object-table lock.
int gRuntimeInstanceIDCounter = kFirstRuntimeInstanceIDCounter;
bool gDestroyImmediateForbidden = false;

void CreateInstanceIDMap()
{
    gInstanceIDMap = ARDYN_NEW(IntHashMap<Object*>, kMemSTL)(kInstanceIDMapBuckets, kMemSTL);
}

void DestroyInstanceIDMap()
{
    ARDYN_DELETE(gInstanceIDMap, kMemSTL);
    gInstanceIDMap = nullptr;
}

RegisterInitAndCleanup gRegisterInstanceIDMap(CreateInstanceIDMap, DestroyInstanceIDMap);

// The main thread reads the map without the lock, so storage a rehash
// replaces is kept while other threads change the map, and freed the next
// time the main thread itself changes it (it cannot be reading then).
void PrepareInstanceIDMapChange()
{
    // Needs the object-table lock, and must run before every insert or erase, because the keep
    // setting depends on which thread makes this particular change.
    const bool mainThread = CurrentThread::IsMainThread();
    gInstanceIDMap->SetKeepReplacedStorage(!mainThread);
    if (mainThread)
        gInstanceIDMap->FreeReplacedStorage();
}

int TakeNextRuntimeInstanceID()
{
    // Stepping before returning means that no value is handed out twice: -12, -14, -16 and so on.
    gRuntimeInstanceIDCounter -= 2;
    return gRuntimeInstanceIDCounter;
}
} // namespace

Mutex& GetObjectTableMutex()
{
    // Built on first use, so code that runs during static initialisation can already take the
    // lock.
    static Mutex mutex;
    return mutex;
}

void LockObjectTable()
{
    GetObjectTableMutex().Lock();
}

void UnlockObjectTable()
{
    GetObjectTableMutex().Unlock();
}

IntHashMap<Object*>& GetInstanceIDMap()
{
    return *gInstanceIDMap;
}

Object::Object(MemoryLabel label, ObjectCreationMode mode)
    : m_InstanceID(0), m_Bits(uint32_t(label.label) & kMemoryLabelBits), m_EventCallbacks(nullptr),
      m_ScriptingGCHandle(0), m_CachedScriptingObject(nullptr)
{
    // The heap allocators answer with a header for any address, the others
    // with none, so the bit follows the label's allocator.
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->GetBlockHeader(this) != nullptr)
        m_Bits |= kHeapOwnedBit;
}

// A wrapper that outlives its object compares equal to null in scripts.
Object::~Object()
{
    if (m_CachedScriptingObject != nullptr)
        SetCachedScriptingObject(nullptr);
}

void Object::SetCachedScriptingObject(MonoObject* wrapper)
{
    if (wrapper != nullptr)
    {
        m_ScriptingGCHandle = CreateScriptingGCHandle(wrapper);
        m_CachedScriptingObject = wrapper;
        return;
    }
    // The wrapper's native pointer is cleared while the pinned handle still keeps the wrapper
    // alive and in place; once the handle is freed, the collector may reclaim or move it.
    if (m_CachedScriptingObject != nullptr)
        SetCachedPtrOnScriptingObject(static_cast<MonoObject*>(m_CachedScriptingObject), nullptr);
    FreeScriptingGCHandle(m_ScriptingGCHandle);
    m_ScriptingGCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

void Object::RegisterClass()
{
    RegisterObjectClass(kClassID, -1, GetClassStringStatic(), int(sizeof(Object)), nullptr, true);
}

void Object::SetObjectPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~uint32_t(kPersistentBit);
}

void Object::SetHideFlags(int flags)
{
    // Only four bits are kept, so higher bits of flags are dropped instead of spilling into the
    // persistent bit. Flags 4 becomes 0x20000, inside the mask 0x78000.
    m_Bits = (m_Bits & ~uint32_t(kHideFlagsMask)) | ((uint32_t(flags) << kHideFlagsShift) & kHideFlagsMask);
}

void Object::StoreClassIDBits(int classID)
{
    // The low 20 bits (label, flags, hide flags) stay, and the class ID takes the upper 12, so it
    // must be below 4096. Class ID 4 is stored as 0x00400000.
    m_Bits = (m_Bits & ((1u << kClassIDShift) - 1)) | (uint32_t(classID) << kClassIDShift);
}

void Object::AssignNewInstanceID()
{
    Mutex::AutoLock lock(GetObjectTableMutex());
    m_InstanceID = TakeNextRuntimeInstanceID();
    RegisterObjectInMapWithClassBits(this);
}

Object* Object::CreateObjectByClassID(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = FindObjectClass(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // An instance ID of 0 asks for a new run-time ID. A given ID is stored along with the class
    // bits first, because the map insert reads the ID from the object and later searches read the
    // bits. In kCreateObjectFromNonMainThread mode a given ID gets both but no map entry.
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->StoreClassIDBits(classID);
        if (mode == kCreateObjectDefault)
            RegisterObjectInMapLocked(object);
        else if (mode == kCreateObjectDefaultNoLock)
            RegisterObjectInMap(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
    {
        // The caller already holds the lock, so the counter can be used directly.
        object->m_InstanceID = TakeNextRuntimeInstanceID();
        RegisterObjectInMapWithClassBits(object);
    }
    else
    {
        object->AssignNewInstanceID();
    }
    return object;
}

namespace
{
// Walks the whole map and tests the class bits in each object's header, so an object must have
// them stored before it is registered. Objects not in the map are not found.
template <class Collect> int CollectDerivedObjects(int classID, Collect collect)
{
    int count = 0;
    gInstanceIDMap->ForEach(
        [&](int instanceID, Object* object)
        {
            if (object != nullptr && IsDerivedFrom(object->GetStoredClassID(), classID))
            {
                collect(instanceID, object);
                ++count;
            }
        });
    return count;
}
} // namespace

int Object::FindAllDerivedObjects(int classID, std::vector<int>* instanceIDs, bool sorted)
{
    if (instanceIDs == nullptr)
        return CollectDerivedObjects(classID, [](int, Object*) {});
    // Entries already in the vector keep their place and are not counted; only the part appended
    // here is sorted.
    const size_t first = instanceIDs->size();
    const int count =
        CollectDerivedObjects(classID, [&](int instanceID, Object*) { instanceIDs->push_back(instanceID); });
    if (sorted && count > 0)
        std::sort(instanceIDs->begin() + first, instanceIDs->end());
    return count;
}

int Object::FindAllDerivedObjectPointers(int classID, std::vector<Object*>* objects, bool sorted)
{
    if (objects == nullptr)
        return CollectDerivedObjects(classID, [](int, Object*) {});
    const size_t first = objects->size();
    const int count =
        CollectDerivedObjects(classID, [&](int, Object* object) { objects->push_back(object); });
    if (sorted && count > 0)
    {
        // Ascending order puts run-time objects before loaded ones, and newer run-time objects
        // before older: -14, -12, 3.
        std::sort(objects->begin() + first, objects->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
    return count;
}

void RegisterObjectInMap(Object* object)
{
    PrepareInstanceIDMapChange();
    gInstanceIDMap->Insert(object->m_InstanceID, object);
}

void RegisterObjectInMapWithClassBits(Object* object)
{
    object->StoreClassIDBits(object->GetClassID());
    RegisterObjectInMap(object);
}

void RegisterObjectInMapLocked(Object* object)
{
    Mutex::AutoLock lock(GetObjectTableMutex());
    RegisterObjectInMap(object);
}

Object* FindObjectForInstanceID(int instanceID)
{
    return gInstanceIDMap->Lookup(instanceID);
}

Object* FindObjectForInstanceIDLocked(int instanceID)
{
    Mutex::AutoLock lock(GetObjectTableMutex());
    return gInstanceIDMap->Lookup(instanceID);
}

Object* LoadObjectForInstanceID(int instanceID)
{
    // Run-time IDs and 0 have no stored object to load.
    if (instanceID <= 0)
        return nullptr;
    return GetPersistentManager().LoadObject(instanceID);
}

Object* LookupObjectFromAnyThread(int instanceID)
{
    if (CurrentThread::IsMainThread())
        return DereferencePPtr(instanceID);
    // The lock is released again before the threaded read below starts.
    if (Object* object = FindObjectForInstanceIDLocked(instanceID))
        return object;
    if (instanceID <= 0)
        return nullptr;
    return GetPersistentManager().ReadObjectThreaded(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
    if (gInstanceIDMap->Lookup(instanceID) != nullptr)
        return true;
    return GetPersistentManager().IsObjectAvailable(instanceID);
}

void ClearIDsOfLiveObjects(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // IDs that are not in the map stay, so afterwards the nonzero entries are those without a
        // live object. With only 12 live, {12, 14} becomes {0, 14}.
        if (gInstanceIDMap->Contains(instanceIDs[i]))
            instanceIDs[i] = 0;
    }
}

void InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID)
{
    GetPersistentManager().InstanceIDToFileAndPathID(instanceID, fileID, pathID);
}

int FileAndPathIDToInstanceID(int fileID, int pathID)
{
    return GetPersistentManager().FileAndPathIDToInstanceID(fileID, pathID);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // Detaching comes first because it needs the instance ID, which UnregisterObject sets to 0.
    if (object->IsPersistent())
        GetPersistentManager().DetachObject(object->GetInstanceID(), true);
    DeleteObjectLocked(object);
}

void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    // Held through the callbacks and the destructor as well; the mutex is recursive, so these may
    // take it again on this thread.
    Mutex::AutoLock lock(GetObjectTableMutex());
    DeleteObjectInternal(object);
}

void DeleteObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    UnregisterObject(object);
    DeleteObjectWithoutUnregister(object);
}

void UnregisterObject(Object* object)
{
    // Callbacks run while the object is still whole and, if registered, still found by its ID.
    // Clearing the list afterwards keeps a second call from using freed nodes.
    if (object->m_EventCallbacks != nullptr)
    {
        object->InvokeEventCallbacks(kObjectEventDestroyed);
        FreeEventCallbacks(object->m_EventCallbacks);
        object->m_EventCallbacks = nullptr;
    }
    // An object created with a given ID off the main thread may never have been registered.
    // Comparing the pointer keeps it from erasing another object that holds the same ID.
    if (object->m_InstanceID != 0 && gInstanceIDMap->Lookup(object->m_InstanceID) == object)
    {
        PrepareInstanceIDMapChange();
        gInstanceIDMap->Erase(object->m_InstanceID);
    }
    object->m_InstanceID = 0;
}

void DeleteObjectWithoutUnregister(Object* object)
{
    if (object == nullptr)
        return;
    // The label lives in the object's own bits and the cast needs its dynamic type, so both are
    // read before the destructor ends the object.
    const MemoryLabel label = object->GetMemoryLabel();
    // The factory allocated the most derived object.
    void* block = dynamic_cast<void*>(object);
    // The destructor is virtual, so derived parts are destroyed too. It releases no memory for the
    // object itself, hence the separate free.
    object->~Object();
    FreeWithLabel(block, label);
}

void SetDestroyImmediateForbidden(bool forbidden)
{
    gDestroyImmediateForbidden = forbidden;
}

bool IsDestroyImmediateForbidden()
{
    return gDestroyImmediateForbidden;
}

void RaiseRuntimeInstanceIDs()
{
    Mutex::AutoLock lock(GetObjectTableMutex());
    // The counter only ever moves down: from -10 it jumps to -10000 and the next ID is -10002,
    // while a counter already at -12000 stays, so no used ID comes up again.
    if (gRuntimeInstanceIDCounter > kRaisedRuntimeInstanceIDCounter)
        gRuntimeInstanceIDCounter = kRaisedRuntimeInstanceIDCounter;
}
