#pragma once

#include <atomic>
#include <cstdint>

class Object;

// The base of every request that completes later than the call that started
// it. Shared by the engine code that drives it, the script wrapper and any
// waiting coroutine, so it is reference counted; it carries one completion
// callback through which the waiter is resumed.
class AsyncOperation
{
public:
    typedef void (*CompletionCallback)(Object* waitingObject, void* userData);
    typedef void (*CompletionCleanup)(void* userData);

    AsyncOperation();

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) {}
    // Whether the owner may run the operation's final step now.
    virtual bool GetAllowCompletion() { return true; }
    virtual void SetAllowCompletion(bool allow) {}

    // Atomic with full barriers: the loading thread and the main thread may
    // both hold references. The call that brings the count to 0 destroys.
    void Retain();
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(); }

    // The waiting object is kept as its instance ID (0 for none); all four
    // null detaches a waiter. Main thread only, like the two calls below.
    void SetCompletionCallback(CompletionCallback callback, Object* waitingObject, void* userData,
                               CompletionCleanup cleanup);
    // Calls the callback when the waiting object still exists, then the
    // clean-up; the callback never runs twice.
    void InvokeCompletionCallback();
    // Calls only the clean-up and drops the callback.
    void CancelCompletionCallback();
    // Whether some waiter is attached.
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }

    // Operations are made with ARDYN_NEW under label Default and end through
    // Release only.
    virtual ~AsyncOperation() {}

private:
    std::atomic<int32_t> m_ReferenceCount;
    CompletionCallback m_CompletionCallback;
    CompletionCleanup m_CompletionCleanup;
    void* m_UserData;
    int m_WaitingInstanceID;
};
