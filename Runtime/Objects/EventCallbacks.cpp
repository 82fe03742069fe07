/*
 * Keeps a linked list of callbacks per object, with the nodes of all lists taken from one shared
 * pool. The pool is created and destroyed by the registered init and cleanup functions, so
 * callbacks can be added and removed only between the two.
 */
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Objects/Object.h"

// Objects' event-callback lists. Lists change on the main thread only, so the
// pool has no lock.
namespace
{
MemoryPool* gEventManager = nullptr;

void CreateEventManager()
{
    gEventManager = ARDYN_NEW(MemoryPool, kMemPoolAlloc)("EventManager", int(sizeof(Object::EventCallbackNode)),
                                                        4096, kMemPoolAlloc);
}

void DestroyEventManager()
{
    ARDYN_DELETE(gEventManager, kMemPoolAlloc);
    gEventManager = nullptr;
}

RegisterInitAndCleanup gRegisterEventManager(CreateEventManager, DestroyEventManager);
} // namespace

void Object::AddEventCallback(ObjectEventCallback* callback, void* userData)
{
    EventCallbackNode* node = static_cast<EventCallbackNode*>(gEventManager->AllocateBlock());
    if (node == nullptr)
        return;
    node->userData = userData;
    node->callback = callback;
    // The new node goes in front, so the callback added last runs first, and one added during an
    // invocation waits for the next. Pairs are not compared: one added twice is called twice.
    node->next = m_EventCallbacks;
    m_EventCallbacks = node;
}

void Object::RemoveEventCallback(ObjectEventCallback* callback, void* userData)
{
    // Walks the links rather than the nodes, so unlinking the head needs no case of its own. One
    // match is removed per call.
    for (EventCallbackNode** link = &m_EventCallbacks; *link != nullptr; link = &(*link)->next)
    {
        EventCallbackNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            gEventManager->Deallocate(node);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback* callback, void* userData) const
{
    for (const EventCallbackNode* node = m_EventCallbacks; node != nullptr; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEventCallbacks(int eventCode)
{
    EventCallbackNode* node = m_EventCallbacks;
    while (node != nullptr)
    {
        // Read first: the callback may remove its own node.
        EventCallbackNode* next = node->next;
        node->callback(node->userData, this, eventCode);
        node = next;
    }
}

// Takes a bare list, so it needs no object; the caller must drop its own pointer to it.
void FreeEventCallbacks(Object::EventCallbackNode* list)
{
    while (list != nullptr)
    {
        Object::EventCallbackNode* next = list->next;
        gEventManager->Deallocate(list);
        list = next;
    }
}
