/*
 * Queues function calls on objects by due time and runs the due ones from Update. The queue is
 * ordered by time, so a run walks from the front and stops at the first later entry. Callbacks may
 * queue or cancel calls during the walk; m_NextIterator and the sequence stamp keep it valid and
 * keep new calls out of the current run. Time and frame come from an installed clock, queue nodes
 * from one shared pool.
 */
#include "Runtime/Objects/DelayedCallManager.h"

#include <cstdlib>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
const int kNodeBubbleSize = 0x8000;

const DelayedCallClock* gClock = nullptr;

double CurTime()
{
    return gClock != nullptr ? gClock->curTime() : 0.0;
}

int FrameCount()
{
    return gClock != nullptr ? gClock->frameCount() : 0;
}

// Every node of every queue has the same size, so the first request fixes
// the pool's block size. The pool is freed with the registered pools at
// shutdown.
MemoryPool& GetDelayedCallNodePool(size_t nodeSize)
{
    // Created once, so nodeSize counts in the first call alone. FreeDelayedCallNode can pass 0
    // because a node to free means the pool already exists.
    static MemoryPool* pool = [nodeSize]
    {
        MemoryPool* created = ARDYN_NEW(MemoryPool, kMemPoolAlloc)("mempoolalloc", int(nodeSize),
                                                                   kNodeBubbleSize, kMemPoolAlloc);
        RegisterMemoryPool(created);
        return created;
    }();
    return *pool;
}

// Clean-up is skipped for null user data, even when a function was given.
bool HasCleanup(const DelayedCall& call)
{
    return call.cleanup != nullptr && call.userData != nullptr;
}
} // namespace

void SetDelayedCallClock(const DelayedCallClock* clock)
{
    // The pointer is kept, not a copy, so the clock must outlive its use here. Null brings back
    // time 0 and frame 0.
    gClock = clock;
}

void* AllocateDelayedCallNode(size_t size)
{
    void* node = GetDelayedCallNodePool(size).Allocate(size);
    if (node == nullptr)
    {
        // The pool has logged why; an infallible allocation ends here.
        ErrorString("Delayed call node could not be allocated");
        abort();
    }
    return node;
}

void FreeDelayedCallNode(void* node)
{
    GetDelayedCallNodePool(0).Deallocate(node);
}

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CallSequence(0)
{
    m_NextIterator = m_CallObjects.end();
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::AddDelayedCall(DelayedCallFunction* call, PPtr<Object> object, float delay,
                                        void* userData, float repeatRate, CleanupUserDataFunction* cleanup,
                                        int mode)
{
    DelayedCall delayed;
    // A delay of exactly 0 is due at once, even in a run at the same time.
    const double wait = delay == 0.0f ? -1.0 : double(delay);
    // At time 10 a delay of 0 stores 9 and a delay of 0.5 stores 10.5.
    delayed.time = float(wait + CurTime());
    // Queued in frame 41 with the flag, a call is held until frame 42; -1 passes the frame test at
    // once.
    delayed.frame = (mode & kWaitForNextFrame) != 0 ? FrameCount() + 1 : -1;
    delayed.repeatRate = repeatRate;
    delayed.repeat = repeatRate != 0.0f;
    delayed.userData = userData;
    delayed.call = call;
    delayed.cleanup = cleanup;
    delayed.objectInstanceID = object.GetInstanceID();
    delayed.mode = uint32_t(mode);
    // A call queued by a callback in run 7 carries 7 and is skipped by that run; run 8 takes it.
    // One queued between runs is eligible in the next, since Update increments first.
    delayed.sequence = m_CallSequence;
    m_CallObjects.insert(delayed);
}

void DelayedCallManager::RemoveCall(Container::iterator it)
{
    // A callback may cancel the very entry Update would visit next, so the saved iterator steps
    // past it before the erase invalidates it.
    if (it == m_NextIterator)
        ++m_NextIterator;
    m_CallObjects.erase(it);
}

template <class Matches> void DelayedCallManager::RemoveMatchingCalls(Matches matches)
{
    // Clean-ups run after the queue has been changed, so one that queues or
    // cancels calls does not disturb the walk.
    dynamic_array<DelayedCall> removed(kMemTempAllocId);
    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end())
    {
        Container::iterator current = it++;
        if (!matches(*current))
            continue;
        // Copied, because the erase destroys the queued entry.
        if (HasCleanup(*current))
            removed.push_back(*current);
        RemoveCall(current);
    }
    for (const DelayedCall& call : removed)
        call.cleanup(call.userData);
}

void DelayedCallManager::CancelDelayedCalls(PPtr<Object> object, DelayedCallFunction* call,
                                            ShouldCancelCallFunction* match, void* matchData)
{
    const int instanceID = object.GetInstanceID();
    RemoveMatchingCalls(
        [&](const DelayedCall& queued)
        {
            return queued.objectInstanceID == instanceID && queued.call == call &&
                   (match == nullptr || match(queued.userData, matchData));
        });
}

void DelayedCallManager::CancelDelayedCallsOfEither(PPtr<Object> object, DelayedCallFunction* callA,
                                                    DelayedCallFunction* callB)
{
    const int instanceID = object.GetInstanceID();
    RemoveMatchingCalls(
        [&](const DelayedCall& queued)
        { return queued.objectInstanceID == instanceID && (queued.call == callA || queued.call == callB); });
}

void DelayedCallManager::ClearAll()
{
    // The queue is taken over first, so clean-ups that touch the manager see
    // it empty.
    Container calls;
    calls.swap(m_CallObjects);
    // Also ends a run in progress: Update continues from this iterator and finds the end.
    m_NextIterator = m_CallObjects.end();
    for (const DelayedCall& call : calls)
    {
        if (HasCleanup(call))
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::Update(int modeMask)
{
    // Narrowed to float like the stored times, so both sides of the comparison are rounded alike.
    const float now = float(CurTime());
    const int frame = FrameCount();
    ++m_CallSequence;

    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && it->time <= now)
    {
        m_NextIterator = it;
        ++m_NextIterator;

        const DelayedCall& call = *it;
        const bool runsNow =
            (call.mode & uint32_t(modeMask)) != 0 && call.sequence != m_CallSequence && call.frame <= frame;
        if (!runsNow)
        {
            it = m_NextIterator;
            continue;
        }

        Object* object = FindObjectForInstanceID(call.objectInstanceID);
        // The callback and clean-up need these values after RemoveCall has destroyed the entry
        // that call refers to.
        const DelayedCall current = call;
        if (object == nullptr)
        {
            // The target no longer exists, so the call is dropped and just its user data is
            // cleaned up.
            RemoveCall(it);
            if (HasCleanup(current))
                current.cleanup(current.userData);
        }
        else if (current.repeat)
        {
            DelayedCall repeated = current;
            // Counted from the due time, not from now, so a late run does not shift the schedule:
            // due at 10 with rate 0.5 and run at 10.2, the next is 10.5.
            repeated.time = current.time + current.repeatRate;
            if ((current.mode & kWaitForNextFrame) != 0)
                repeated.frame = frame + 1;
            // A rate too small to move the float time would put the copy at
            // the same place again and again; it waits for the next run.
            if (repeated.time == current.time)
                repeated.sequence = m_CallSequence;
            // Queued before the callback runs, so the callback can cancel its own repetition. No
            // clean-up follows here, as the copy still carries the user data.
            m_CallObjects.insert(repeated);
            RemoveCall(it);
            current.call(object, current.userData);
        }
        else
        {
            // Removed first, so a cancel from inside the callback cannot find this call and clean
            // up its user data a second time.
            RemoveCall(it);
            current.call(object, current.userData);
            if (HasCleanup(current))
                current.cleanup(current.userData);
        }
        it = m_NextIterator;
    }
    // Outside a run the iterator rests at the end, which no removed entry can equal.
    m_NextIterator = m_CallObjects.end();
}

template <class TransferFunction> void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    // Queued calls are not serialized; just the base class data is.
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(DelayedCallManager)
