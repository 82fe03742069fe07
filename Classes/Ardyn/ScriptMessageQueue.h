#pragma once

// Messages from native code (platform callbacks, plug-ins, any thread) to a
// named method of the script behaviours of a named game object, delivered on
// the main thread once per frame, in posting order.

#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/ScriptMessageArgument.h"

#include <string>
#include <vector>

struct ScriptMessage
{
    std::string objectName;
    std::string methodName;
    ScriptMessageArgument argument;
};

class ScriptMessageQueue
{
public:
    // Any thread; the strings are copied.
    void Post(const char* objectName, const char* methodName, const char* text);
    void Add(const std::vector<ScriptMessage>& messages);

    // The frame's delivery step (main thread): every queued message, those
    // that scripts post meanwhile included, then the queue is empty.
    friend void SendMessage(ScriptMessageQueue& queue);

    size_t GetQueuedCount();

private:
    Mutex m_Mutex;
    std::vector<ScriptMessage> m_Messages;
};

ScriptMessageQueue& GetScriptMessageQueue();
void SendMessage(ScriptMessageQueue& queue);
