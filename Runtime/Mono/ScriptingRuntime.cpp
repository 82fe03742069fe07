#include "Runtime/Mono/ScriptingRuntime.h"

bool InitializeMono()
{
    return true;
}
