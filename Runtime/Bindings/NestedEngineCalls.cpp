/*
 * Counts the guards that hold a level on each thread and refuses a new one once kMaxDepth levels
 * are taken.
 */
#include "Runtime/Bindings/NestedEngineCalls.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/Object.h"

namespace
{
thread_local int tDepth = 0;
} // namespace

// The depth is tested before it grows: at 63 the guard is accepted and makes it 64, at 64 the next
// is refused.
NestedEngineCall::NestedEngineCall(const char* what, const Object* object) : m_Refused(tDepth >= kMaxDepth)
{
    if (!m_Refused)
    {
        ++tDepth;
        return;
    }
    LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                     "%s on '%s' is refused: calls from scripts into the engine nest %d deep (a script that calls "
                     "back into itself without end?)",
                     what, object != nullptr ? object->GetName() : "", kMaxDepth);
}

NestedEngineCall::~NestedEngineCall()
{
    // A refused guard never raised the count, so it must not lower it.
    if (!m_Refused)
        --tDepth;
}

int NestedEngineCall::GetDepth()
{
    return tDepth;
}
