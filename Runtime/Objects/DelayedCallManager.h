#pragma once

// Runs functions later: after a delay in game time, repeatedly at a rate, not
// before the next frame, and only in chosen runs of the frame. Each call
// belongs to an object and is dropped with its clean-up when that object no
// longer exists.

#include <set>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

typedef void DelayedCallFunction(Object* object, void* userData);
typedef void CleanupUserDataFunction(void* userData);
// Answers true for the calls a cancel should remove.
typedef bool ShouldCancelCallFunction(void* callUserData, void* matchData);

// One queued call.
struct DelayedCall
{
    // Due time on the time manager's active clock.
    float time;
    // First frame in which the call may run; -1 for any frame.
    int frame;
    float repeatRate;
    bool repeat;
    void* userData;
    DelayedCallFunction* call;
    CleanupUserDataFunction* cleanup;
    int objectInstanceID;
    uint32_t mode;
    // The manager's run counter when the call was queued.
    int sequence;

    bool operator<(const DelayedCall& other) const { return time < other.time; }
};

// Delayed calls are timed by the time manager, which lives above the object
// model: its class installs this reader of its current time and frame count
// when it is initialised. Without one the time and the frame are 0.
struct DelayedCallClock
{
    double (*curTime)();
    int (*frameCount)();
};
void SetDelayedCallClock(const DelayedCallClock* clock);

// Node storage of every manager's queue: one fixed-block pool shared by all
// instances, created on first use.
void* AllocateDelayedCallNode(size_t size);
void FreeDelayedCallNode(void* node);

template <class T> class DelayedCallNodeAllocator
{
public:
    typedef T value_type;

    DelayedCallNodeAllocator() = default;
    template <class U> DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(AllocateDelayedCallNode(count * sizeof(T))); }
    void deallocate(T* node, size_t) { FreeDelayedCallNode(node); }

    template <class U> bool operator==(const DelayedCallNodeAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const DelayedCallNodeAllocator<U>&) const { return false; }
};

class DelayedCallManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)

public:
    // The runs of the queue a call may take part in.
    enum
    {
        kRunFixedFrameRate = 1,
        kRunDynamicFrameRate = 2,
        kRunStartupFrame = 4,
        // Not a run: the call may not run before the frame after the one in
        // which it was queued or repeated.
        kWaitForNextFrame = 8,
        kAfterLoadingCompleted = 16,
        kEndOfFrame = 32
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);

    // Runs the due calls whose mode shares a bit with modeMask.
    virtual void Update(int modeMask);

    // A delay of 0 makes the call due at once; a repeat rate of 0 runs it
    // once.
    void AddDelayedCall(DelayedCallFunction* call, PPtr<Object> object, float delay, void* userData = nullptr,
                        float repeatRate = 0.0f, CleanupUserDataFunction* cleanup = nullptr,
                        int mode = kRunDynamicFrameRate | kRunFixedFrameRate);
    // Removes the object's calls of exactly this function; with a match
    // function only those it answers true for. Removed calls are cleaned up.
    void CancelDelayedCalls(PPtr<Object> object, DelayedCallFunction* call,
                            ShouldCancelCallFunction* match = nullptr, void* matchData = nullptr);
    void CancelDelayedCallsOfEither(PPtr<Object> object, DelayedCallFunction* callA,
                                    DelayedCallFunction* callB);
    // Cleans up every queued call in time order and empties the queue.
    void ClearAll();

    // Read access for callers that inspect what is queued.
    typedef std::multiset<DelayedCall, std::less<DelayedCall>, DelayedCallNodeAllocator<DelayedCall>>
        Container;
    const Container& GetCalls() const { return m_CallObjects; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~DelayedCallManager() override;

private:
    // Moves a running Update past the call before removing it.
    void RemoveCall(Container::iterator it);
    template <class Matches> void RemoveMatchingCalls(Matches matches);

    Container m_CallObjects;
    Container::iterator m_NextIterator;
    int m_CallSequence;
};

inline DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetManagerByIndex(kDelayedCallManagerSlot));
}
