#include "Runtime/Mono/ScriptingRuntime.h"

bool InitializeMono()
{
    return true;
}

void CleanupMono() {}

void CollectManagedGarbage() {}

void InvokeSendMouseEvents(int guiUsedEvent, int mode) {}
