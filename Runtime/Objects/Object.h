#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Objects/ClassIDs.h"

// The four transfer kinds that run a class's one field list; their headers
// live in Runtime/Serialize and are included only where a class implements
// its Transfer.
class BinaryWriteTransfer;
class BinaryReadTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;
class Mutex;
template <class V> class IntHashMap;

// How an object is being created; decides how it enters the instance-ID map.
enum ObjectCreationMode
{
    // Registered under the object-table lock.
    kCreateObjectDefault = 0,
    // Made off the main thread: a given instance ID is not registered (the
    // loader registers it later).
    kCreateObjectFromNonMainThread = 1,
    // The caller already holds the object-table lock.
    kCreateObjectDefaultNoLock = 2
};

// The mode Object::OnLoaded receives.
enum OnLoadedMode
{
    kOnLoadedDefault = 0,
    kOnLoadedReadFromFile = 1,
    kOnLoadedIntegratedFromThread = 3,
    kOnLoadedCreatedOrCloned = 4,
    kOnLoadedActivated = 8,
    kOnLoadedAnimationProperties = 0x10
};

// Event codes an object's event callbacks receive.
enum ObjectEventCode
{
    kObjectEventDestroyed = 2
};

class Object;
typedef struct _MonoObject MonoObject;
typedef void ObjectEventCallback(void* userData, void* sender, int eventCode);

// Allocates and constructs an object of class T; every class's factory. Only
// the class registry calls it, through Object::CreateObjectByClassID.
template <class T> Object* ProduceObject(MemoryLabel label, ObjectCreationMode mode);

// Declares a class of the object model. First line of the class body:
//     class TimeManager : public GlobalGameManager
//     {
//         DECLARE_OBJECT_CLASS(TimeManager, GlobalGameManager)
//     public:
//         TimeManager(MemoryLabel label, ObjectCreationMode mode);
//         template <class TransferFunction> void Transfer(TransferFunction& transfer);
//     };
// and in the source file, after the Transfer template,
//     IMPLEMENT_OBJECT_CLASS(TimeManager)  (Runtime/Objects/ImplementObjectClass.h)
// The class's ID comes from ClassID::Name, its registered name is "Name".
// Transfer calls Super::Transfer first, so base fields come before own fields.
#define DECLARE_OBJECT_CLASS(Name, Base)                                                                     \
public:                                                                                                      \
    typedef Base Super;                                                                                      \
    static constexpr int kClassID = ::ClassID::Name;                                                         \
    static const char* GetClassStringStatic()                                                                \
    {                                                                                                        \
        return #Name;                                                                                        \
    }                                                                                                        \
    int GetClassID() const override                                                                          \
    {                                                                                                        \
        return kClassID;                                                                                     \
    }                                                                                                        \
    void TransferWrite(BinaryWriteTransfer& transfer) override;                                              \
    void TransferRead(BinaryReadTransfer& transfer) override;                                                \
    void TransferRemapPPtrs(ReferenceRemapTransfer& transfer) override;                                      \
    void TransferTypeTree(TypeTreeTransfer& transfer) override;                                              \
    static void RegisterClass();                                                                             \
    static void RegisterKeptClass();                                                                         \
    template <class ProducedType>                                                                            \
    friend Object* ::ProduceObject(MemoryLabel label, ObjectCreationMode mode);                              \
                                                                                                             \
private:

// The root of every engine object. Objects are made only by
// Object::CreateObjectByClassID (through their class's factory) and end only
// through DeleteObject and its forms, which unregister and free them.
class Object
{
public:
    static constexpr int kClassID = ::ClassID::Object;
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterClass();

    enum
    {
        kMemoryLabelBits = 0x1FFF,
        kHeapOwnedBit = 1u << 13,
        // Set by legacy animation on the transforms it binds.
        kAnimatedTransformBit = 1u << 14,
        kHideFlagsShift = 15,
        kHideFlagsMask = 0xFu << 15,
        kPersistentBit = 1u << 19,
        kClassIDShift = 20
    };
    // Hide-flag value that keeps an object through level unloading.
    enum
    {
        kDontUnloadHideFlag = 4
    };

    int GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const
    {
        return MemoryLabel(MemoryLabelIdentifier(m_Bits & kMemoryLabelBits));
    }
    // The class ID written when the object was registered (no virtual call).
    int GetStoredClassID() const { return int(m_Bits >> kClassIDShift); }
    bool IsHeapOwned() const { return (m_Bits & kHeapOwnedBit) != 0; }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    void SetObjectPersistent(bool persistent);
    bool HasAnimatedTransformMark() const { return (m_Bits & kAnimatedTransformBit) != 0; }
    void SetAnimatedTransformMark(bool marked)
    {
        m_Bits = marked ? (m_Bits | kAnimatedTransformBit) : (m_Bits & ~uint32_t(kAnimatedTransformBit));
    }
    int GetHideFlags() const { return int((m_Bits & kHideFlagsMask) >> kHideFlagsShift); }

    // Virtual operations, in the engine's slot order (after the destructors).
    virtual bool ReleaseNativeResources() { return false; }
    virtual void OnLoaded(int mode) {}
    virtual void ThreadAwake() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetFromContext() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual bool IsReferenceLeaf() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual size_t GetMemorySize() const { return 0; }
    virtual int GetClassID() const { return kClassID; }
    virtual bool HasScriptLayout() const { return false; }
    virtual void TransferWrite(BinaryWriteTransfer& transfer) {}
    virtual void TransferRead(BinaryReadTransfer& transfer) {}
    virtual void TransferRemapPPtrs(ReferenceRemapTransfer& transfer) {}
    virtual void TransferTypeTree(TypeTreeTransfer& transfer) {}
    // Whether what gives this object's stored layout lies in a data file
    // that could not be read (named once when it failed): a read that took
    // fewer bytes than the record holds is then expected, not reported.
    virtual bool LayoutIsInUnreadableFile() const { return false; }

    // Object stores no fields.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {}

    // Gives the object the next run-time instance ID and registers it, under
    // the object-table lock.
    void AssignNewInstanceID();

    // Null when the class is not registered or abstract. The caller runs
    // Reset and OnLoaded.
    static Object* CreateObjectByClassID(int classID, int instanceID, MemoryLabel label,
                                         ObjectCreationMode mode);

    // Live objects whose class is classID or derives from it. With a null
    // vector only the count is returned; sorted orders by instance ID. No lock
    // is taken.
    static int FindAllDerivedObjects(int classID, std::vector<int>* instanceIDs, bool sorted);
    static int FindAllDerivedObjectPointers(int classID, std::vector<Object*>* objects, bool sorted);

    // The managed wrapper bound to this object, or null. While bound a
    // pinned GC handle keeps it alive and in place.
    MonoObject* GetCachedScriptingObject() const { return static_cast<MonoObject*>(m_CachedScriptingObject); }
    // With a wrapper: stores it with a new pinned handle. With null: clears
    // the old wrapper's cached native pointer, frees the handle and clears
    // both fields. Destroying the object unbinds its wrapper.
    void SetCachedScriptingObject(MonoObject* wrapper);

    // Event callbacks (most recently added first).
    void AddEventCallback(ObjectEventCallback* callback, void* userData);
    void RemoveEventCallback(ObjectEventCallback* callback, void* userData);
    bool HasEventCallback(ObjectEventCallback* callback, void* userData) const;
    void InvokeEventCallbacks(int eventCode);

    struct EventCallbackNode
    {
        void* userData;
        EventCallbackNode* next;
        ObjectEventCallback* callback;
    };

protected:
    Object(MemoryLabel label, ObjectCreationMode mode);
    // Destroyed only through DeleteObject and its forms.
    virtual ~Object();

    // Only placement construction by the factories: `new Foo` and `delete foo`
    // do not compile outside the object model.
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
    static void operator delete(void*) noexcept {}

private:
    friend void RegisterObjectInMap(Object* object);
    friend void RegisterObjectInMapWithClassBits(Object* object);
    friend void UnregisterObject(Object* object);
    friend void DeleteObjectWithoutUnregister(Object* object);
    void StoreClassIDBits(int classID);

    int m_InstanceID;
    uint32_t m_Bits;
    EventCallbackNode* m_EventCallbacks;
    uint32_t m_ScriptingGCHandle;
    void* m_CachedScriptingObject;
};

// The object-table lock: one recursive mutex guarding the instance-ID map and
// the run-time ID counter.
Mutex& GetObjectTableMutex();
void LockObjectTable();
void UnlockObjectTable();

// The instance-ID map itself, for code that holds the object-table lock.
IntHashMap<Object*>& GetInstanceIDMap();

// Insert {instance ID, object}; the caller holds the lock. The second form
// refreshes the class-ID bits first.
void RegisterObjectInMap(Object* object);
void RegisterObjectInMapWithClassBits(Object* object);
// The same, taking the lock.
void RegisterObjectInMapLocked(Object* object);

// Main-thread lookup without the lock.
Object* FindObjectForInstanceID(int instanceID);
// Lookup under the lock, for other threads.
Object* FindObjectForInstanceIDLocked(int instanceID);
// The persistent manager's load for IDs above 0; null otherwise.
Object* LoadObjectForInstanceID(int instanceID);
// Main thread: lookup or load; elsewhere: locked lookup or threaded read.
Object* LookupObjectFromAnyThread(int instanceID);
bool IsObjectAvailable(int instanceID);
// Replaces by 0 every ID the map holds.
void ClearIDsOfLiveObjects(int* instanceIDs, int count);

void InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID);
int FileAndPathIDToInstanceID(int fileID, int pathID);

// Destroys and frees an object; null is ignored. A persistent object is first
// detached from its file.
void DeleteObject(Object* object);
// Without the persistent-manager step, taking the lock.
void DeleteObjectLocked(Object* object);
// Without the lock; the caller holds it.
void DeleteObjectInternal(Object* object);
// Returns every node of an event-callback list to the pool.
void FreeEventCallbacks(Object::EventCallbackNode* list);
// Calls the destroyed callbacks, erases the ID and zeroes it (lock held).
void UnregisterObject(Object* object);
// Destroys and frees an object some batch has already unregistered.
void DeleteObjectWithoutUnregister(Object* object);

void SetDestroyImmediateForbidden(bool forbidden);
bool IsDestroyImmediateForbidden();

// After the global managers are loaded run-time IDs continue below -10000.
void RaiseRuntimeInstanceIDs();
