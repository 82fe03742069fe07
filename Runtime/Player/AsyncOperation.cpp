/*
 * Counts references to an operation and holds one completion callback with its user data. The
 * callback is either invoked or cancelled; both paths run the cleanup and then clear the callback,
 * so a later call of either does nothing.
 */
#include "Runtime/Player/AsyncOperation.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/PPtr.h"

AsyncOperation::AsyncOperation()
    : m_ReferenceCount(1), m_CompletionCallback(nullptr), m_CompletionCleanup(nullptr), m_UserData(nullptr),
      m_WaitingInstanceID(0)
{
}

void AsyncOperation::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means the last reference has gone.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        ARDYN_DELETE(this, kMemDefault);
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* waitingObject, void* userData,
                                           CompletionCleanup cleanup)
{
    m_CompletionCallback = callback;
    // An ID rather than a pointer: if the object is destroyed in the meantime, the lookup gives
    // null and only the cleanup runs.
    m_WaitingInstanceID = waitingObject != nullptr ? waitingObject->GetInstanceID() : 0;
    m_UserData = userData;
    m_CompletionCleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    if (Object* waiting = DereferencePPtr(m_WaitingInstanceID))
        m_CompletionCallback(waiting, m_UserData);
    if (m_CompletionCleanup != nullptr)
        m_CompletionCleanup(m_UserData);
    m_CompletionCallback = nullptr;
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    if (m_CompletionCleanup != nullptr)
        m_CompletionCleanup(m_UserData);
    m_CompletionCallback = nullptr;
}
