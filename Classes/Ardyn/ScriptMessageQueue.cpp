#include "Classes/Ardyn/ScriptMessageQueue.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/Transform.h"

#include <mutex>

void ScriptMessageQueue::Post(const char* objectName, const char* methodName, const char* text)
{
    ScriptMessage message;
    message.objectName = objectName != nullptr ? objectName : "";
    message.methodName = methodName != nullptr ? methodName : "";
    message.argument = ScriptMessageArgument::Text(text);
    Add({message});
}

void ScriptMessageQueue::Add(const std::vector<ScriptMessage>& messages)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.insert(m_Messages.end(), messages.begin(), messages.end());
}

size_t ScriptMessageQueue::GetQueuedCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

void SendMessage(ScriptMessageQueue& queue)
{
    // Held for the whole delivery; the mutex is recursive, so scripts may post
    // from inside it, and the count is read again after every message.
    Mutex::AutoLock lock(queue.m_Mutex);
    for (size_t i = 0; i < queue.m_Messages.size(); ++i)
    {
        // A copy: a script that posts may grow the list under the message.
        const ScriptMessage message = queue.m_Messages[i];
        Transform* transform = FindActiveTransformByPath(message.objectName.c_str());
        if (transform == nullptr)
        {
            PrintToConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
            continue;
        }
        Ardyn::GameObject* gameObject = transform->GetGameObject();
        if (gameObject == nullptr ||
            !GetIScripting().SendScriptMessage(*gameObject, message.methodName.c_str(), message.argument))
        {
            PrintToConsole("SendMessage: object %s does not have receiver for function %s!\n",
                           message.objectName.c_str(), message.methodName.c_str());
        }
    }
    queue.m_Messages.clear();
}

ScriptMessageQueue& GetScriptMessageQueue()
{
    // Made once, whichever thread posts first; never destroyed.
    static ScriptMessageQueue* queue = ARDYN_NEW(ScriptMessageQueue, kMemDefaultId)();
    return *queue;
}
