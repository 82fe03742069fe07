/*
 * Serves heap requests by label: the entry points find or make the one manager, which looks the
 * label up in a table and asks that allocator for the block. Until the main thread first calls
 * ThreadInitialize, and again after its ThreadCleanup, the manager is inactive and requests come
 * from the fallback allocator. A free tries the label's allocator first and then searches for the
 * owner. Failed requests end the process unless the caller asked for null. The global new and
 * delete operators go the same way, and a separate mutex-guarded map records allocations
 * registered by key.
 */
#include "Runtime/Core/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Runtime/Core/Allocator/ArdynDefaultAllocator.h"
#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Core/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Allocator/LowLevelAllocator.h"
#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Core/Allocator/TLSAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"

namespace
{
typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocatorType;
typedef TLSAllocator<StackAllocator> TempAllocatorType;
typedef ArdynDefaultAllocator<LowLevelAllocator> DefaultAllocatorType;
typedef IphoneNewLabelAllocator NewDeleteAllocatorType;

constexpr size_t kFallbackPoolSize = 1048576;

// The manager and its seven allocators live here, never on a heap, so that
// the heap can be served before any static constructor has run.
constexpr size_t kArenaAlign = 64;
// Rounds up to whole 64-byte slots: 64 stays 64, and 100 becomes 163 with the low six bits
// cleared, which is 128. Objects in the arena therefore start on 64-byte boundaries.
constexpr size_t ArenaSlot(size_t size)
{
    return (size + kArenaAlign - 1) & ~(kArenaAlign - 1);
}
// One slot for each object made with ArenaNew; the four default allocators are default, game
// object, gfx and profiler. A further ArenaNew call needs its own term here, or ArenaAllocate
// aborts.
constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryManager)) + ArenaSlot(sizeof(FallbackAllocatorType)) +
                              ArenaSlot(sizeof(TempAllocatorType)) + ArenaSlot(sizeof(NewDeleteAllocatorType)) +
                              4 * ArenaSlot(sizeof(DefaultAllocatorType));

alignas(kArenaAlign) unsigned char s_Arena[kArenaSize];
// A sum of whole slots that only grows, since slots are not given back.
size_t s_ArenaUsed = 0;

void* ArenaAllocate(size_t size)
{
    size_t slot = ArenaSlot(size);
    // s_ArenaUsed stays at or below kArenaSize, so the subtraction cannot wrap.
    if (slot > kArenaSize - s_ArenaUsed)
    {
        static const char message[] = "Memory manager: static arena exhausted\n";
        // Goes straight to standard error because there may be no working heap yet.
        ssize_t written = write(2, message, sizeof(message) - 1);
        (void)written;
        abort();
    }
    void* result = s_Arena + s_ArenaUsed;
    s_ArenaUsed += slot;
    return result;
}

// The slot is taken before the constructor runs, so a constructor may call ArenaNew itself: the
// manager takes its slot first and the fallback allocator the next. T must not need more than
// 64-byte alignment.
template <class T, class... Args>
T* ArenaNew(Args... args)
{
    return new (ArenaAllocate(sizeof(T))) T(args...);
}

// Written before s_MemoryManagerState becomes 2 and read only after 2 has been seen, so the
// pointer itself need not be atomic.
MemoryManager* s_MemoryManager = nullptr;
std::atomic<int> s_MemoryManagerState{0}; // 0 none, 1 being made, 2 ready

// Set while this thread writes an out-of-memory report, which may itself
// allocate: a second failure on the way stops at once.
thread_local bool t_InOutOfMemoryReport = false;

constexpr size_t kOutOfMemoryTextCapacity = 30720;
// Static so that the report needs no heap for its text; the lock below lets one thread at a time
// fill it.
char s_OutOfMemoryText[kOutOfMemoryTextCapacity];
std::atomic_flag s_OutOfMemoryTextLock = ATOMIC_FLAG_INIT;

// Adds to the text already in buffer, which must be null-terminated; what does not fit is cut off.
// With capacity 8 and five characters in place, vsnprintf gets 3 bytes and adds at most two
// characters and the terminator.
void AppendFormat(char* buffer, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
void AppendFormat(char* buffer, size_t capacity, const char* format, ...)
{
    size_t length = strnlen(buffer, capacity);
    if (length + 1 >= capacity)
        return;
    va_list args;
    va_start(args, format);
    vsnprintf(buffer + length, capacity - length, format, args);
    va_end(args);
}

[[noreturn]] void StopAfterOutOfMemory()
{
    abort();
}

// A label outside the table has no allocator: the request is logged and served
// under Default. operation names the request in the message.
MemoryLabel LabelOrDefault(MemoryLabel label, const char* operation)
{
    if (label.IsValid())
        return label;
    LogMessageFormat("", 0, kLogModeError, "%s with unknown memory label %d; served as Default", operation,
                     static_cast<int>(label.label));
    return kMemDefaultId;
}
}

// Entry points

namespace
{
// The free paths other than the common one, kept out of it.
[[gnu::noinline]] void FreeWithoutItsLabel(MemoryManager& manager, void* ptr)
{
    manager.DeallocateUnknown(ptr);
}

// While the manager is inactive the label says nothing about the owner, so the search is made
// without a message; only an unknown label on an active manager is logged.
[[gnu::noinline]] void FreeInactiveOrUnknownLabel(MemoryManager& manager, void* ptr, MemoryLabel label)
{
    if (manager.IsActive())
        LogMessageFormat("", 0, kLogModeError, "Free with unknown memory label %d; looking up the owner",
                         static_cast<int>(label.label));
    manager.DeallocateUnknown(ptr);
}

// A non-null block: the label's allocator (for TempAlloc the calling
// thread's stack) tests ownership and frees in one step; a block of another
// allocator is looked up.
inline void Free(MemoryManager& manager, void* ptr, MemoryLabel label)
{
    // Validity must be tested first, because GetAllocatorForLabel returns null for an unknown
    // label and the result is used unchecked below.
    if (__builtin_expect(!manager.IsActive() || !label.IsValid(), 0))
        return FreeInactiveOrUnknownLabel(manager, ptr, label);
    if (!manager.GetAllocatorForLabel(label)->TryDeallocate(ptr))
        FreeWithoutItsLabel(manager, ptr);
}

// Makes the manager on first use, from whichever thread comes first.
[[gnu::noinline]] MemoryManager& CreateMemoryManager()
{
    int expected = 0;
    // One thread moves the state from 0 to 1 and builds; the others wait for 2. Nothing called
    // before the store of 2 may use the entry points on this thread, since Manager would come back
    // here and wait for itself.
    if (s_MemoryManagerState.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
    {
        InitializeMemoryLabels();
        s_MemoryManager = ArenaNew<MemoryManager>();
        // Pairs with the acquire loads: a thread that sees 2 also sees the finished manager and
        // the pointer to it.
        s_MemoryManagerState.store(2, std::memory_order_release);
    }
    else
    {
        // Another thread is constructing it; that takes microseconds.
        while (s_MemoryManagerState.load(std::memory_order_acquire) != 2)
        {
        }
    }
    return *s_MemoryManager;
}

// The entry points' way to the manager: one load and a test once it exists.
inline MemoryManager& Manager()
{
    if (__builtin_expect(s_MemoryManagerState.load(std::memory_order_acquire) == 2, 1))
        return *s_MemoryManager;
    return CreateMemoryManager();
}
}

MemoryManager& GetMemoryManager()
{
    return Manager();
}

// The entry points take the manager's common paths inline.
[[gnu::flatten]] void* MallocWithLabel(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                                       int line)
{
    return Manager().Allocate(size, align, label, options, file, line);
}

// Takes label before align, the other way round from MallocWithLabel. It passes no options, so a
// failed request ends the process and the caller gets no null.
[[gnu::flatten]] void* NewWithLabel(size_t size, MemoryLabel label, size_t align, const char* file, int line)
{
    return Manager().Allocate(size, align, label, kAllocateOptionNone, file, line);
}

void* ReallocWithLabel(void* ptr, size_t size, size_t align, MemoryLabel label, int options, const char* file,
                       int line)
{
    return Manager().Reallocate(ptr, size, align, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label)
{
    // Tested before Manager is called, so freeing null does not create the manager.
    if (ptr == nullptr)
        return;
    Free(Manager(), ptr, label);
}

void ReleaseFreedMemoryToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SetSystemAllocatorPolicy()
{
#if defined(__GLIBC__)
    // glibc maps blocks from this size up separately and unmaps them when freed. Setting the
    // threshold also stops glibc from adjusting it at run time.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

// Passing 0 selects the default stack size. The main thread's first call also starts the
// allocators up.
void InitializeThreadMemory()
{
    GetMemoryManager().ThreadInitialize(0);
}

void CleanupThreadMemory()
{
    GetMemoryManager().ThreadCleanup();
}

// The manager

MemoryManager::MemoryManager()
    : m_AllocatorCount(0),
      m_Allocators(),
      m_DefaultAllocatorsCreated(false),
      m_IsActive(false),
      m_TempAllocator(nullptr),
      m_FallbackAllocator(nullptr),
      m_AllocatorForLabel(),
      m_FailForTesting()
{
    m_FallbackAllocator = ArenaNew<FallbackAllocatorType>(kFallbackPoolSize, size_t(0), true, "ALLOC_FALLBACK");
    // The table thus holds no null entry, even before InitializeDefaultAllocators redirects the
    // labels.
    for (int i = 0; i < kMemLabelCount; ++i)
        m_AllocatorForLabel[i] = m_FallbackAllocator;
}

// Gives a multiple of 16, and at least 16: 0 and 1 give 16, 20 becomes 35 with the low four bits
// cleared, which is 32, and 64 stays 64.
size_t MemoryManager::RoundAlignment(size_t align)
{
    if (align == 0)
        return 16;
    return (align + 15) & ~size_t(15);
}

// Registration order is the order in which GetAllocatorContainingPtr searches, and the reverse of
// the order of destruction. The temporary and fallback allocators are not registered; the methods
// that need them name them directly.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount < kMaxAllocators)
        m_Allocators[m_AllocatorCount++] = allocator;
}

BaseAllocator* MemoryManager::GetRegisteredAllocator(int index) const
{
    if (index < 0 || index >= m_AllocatorCount)
        return nullptr;
    return m_Allocators[index];
}

// Runs once, from the main thread's first ThreadInitialize. All labels are pointed at the default
// allocator before the exceptions are set, so a label not named below stays with ALLOC_DEFAULT.
void MemoryManager::InitializeDefaultAllocators()
{
    m_TempAllocator = ArenaNew<TempAllocatorType>("ALLOC_TEMP_THREAD");
    BaseAllocator* tempAllocator = m_TempAllocator;

    BaseAllocator* defaultAllocator = ArenaNew<DefaultAllocatorType>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    for (int i = 0; i < kMemLabelCount; ++i)
        m_AllocatorForLabel[i] = defaultAllocator;

    m_AllocatorForLabel[kMemTempAllocId] = tempAllocator;
    // ThreadCleanup does not destroy the fallback allocator, so static strings still have an owner
    // after shutdown.
    m_AllocatorForLabel[kMemStaticStringId] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<NewDeleteAllocatorType>();
    RegisterAllocator(newDelete);
    m_AllocatorForLabel[kMemNewDeleteId] = newDelete;

    BaseAllocator* gameObject = ArenaNew<DefaultAllocatorType>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = ArenaNew<DefaultAllocatorType>("ALLOC_GFX");
    BaseAllocator* profiler = ArenaNew<DefaultAllocatorType>("ALLOC_PROFILER");
    RegisterAllocator(gameObject);
    RegisterAllocator(gfx);
    RegisterAllocator(profiler);
    m_AllocatorForLabel[kMemBaseObjectId] = gameObject;
    for (MemoryLabelIdentifier label : {kMemDynamicGeometryId, kMemVertexDataId, kMemImmediateGeometryId,
                                        kMemGeometryId, kMemBatchedGeometryId, kMemTextureId})
        m_AllocatorForLabel[label] = gfx;
    for (MemoryLabelIdentifier label : {kMemProfilerId, kMemMemoryProfilerId, kMemMemoryProfilerStringId})
        m_AllocatorForLabel[label] = profiler;

    // Stays true after shutdown, so a later ThreadInitialize does not build a second set, for
    // which the arena has no room.
    m_DefaultAllocatorsCreated = true;
    // Set last: until then Allocate goes to the fallback allocator and does not use the
    // half-filled table.
    m_IsActive = true;
}

BaseAllocator* MemoryManager::GetAllocatorForLabel(MemoryLabel label)
{
    if (!label.IsValid())
        return nullptr;
    return m_AllocatorForLabel[label.label];
}

void MemoryManager::SetFailAllocationsForTesting(MemoryLabel label, bool fail)
{
    if (label.IsValid())
        m_FailForTesting[label.label] = fail;
}

// Indexes without a check, so the label must be valid: Allocate tests it first, and the other
// callers have passed it through LabelOrDefault.
bool MemoryManager::ShouldFailForTesting(MemoryLabel label) const
{
    return m_FailForTesting[label.label];
}

void* MemoryManager::Allocate(size_t size, size_t align, MemoryLabel label, int options, const char* file, int line)
{
    // The common request, a heap label on an active manager, takes the
    // shortest way; everything else goes the whole way.
    if (__builtin_expect(m_IsActive && label.IsValid() && label.label != kMemTempAllocId, 1) &&
        !ShouldFailForTesting(label))
    {
        align = RoundAlignment(align);
        void* result = m_AllocatorForLabel[label.label]->Allocate(size, align);
        // Null goes back only to a caller that asked for it. Otherwise the report below ends the
        // process, so this branch does not run on into AllocateAnyWay.
        if (__builtin_expect(result != nullptr, 1) || (options & kAllocateOptionReturnNullIfOutOfMemory) != 0)
            return result;
        ReportOutOfMemoryAndStop(size, align, label, line, file);
    }
    return AllocateAnyWay(size, align, label, options, file, line);
}

void MemoryManager::ReportOutOfMemoryAndStop(size_t size, size_t align, MemoryLabel label, int line,
                                             const char* file)
{
    OutOfMemoryError(size, align, label, line, file);
    StopAfterOutOfMemory();
}

// Takes what Allocate leaves over: an inactive manager, an unknown label, TempAlloc, and labels
// set to fail for testing.
void* MemoryManager::AllocateAnyWay(size_t size, size_t align, MemoryLabel label, int options, const char* file,
                                    int line)
{
    label = LabelOrDefault(label, "Allocation");
    align = RoundAlignment(align);

    void* result = nullptr;
    if (!m_IsActive)
        result = ShouldFailForTesting(label) ? nullptr : m_FallbackAllocator->Allocate(size, align);
    else
    {
        if (label.label == kMemTempAllocId)
        {
            // The calling thread's stack; a thread without one, or a stack
            // whose overflow failed, is served under the default label.
            result = ShouldFailForTesting(label) ? nullptr : m_TempAllocator->Allocate(size, align);
            if (result != nullptr)
                return result;
            // A test failure set on TempAlloc alone therefore still yields memory; Default must be
            // set to fail too. When such a block is freed as TempAlloc, DeallocateUnknown finds
            // its real owner.
            label = kMemDefaultId;
        }
        BaseAllocator* allocator = m_AllocatorForLabel[label.label];
        result = ShouldFailForTesting(label) ? nullptr : allocator->Allocate(size, align);
    }
    if (result == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemoryAndStop(size, align, label, line, file);
    return result;
}

void MemoryManager::Deallocate(void* ptr, MemoryLabel label)
{
    if (ptr != nullptr)
        Free(*this, ptr, label);
}

void MemoryManager::DeallocateUnknown(void* ptr)
{
    BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
    if (owner != nullptr)
    {
        owner->Deallocate(ptr);
        return;
    }
    // After shutdown, blocks of the destroyed allocators still arrive here from late frees, so
    // they are dropped without a message.
    if (!m_IsActive)
        return;
    // A pointer no allocator owns may be anything; handing it to the system
    // heap could corrupt it, so it is reported and left alone.
    if (m_TempAllocator != nullptr && m_TempAllocator->IsInAnotherThreadsBlock(ptr))
        LogMessageFormat("", 0, kLogModeError,
                         "Temporary memory (%p) must be freed on the thread that allocated it; it is left alone", ptr);
    else
        LogMessageFormat("", 0, kLogModeError, "Freeing memory that no allocator owns (%p); it is left alone", ptr);
}

// Null means that no allocator owns the pointer. Before start-up and after shutdown there is no
// temporary allocator and m_AllocatorCount is 0, so only the fallback allocator is asked.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* ptr)
{
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(ptr))
        return m_TempAllocator;
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsActiveOnThread() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(ptr))
        return m_FallbackAllocator;
    return nullptr;
}

// If the allocator the label leads to contains ptr, it resizes the block itself; otherwise the
// block is moved by allocating, copying and freeing. A null ptr makes this a plain allocation.
void* MemoryManager::Reallocate(void* ptr, size_t size, size_t align, MemoryLabel label, int options,
                                const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, align, label, options, file, line);
    label = LabelOrDefault(label, "Reallocation");
    align = RoundAlignment(align);

    BaseAllocator* allocator = nullptr;
    if (!m_IsActive)
        allocator = m_FallbackAllocator->Contains(ptr) ? m_FallbackAllocator : nullptr;
    else
    {
        if (label.label == kMemTempAllocId)
        {
            // A TempAlloc block that was served under Default is not in the temporary allocator.
            // The label then changes to Default, and the test after this block looks there.
            if (m_TempAllocator->Contains(ptr))
                allocator = m_TempAllocator;
            else
                label = kMemDefaultId;
        }
        if (allocator == nullptr && m_AllocatorForLabel[label.label]->Contains(ptr))
            allocator = m_AllocatorForLabel[label.label];
    }

    if (allocator != nullptr)
    {
        // A test failure skips the allocator, so the old block stays as it was.
        void* result = ShouldFailForTesting(label) ? nullptr : allocator->Reallocate(ptr, size, align);
        if (result == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        {
            OutOfMemoryError(size, align, label, line, file);
            StopAfterOutOfMemory();
        }
        return result;
    }

    // The block belongs to another allocator: move it.
    BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
    // The null below is returned whatever options says, so callers without the null option can
    // meet it too.
    if (owner == nullptr)
    {
        LogMessageFormat("", 0, kLogModeError, "Reallocating memory that no allocator owns (%p); refused", ptr);
        return nullptr;
    }
    void* result = Allocate(size, align, label, options, file, line);
    // The old block has not been touched, so a caller that accepts null still owns ptr.
    if (result == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes: 64 bytes moved to a block of 256 copies 64, moved to
    // one of 16 copies 16. The old size must be read before the block is freed.
    memcpy(result, ptr, std::min(owner->GetPtrSize(ptr), size));
    DeallocateUnknown(ptr);
    return result;
}

// Gives the calling thread its temporary stack. The size is kThreadTempSize, or
// kMainThreadTempSize when this call starts the allocators up; a nonzero stackSize replaces
// either.
void MemoryManager::ThreadInitialize(size_t stackSize)
{
    size_t size = kThreadTempSize;
    if (CurrentThread::IsMainThread() && !m_DefaultAllocatorsCreated)
    {
        // Must run before m_TempAllocator is read below, or the main thread would leave without a
        // stack.
        InitializeDefaultAllocators();
        size = kMainThreadTempSize;
    }
    if (stackSize != 0)
        size = stackSize;
    // Before start-up (or after shutdown) there is no temporary allocator to
    // hand a stack to; a thread keeps the stack it already has. The pointer
    // is read once: what is checked is what is used.
    TempAllocatorType* tempAllocator = m_TempAllocator;
    if (tempAllocator == nullptr || tempAllocator->IsActiveOnThread())
        return;
    // The StackAllocator object is requested under Manager because this thread has no temporary
    // stack yet.
    StackAllocator* stack = static_cast<StackAllocator*>(
        MallocWithLabel(sizeof(StackAllocator), 16, kMemManagerId, kAllocateOptionNone, __FILE__, __LINE__));
    new (stack) StackAllocator(size, "ALLOC_TEMP_THREAD");
    tempAllocator->ThreadInitialize(stack);
}

// Any thread's call passes the clean-up on to the allocators; the main thread's call then shuts
// the manager down for all threads. The per-thread step comes first, while the allocators still
// exist.
void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (TempAllocatorType* tempAllocator = m_TempAllocator)
        tempAllocator->ThreadCleanup();
    if (!CurrentThread::IsMainThread())
        return;
    // The allocators are destroyed, not freed: they live in the arena. Blocks
    // they still hold are then owned by nobody and freeing them is ignored.
    m_TempAllocator = nullptr;
    // Cleared before the destructors run, so a request made from one of them goes to the fallback
    // allocator.
    m_IsActive = false;
    for (int i = m_AllocatorCount - 1; i >= 0; --i)
        m_Allocators[i]->~BaseAllocator();
    // With the count at 0 the owner search no longer visits the destroyed objects, and the reset
    // below keeps GetAllocatorForLabel from returning one. The manager and the fallback allocator
    // survive, so code that runs at exit can still allocate.
    m_AllocatorCount = 0;
    for (int i = 0; i < kMemLabelCount; ++i)
        m_AllocatorForLabel[i] = m_FallbackAllocator;
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    // Null before start-up and after shutdown.
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

// Appends to buffer, which must already hold a null-terminated string. Only registered allocators
// are listed, so the temporary and fallback allocators do not appear.
void MemoryManager::PrintMemoryOverview(char* buffer, size_t capacity)
{
    AppendFormat(buffer, capacity, "Memory overview\n\n");
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        AppendFormat(buffer, capacity, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                     allocator->GetUsedBytes(), allocator->GetPeakUsedBytes(), allocator->GetReservedBytes());
    }
}

void MemoryManager::OutOfMemoryError(size_t size, size_t align, MemoryLabel label, int line, const char* file)
{
    if (t_InOutOfMemoryReport)
    {
        // The report itself ran out of memory.
        static const char message[] = "Could not allocate memory: System out of memory!\n";
        ssize_t written = write(2, message, sizeof(message) - 1);
        (void)written;
        StopAfterOutOfMemory();
    }
    // Set before the lock is taken: a failure inside the report then stops at the test above,
    // where it would otherwise spin on the lock its own thread holds.
    t_InOutOfMemoryReport = true;
    while (s_OutOfMemoryTextLock.test_and_set(std::memory_order_acquire))
    {
    }
    char* text = s_OutOfMemoryText;
    text[0] = '\0';
    AppendFormat(text, kOutOfMemoryTextCapacity, "Could not allocate memory: System out of memory!\n");
    AppendFormat(text, kOutOfMemoryTextCapacity, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n",
                 size, static_cast<int>(align), GetMemoryLabelName(label));
    AppendFormat(text, kOutOfMemoryTextCapacity, "Allocation happend at: Line:%d in %s\n", line,
                 file != nullptr ? file : "");
    PrintMemoryOverview(text, kOutOfMemoryTextCapacity);
    // Passed as an argument, so a percent sign in a file name is not read as a format.
    PrintToConsole("%s", text);
    LogMessage(text, 0, "", 909, 0x8011, 0, 0);
    s_OutOfMemoryTextLock.clear(std::memory_order_release);
    t_InOutOfMemoryReport = false;
}

// Registry of outside allocations

namespace
{
// file is kept as a pointer, not copied, so the string must live as long as the entry; a literal
// such as __FILE__ does.
struct RegisteredAllocation
{
    size_t size;
    uintptr_t owner;
    const char* file;
    int line;
};

// Map nodes are labelled MemoryProfiler.
template <class T>
struct RegistryNodeAllocator
{
    typedef T value_type;
    RegistryNodeAllocator() = default;
    // std::map allocates its own node type rather than value_type and converts the allocator
    // through this constructor.
    template <class U>
    RegistryNodeAllocator(const RegistryNodeAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        // Without the null option a failure ends the process, so the map does not receive a null
        // it would not check for.
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), kMemMemoryProfilerId,
                                               kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(T* ptr, size_t) { FreeWithLabel(ptr, kMemMemoryProfilerId); }
    // Instances hold no state, so a node allocated through one may be freed through another.
    template <class U>
    bool operator==(const RegistryNodeAllocator<U>&) const
    {
        return true;
    }
};

typedef std::map<uintptr_t, RegisteredAllocation, std::less<uintptr_t>,
                 RegistryNodeAllocator<std::pair<const uintptr_t, RegisteredAllocation>>>
    RegistryMap;

// Null until the first registration; read and written only with RegistryMutex held.
RegistryMap* s_Registry = nullptr;

// Built on first use and never destroyed, so registrations from static
// initialisers and exit-time destructors find it.
Mutex& RegistryMutex()
{
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    // Initialised once even when threads arrive together. Only the pointer is a static object, so
    // no destructor is queued for the Mutex in storage.
    static Mutex* mutex = new (storage) Mutex();
    return *mutex;
}
}

// A key that is already present is logged and keeps its first record: after registering a key with
// size 64 and then 128, its size is still 64.
void RegisterAllocation(uintptr_t key, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(RegistryMutex());
    if (s_Registry == nullptr)
        s_Registry = new (NewWithLabel(sizeof(RegistryMap), kMemNewDeleteId, alignof(RegistryMap), __FILE__,
                                       __LINE__)) RegistryMap();
    // Both the entry and the message below need a non-null string.
    if (file == nullptr)
        file = "";
    RegistryMap::iterator found = s_Registry->find(key);
    if (found != s_Registry->end())
    {
        char message[1024];
        snprintf(message, sizeof(message),
                 "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                 reinterpret_cast<void*>(key), found->second.file, found->second.line,
                 static_cast<int>(found->second.size), file, line, static_cast<int>(size));
        LogMessage(message, 0, "", 1134, kLogModeError, 0, 0);
        return;
    }
    // An allocation registered without an owner is recorded as its own owner.
    uintptr_t ownerValue = owner != nullptr ? reinterpret_cast<uintptr_t>(owner) : key;
    s_Registry->emplace(key, RegisteredAllocation{size, ownerValue, file, line});
}

void UnregisterAllocation(uintptr_t key)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(RegistryMutex());
    // Erasing a key that is not registered does nothing.
    if (s_Registry != nullptr)
        s_Registry->erase(key);
}

// A result of 0 means an unknown key, no registry yet, or an allocation registered with size 0.
size_t GetRegisteredAllocationSize(uintptr_t key)
{
    Mutex::AutoLock lock(RegistryMutex());
    if (s_Registry == nullptr)
        return 0;
    RegistryMap::const_iterator found = s_Registry->find(key);
    return found != s_Registry->end() ? found->second.size : 0;
}

// The global operators: even library code allocates through the manager.

void* operator new(size_t size)
{
    // Even a zero-byte new must return a usable, distinct pointer, so it asks for 4 bytes. On
    // failure the manager ends the process; std::bad_alloc is not thrown.
    return NewWithLabel(size != 0 ? size : 4, kMemNewDeleteId, 16, "Overloaded New", 0);
}

void* operator new[](size_t size)
{
    return NewWithLabel(size != 0 ? size : 4, kMemNewDeleteId, 16, "Overloaded New[]", 0);
}

// The nothrow forms pass the null option, so a failure reaches the caller as null.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size != 0 ? size : 4, 16, kMemNewDeleteId, kAllocateOptionReturnNullIfOutOfMemory,
                           "Overloaded New", 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size != 0 ? size : 4, 16, kMemNewDeleteId, kAllocateOptionReturnNullIfOutOfMemory,
                           "Overloaded New[]", 0);
}

// The requested alignment still goes through RoundAlignment: 64 stays 64, and 8 becomes 16.
void* operator new(size_t size, std::align_val_t align)
{
    return NewWithLabel(size != 0 ? size : 4, kMemNewDeleteId, static_cast<size_t>(align), "Overloaded New", 0);
}

void* operator new[](size_t size, std::align_val_t align)
{
    return NewWithLabel(size != 0 ? size : 4, kMemNewDeleteId, static_cast<size_t>(align), "Overloaded New[]", 0);
}

void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size != 0 ? size : 4, static_cast<size_t>(align), kMemNewDeleteId,
                           kAllocateOptionReturnNullIfOutOfMemory, "Overloaded New", 0);
}

void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return MallocWithLabel(size != 0 ? size : 4, static_cast<size_t>(align), kMemNewDeleteId,
                           kAllocateOptionReturnNullIfOutOfMemory, "Overloaded New[]", 0);
}

// The label is only the first guess at the owner. A block made by new before start-up came from
// the fallback allocator, so TryDeallocate on the new/delete allocator refuses it and
// DeallocateUnknown finds the fallback.
void operator delete(void* ptr) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

// A nothrow new expression calls this form when the object's constructor throws.
void operator delete(void* ptr, const std::nothrow_t&) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr, const std::nothrow_t&) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

// The size is not needed, as the owner is found from the pointer alone.
void operator delete(void* ptr, size_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr, size_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

// Aligned and plain blocks carry the same label, so the alignment plays no part in freeing.
void operator delete(void* ptr, std::align_val_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr, std::align_val_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete(void* ptr, size_t, std::align_val_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr, size_t, std::align_val_t) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}

void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeWithLabel(ptr, kMemNewDeleteId);
}
