#pragma once

// Scripts re-enter the engine through calls that run script code again
// (a message, a coroutine's first step, the Awake of an instantiated copy,
// OnDestroy): a script that calls back into itself without end would run the
// thread out of stack inside the engine. Each such call holds a guard; past
// the depth limit the call is refused with one logged error and returns as
// if it had done nothing.

class Object;

class NestedEngineCall
{
public:
    // Deep enough for any chain of calls a game makes on purpose.
    static constexpr int kMaxDepth = 64;

    // what names the call ("SendMessage 'Hit'"), object the one it is on.
    NestedEngineCall(const char* what, const Object* object);
    ~NestedEngineCall();
    NestedEngineCall(const NestedEngineCall&) = delete;
    NestedEngineCall& operator=(const NestedEngineCall&) = delete;

    bool IsRefused() const { return m_Refused; }
    // The depth of the calls in progress on this thread.
    static int GetDepth();

private:
    bool m_Refused;
};
