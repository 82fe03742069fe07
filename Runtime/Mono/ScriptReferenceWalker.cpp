#include "Runtime/Mono/ScriptReferenceWalker.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/tokentype.h>
#include <mono/utils/mono-error.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/PageMappedArray.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingRuntime.h"

// Exported by the runtime without a public declaration: a class's static
// data for a domain, read without running its static constructor.
extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);
// Exported likewise: the class of a token, reporting a failure (a base class
// or field type in an assembly that cannot be found) instead of asserting.
extern "C" MonoClass* mono_class_get_checked(MonoImage* image, uint32_t typeToken, MonoError* error);
// The runtime's collector: its allocation lock (a try-lock first, its own
// slow path when that fails) and the suspension of every other thread
// registered with it, exported as the collector's own collections use them.
// The lock is reached through CollectorAllocationLock() only.
extern "C" pthread_mutex_t GC_allocate_ml;
extern "C" void GC_lock(void);
extern "C" void GC_stop_world(void);
extern "C" void GC_start_world(void);
// The collector suspends threads only from a thread that is running managed
// code as far as the runtime knows; an engine thread in native code is
// "blocking" until it enters this region.
extern "C" void* mono_threads_enter_gc_unsafe_region(void** stackdata);
extern "C" void mono_threads_exit_gc_unsafe_region(void* cookie, void** stackdata);

namespace
{
enum : uint32_t
{
    kWalkedFieldStatic = 0x10,
    kWalkedFieldLiteral = 0x40
};
const int kReportBatch = 64;
const int kMaxFlaggedClasses = 32;

// Flagged classes: written under the mutex, read without it (a suspended
// writer may hold it while a pass reads).
std::atomic<MonoClass*> gFlagged[kMaxFlaggedClasses];
std::mutex gFlaggedMutex;

// A static field that may hold a reference, found with the world running:
// its slot and, for a struct, the struct's class.
struct StaticSlot
{
    char* address;
    MonoClass* structClass;
};

// The walk's own tables grow while the other threads are suspended: one of
// them may hold an allocator's lock, so they take their pages from the
// kernel. Letting the others run while a table grew would let a collection
// free what only these tables name (the collector does not scan them).
typedef PageMappedArray<MonoObject*> ObjectArray;

// Visited objects as an open-addressing set of pointers, so that the walk
// never writes into the objects themselves.
class VisitedSet
{
public:
    bool Reset(size_t capacity)
    {
        m_Slots.Release();
        m_Count = 0;
        return m_Slots.Resize(RoundUp(capacity * 2));
    }
    bool NeedsGrowth() const { return (m_Count + 1) * 2 > m_Slots.Size(); }
    size_t GrownBytes() const { return m_Slots.Size() * 2 * sizeof(MonoObject*); }
    // False, with the set unchanged, when the kernel refuses the pages.
    bool Grow()
    {
        ObjectArray old;
        old.Swap(m_Slots);
        if (!m_Slots.Resize(old.Size() * 2))
        {
            m_Slots.Swap(old);
            return false;
        }
        m_Count = 0;
        for (size_t i = 0; i < old.Size(); ++i)
            if (old[i] != nullptr)
                Insert(old[i]);
        return true;
    }
    bool Contains(MonoObject* object) const { return m_Slots[Find(object)] == object; }
    void Insert(MonoObject* object)
    {
        size_t slot = Find(object);
        if (m_Slots[slot] == nullptr)
        {
            m_Slots[slot] = object;
            ++m_Count;
        }
    }
    void Free()
    {
        m_Slots.Release();
        m_Count = 0;
    }

private:
    static size_t RoundUp(size_t value)
    {
        size_t size = 64;
        while (size < value)
            size *= 2;
        return size;
    }
    size_t Find(MonoObject* object) const
    {
        const size_t mask = m_Slots.Size() - 1;
        size_t slot = (uintptr_t(object) >> 4) * 0x9E3779B97F4A7C15ull >> 16 & mask;
        while (m_Slots[slot] != nullptr && m_Slots[slot] != object)
            slot = (slot + 1) & mask;
        return slot;
    }
    ObjectArray m_Slots;
    size_t m_Count = 0;
};

struct LivenessState
{
    bool active = false;
    bool stopped = false;
    MonoClass* filter = nullptr;
    IScripting::ScriptReferenceReport report = nullptr;
    void* user = nullptr;
    VisitedSet visitedSet;
    ObjectArray visited;
    ObjectArray queue;
    size_t firstUnreported = 0;
    std::vector<StaticSlot> statics;
    void* unsafeCookie = nullptr;
    void* stackData = nullptr;
    int headerSize = 16;
};

LivenessState gState;

// The allocation lock the collector's own code takes. The runtime's shared
// library is linked to use its own variables (-Bsymbolic), while a program
// that names one of them gets a copy of it (a copy relocation) which the
// collector never sees: holding the program's copy excludes nothing, so a
// managed thread in a blocking wait (the finalizer between finalizers),
// which the stop passes over, could leave its wait while the world stood,
// was then sent a restart it had no stop to answer, and the restart waited
// for it for ever. The definition past the program's own is the library's;
// a program that links the runtime's static archive has only its own.
pthread_mutex_t* CollectorAllocationLock()
{
    static pthread_mutex_t* const lock = []
    {
        void* library = dlsym(RTLD_NEXT, "GC_allocate_ml");
        return library != nullptr ? static_cast<pthread_mutex_t*>(library) : &GC_allocate_ml;
    }();
    return lock;
}

void StopWorld()
{
    gState.unsafeCookie = mono_threads_enter_gc_unsafe_region(&gState.stackData);
    if (pthread_mutex_trylock(CollectorAllocationLock()) != 0)
        GC_lock();
    GC_stop_world();
    gState.stopped = true;
}

void RestartWorld()
{
    gState.stopped = false;
    GC_start_world();
    pthread_mutex_unlock(CollectorAllocationLock());
    mono_threads_exit_gc_unsafe_region(gState.unsafeCookie, &gState.stackData);
}

// The kernel refused a table's pages: reported as any failed allocation is,
// once the others run again (the report allocates), and the process stops.
[[noreturn]] void StopWithoutRoom(size_t bytes)
{
    if (gState.stopped)
        RestartWorld();
    GetMemoryManager().OutOfMemoryError(bytes, 16, kMemGarbageCollector, __LINE__, __FILE__);
    abort();
}

void EnsureRoom(ObjectArray& array, size_t count)
{
    if (!array.Reserve(count))
        StopWithoutRoom(count * sizeof(MonoObject*));
}

void EnsureRoom(ObjectArray& array)
{
    if (array.Size() == array.Capacity())
        EnsureRoom(array, array.Capacity() * 2 + 16);
}

void EnsureVisitedRoom()
{
    if (gState.visitedSet.NeedsGrowth() && !gState.visitedSet.Grow())
        StopWithoutRoom(gState.visitedSet.GrownBytes());
}

bool IsFlagged(MonoClass* klass)
{
    for (const std::atomic<MonoClass*>& slot : gFlagged)
    {
        MonoClass* flagged = slot.load(std::memory_order_acquire);
        if (flagged == nullptr)
            return false;
        if (flagged == klass)
            return true;
    }
    return false;
}

// 2 for a flagged class, 1 for the engine's Object class and its
// subclasses, 0 for the rest. The parent chain is read, not queried: the
// runtime's queries may take its locks, which a suspended thread can hold.
int FilterObject(MonoClass* klass)
{
    if (IsFlagged(klass))
        return 2;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        if (current == gState.filter)
            return 1;
    }
    return 0;
}

// Strings, enumerations, primitives and pointers hold no references; a
// struct is walked into.
bool MayHoldReference(MonoType* type)
{
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_CLASS:
    case MONO_TYPE_OBJECT:
    case MONO_TYPE_ARRAY:
    case MONO_TYPE_SZARRAY:
        return true;
    case MONO_TYPE_VALUETYPE:
    case MONO_TYPE_GENERICINST:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        return klass != nullptr && !mono_class_is_enum(klass);
    }
    default:
        return false;
    }
}

bool IsInlineStruct(MonoType* type)
{
    const int code = mono_type_get_type(type);
    if (code != MONO_TYPE_VALUETYPE && code != MONO_TYPE_GENERICINST)
        return false;
    MonoClass* klass = mono_class_from_mono_type(type);
    return klass != nullptr && mono_class_is_valuetype(klass) && !mono_class_is_enum(klass);
}

// Whether values of the struct class can reach an object at all.
bool StructHoldsReferences(MonoClass* klass, int depth = 0)
{
    if (depth > 16)
        return true;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        if ((mono_field_get_flags(field) & kWalkedFieldStatic) != 0)
            continue;
        MonoType* type = mono_field_get_type(field);
        if (!MayHoldReference(type))
            continue;
        if (!IsInlineStruct(type))
            return true;
        MonoClass* inner = mono_class_from_mono_type(type);
        if (inner != klass && StructHoldsReferences(inner, depth + 1))
            return true;
    }
    return false;
}

void MarkObject(MonoObject* object)
{
    if (object == nullptr || gState.visitedSet.Contains(object))
        return;
    MonoClass* klass = mono_object_get_class(object);
    bool holdsReferences = true;
    if (klass == mono_get_string_class())
        holdsReferences = false;
    else if (mono_class_get_rank(klass) > 0)
    {
        MonoClass* element = mono_class_get_element_class(klass);
        holdsReferences = !mono_class_is_valuetype(element) || StructHoldsReferences(element);
    }
    if (!holdsReferences && FilterObject(klass) == 0)
        return;
    EnsureVisitedRoom();
    EnsureRoom(gState.visited);
    gState.visitedSet.Insert(object);
    gState.visited.PushBack(object);
    if (holdsReferences)
    {
        EnsureRoom(gState.queue);
        gState.queue.PushBack(object);
    }
}

// The fields of an object, or of a struct stored inline at address (whose
// field offsets count the object header it does not have).
void WalkFields(char* address, bool inlineValue, MonoClass* klass)
{
    char* base = inlineValue ? address - gState.headerSize : address;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            const uint32_t flags = mono_field_get_flags(field);
            if ((flags & (kWalkedFieldStatic | kWalkedFieldLiteral)) != 0)
                continue;
            MonoType* type = mono_field_get_type(field);
            if (!MayHoldReference(type))
                continue;
            char* slot = base + mono_field_get_offset(field);
            if (IsInlineStruct(type))
                WalkFields(slot, true, mono_class_from_mono_type(type));
            else
                MarkObject(*reinterpret_cast<MonoObject**>(slot));
        }
        if (mono_class_is_valuetype(current))
            break;
    }
}

void WalkArray(MonoArray* array, MonoClass* arrayClass)
{
    MonoClass* element = mono_class_get_element_class(arrayClass);
    const uintptr_t length = mono_array_length(array);
    if (!mono_class_is_valuetype(element))
    {
        for (uintptr_t i = 0; i < length; ++i)
            MarkObject(mono_array_get(array, MonoObject*, i));
        return;
    }
    if (mono_class_is_enum(element) || !StructHoldsReferences(element))
        return;
    const int size = mono_array_element_size(arrayClass);
    for (uintptr_t i = 0; i < length; ++i)
        WalkFields(mono_array_addr_with_size(array, size, i), true, element);
}

void Drain()
{
    while (!gState.queue.Empty())
    {
        MonoObject* object = gState.queue.Back();
        gState.queue.PopBack();
        MonoClass* klass = mono_object_get_class(object);
        if (mono_class_get_rank(klass) > 0)
            WalkArray(reinterpret_cast<MonoArray*>(object), klass);
        else
            WalkFields(reinterpret_cast<char*>(object), false, klass);
    }
}

// What this walk visited first, in batches: flagged objects with bit 0 set.
void Report()
{
    uintptr_t batch[kReportBatch];
    int count = 0;
    for (size_t i = gState.firstUnreported; i < gState.visited.Size(); ++i)
    {
        MonoObject* object = gState.visited[i];
        const int filter = FilterObject(mono_object_get_class(object));
        if (filter == 0)
            continue;
        batch[count++] = uintptr_t(object) | (filter == 2 ? 1u : 0u);
        if (count == kReportBatch)
        {
            gState.report(batch, count, gState.user);
            count = 0;
        }
    }
    if (count > 0)
        gState.report(batch, count, gState.user);
    gState.firstUnreported = gState.visited.Size();
}

void StartWalk()
{
    gState.firstUnreported = gState.visited.Size();
    gState.queue.Clear();
}

// A generic definition, or a class nested in one (generic too, though its
// own name carries no arity).
bool IsInsideGenericDefinition(MonoClass* klass)
{
    for (MonoClass* outer = klass; outer != nullptr; outer = mono_class_get_nesting_type(outer))
    {
        if (std::strchr(mono_class_get_name(outer), '`') != nullptr)
            return true;
    }
    return false;
}

// The class of a row of the image's type table, or null when it cannot be
// loaded: a script assembly built against an assembly the data folder lacks
// still loads, but its classes that need the missing one do not; they are
// named.
MonoClass* LoadScriptClass(MonoImage* image, int row, const std::string& assemblyName)
{
    MonoError error;
    mono_error_init(&error);
    MonoClass* klass = mono_class_get_checked(image, MONO_TOKEN_TYPE_DEF | uint32_t(row + 1), &error);
    std::string reason;
    if (klass == nullptr || !mono_error_ok(&error))
    {
        const char* message = mono_error_get_message(&error);
        reason = message != nullptr && *message != '\0' ? message : "its type cannot be resolved";
        klass = nullptr;
    }
    else if (!mono_class_init(klass))
    {
        reason = "its fields or base classes cannot be resolved";
        klass = nullptr;
    }
    mono_error_cleanup(&error);
    if (klass != nullptr)
        return klass;

    uint32_t columns[MONO_TYPEDEF_SIZE] = {};
    mono_metadata_decode_row(mono_image_get_table_info(image, MONO_TABLE_TYPEDEF), row, columns, MONO_TYPEDEF_SIZE);
    const char* nameSpace = mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAMESPACE]);
    const char* name = mono_metadata_string_heap(image, columns[MONO_TYPEDEF_NAME]);
    const std::string fullName =
        nameSpace != nullptr && *nameSpace != '\0' ? std::string(nameSpace) + "." + name : std::string(name);
    ErrorStringMsg("The script class %s of %s cannot be loaded (%s): the unused-asset collection skips its static "
                   "fields",
                   fullName.c_str(), assemblyName.c_str(), reason.c_str());
    return nullptr;
}

// The slots of the script assemblies' static fields that may hold a
// reference. Loading classes and making their static data allocates, so
// this runs before the world stops; the values are read after.
void CollectStaticSlots(MonoDomain* domain, std::vector<StaticSlot>& slots)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return;
    for (size_t i = 0; i < manager->GetAssemblyNames().size(); ++i)
    {
        MonoImage* image = manager->GetImage(int(i));
        if (image == nullptr || image == mono_get_corlib())
            continue;
        // Row 1 is the module's own pseudo class.
        const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
        for (int row = 1; row < rows; ++row)
        {
            MonoClass* klass = LoadScriptClass(image, row, manager->GetAssemblyNames()[i]);
            // Open generic definitions have no static data of their own.
            if (klass == nullptr || IsInsideGenericDefinition(klass))
                continue;
            void* iterator = nullptr;
            char* data = nullptr;
            bool noData = false;
            while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
            {
                const uint32_t flags = mono_field_get_flags(field);
                MonoType* type = mono_field_get_type(field);
                if ((flags & kWalkedFieldStatic) == 0 || (flags & kWalkedFieldLiteral) != 0 || !MayHoldReference(type))
                    continue;
                const int offset = int(mono_field_get_offset(field));
                if (offset == -1)
                    continue;
                if (data == nullptr && !noData)
                {
                    MonoVTable* vtable = mono_class_vtable(domain, klass);
                    data = vtable != nullptr ? static_cast<char*>(mono_vtable_get_static_field_data(vtable)) : nullptr;
                    noData = data == nullptr;
                }
                if (noData)
                    break;
                MonoClass* structClass = IsInlineStruct(type) ? mono_class_from_mono_type(type) : nullptr;
                if (structClass != nullptr && !StructHoldsReferences(structClass))
                    continue;
                slots.push_back({data + offset, structClass});
            }
        }
    }
}

MonoClass* EngineObjectClass()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager != nullptr)
    {
        if (MonoClass* klass = manager->GetEngineClass("Object", false))
            return klass;
    }
    const CommonScriptingClasses* common = GetScriptFieldCommonClasses();
    return common != nullptr ? common->GetClass(kCommonObject) : nullptr;
}
} // namespace

bool BeginScriptReferenceWalk(int initialCount, IScripting::ScriptReferenceReport report, void* user)
{
    if (gState.active)
        EndScriptReferenceWalk();
    if (!IsScriptingRuntimeStarted())
        return true;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ErrorString("The scripts' references cannot be walked from a thread the managed runtime does not know");
        return false;
    }
    MonoClass* filter = EngineObjectClass();
    if (filter == nullptr)
    {
        ErrorString("The scripts' references cannot be walked without the engine's managed Object class");
        return false;
    }
    const size_t capacity = size_t(initialCount > 1000 ? initialCount : 1000);
    gState.filter = filter;
    gState.report = report;
    gState.user = user;
    gState.headerSize = GetScriptingObjectHeaderSize();
    if (!gState.visitedSet.Reset(capacity * 4))
        StopWithoutRoom(capacity * 8 * sizeof(MonoObject*));
    gState.visited.Clear();
    EnsureRoom(gState.visited, capacity * 4);
    gState.queue.Clear();
    EnsureRoom(gState.queue, capacity);
    gState.firstUnreported = 0;
    gState.statics.clear();
    CollectStaticSlots(mono_domain_get(), gState.statics);
    gState.active = true;
    StopWorld();
    return true;
}

bool ReportScriptReferencesFromStatics()
{
    if (!gState.active)
        return !IsScriptingRuntimeStarted();
    StartWalk();
    for (const StaticSlot& slot : gState.statics)
    {
        if (slot.structClass != nullptr)
            WalkFields(slot.address, true, slot.structClass);
        else
            MarkObject(*reinterpret_cast<MonoObject**>(slot.address));
    }
    Drain();
    Report();
    return true;
}

bool ReportScriptReferencesFromRoot(MonoObject* root)
{
    if (!gState.active)
        return !IsScriptingRuntimeStarted();
    if (root == nullptr)
        return true;
    StartWalk();
    EnsureRoom(gState.queue);
    gState.queue.PushBack(root);
    Drain();
    Report();
    return true;
}

bool ReportScriptReferencesFromBehaviour(MonoBehaviour& behaviour)
{
    if (!ReportScriptReferencesFromRoot(behaviour.GetInstance()))
        return false;
    List<Coroutine>& coroutines = behaviour.GetCoroutines();
    for (const ListNode<Coroutine>* node = coroutines.front(); node != nullptr && node != coroutines.end();
         node = node->GetNext())
    {
        const Coroutine* coroutine = node->GetOwner();
        if (coroutine != nullptr && coroutine->enumerator != nullptr)
            ReportScriptReferencesFromRoot(coroutine->enumerator);
    }
    return true;
}

void EndScriptReferenceWalk()
{
    if (!gState.active)
        return;
    if (gState.stopped)
        RestartWorld();
    gState.active = false;
    gState.visitedSet.Free();
    gState.visited.Release();
    gState.queue.Release();
    std::vector<StaticSlot>().swap(gState.statics);
    gState.report = nullptr;
    gState.user = nullptr;
}

bool IsScriptReferenceWalkRunning()
{
    return gState.stopped;
}

void SetScriptClassReportFlag(MonoClass* klass)
{
    if (klass == nullptr || IsFlagged(klass))
        return;
    std::lock_guard<std::mutex> lock(gFlaggedMutex);
    for (std::atomic<MonoClass*>& slot : gFlagged)
    {
        MonoClass* flagged = slot.load(std::memory_order_relaxed);
        if (flagged == klass)
            return;
        if (flagged == nullptr)
        {
            slot.store(klass, std::memory_order_release);
            return;
        }
    }
    ErrorStringMsg("The class %s cannot be registered for the unused-asset collection: %d classes already are",
                   mono_class_get_name(klass), kMaxFlaggedClasses);
}

bool HasScriptClassReportFlag(MonoClass* klass)
{
    return IsFlagged(klass);
}
