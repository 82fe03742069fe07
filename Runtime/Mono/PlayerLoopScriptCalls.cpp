// The scripting host's calls made by the player loop.
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"

void InvokeSendMouseEvents(int guiUsedEvent, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // Without a manager or a started runtime the call quietly does nothing, and so it does when
    // the method was not found.
    if (manager == nullptr || !IsScriptingRuntimeStarted())
        return;
    ScriptingMethod* send = manager->GetCommonClasses().GetMethod(kCommonDoSendMouseEvents);
    if (send == nullptr)
        return;
    ScriptingInvocation invocation(send);
    // Arguments go by position, so guiUsedEvent must be added before mode.
    invocation.Arguments().AddInt(guiUsedEvent);
    invocation.Arguments().AddInt(mode);
    invocation.InvokeChecked();
}
