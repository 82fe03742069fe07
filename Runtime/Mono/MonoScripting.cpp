#include "Runtime/Mono/MonoScripting.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"

MonoClass* MonoScripting::GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

void MonoScripting::InvokeSendMouseEvents(int guiUsedEvent, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || !IsScriptingRuntimeStarted())
        return;
    ScriptingMethod* send = manager->GetCommonClasses().GetMethod(kCommonDoSendMouseEvents);
    if (send == nullptr)
        return;
    ScriptingInvocation invocation(send);
    invocation.Arguments().AddInt(guiUsedEvent);
    invocation.Arguments().AddInt(mode);
    invocation.InvokeChecked();
}

void MonoScripting::CollectManagedGarbage()
{
    ::CollectManagedGarbage();
}

void MonoScripting::CleanupMono()
{
    ShutdownScriptingRuntime();
}

bool MonoScripting::ScriptAssembliesFailedToLoad()
{
    MonoManager* manager = GetMonoManagerPtr();
    return IsScriptingRuntimeStarted() && manager != nullptr &&
           manager->GetLoadResult() != MonoManager::kReloadSucceeded;
}

MonoScripting& GetMonoScripting()
{
    static MonoScripting scripting;
    return scripting;
}
