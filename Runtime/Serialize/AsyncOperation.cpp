#include "Runtime/Serialize/AsyncOperation.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/Object.h"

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
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        ARDYN_DELETE(this, kMemDefault);
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* waitingObject, void* userData,
                                           CompletionCleanup cleanup)
{
    m_CompletionCallback = callback;
    m_WaitingInstanceID = waitingObject != nullptr ? waitingObject->GetInstanceID() : 0;
    m_UserData = userData;
    m_CompletionCleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    // Taken out before anything runs: the callback never runs twice, and a
    // callback that attaches a new waiter or drops the last reference does
    // not change what runs here.
    const CompletionCallback callback = m_CompletionCallback;
    const CompletionCleanup cleanup = m_CompletionCleanup;
    void* const userData = m_UserData;
    const int waitingInstanceID = m_WaitingInstanceID;
    m_CompletionCallback = nullptr;
    // Only a live waiter: a destroyed one must not be read back from its file.
    Object* waiting = waitingInstanceID != 0 ? FindObjectForInstanceID(waitingInstanceID) : nullptr;
    if (waiting != nullptr)
        callback(waiting, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_CompletionCallback == nullptr)
        return;
    const CompletionCleanup cleanup = m_CompletionCleanup;
    m_CompletionCallback = nullptr;
    if (cleanup != nullptr)
        cleanup(m_UserData);
}
