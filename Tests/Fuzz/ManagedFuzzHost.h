#pragma once

// What the fuzzers over the managed runtime share: the engine started as the
// player starts it, the runtime on a data folder, and the scripting manager
// with the folder's assemblies loaded from its "Managed" folder.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <mono/jit/jit.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/PersistentManager.h"

// Leaks the managed fuzzers do not count, memory whose owner the leak checker
// cannot see: the runtime's own blocks, taken through its allocation
// wrappers and kept until the process ends, and the native halves of
// managed objects (styles, curves, gradients, events, generators), which
// their finalizers free and which only the collected heap, not scanned by
// the checker, points at.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:monoeg_\n"
           "leak:GUIStyle_Init\nleak:GUIStyle::operator=\nleak:GUIStyleState_Init\nleak:RectOffset_Init\n"
           "leak:AnimationCurve_Init\nleak:Gradient_Init\nleak:Event_Init\nleak:TextGenerator_Init\n";
}

// Exits the process when the runtime does not start; the caller checks the
// manager's load result and finds its classes.
inline MonoManager* StartManagedFuzzHost(const char* dataFolder, const std::vector<std::string>& assemblyNames)
{
    Thread::SetMainThreadID();
    // The engine assembly's internal calls, as the player registers them.
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    RegisterScriptingClasses();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    // A crash or an assertion in the runtime goes on to the fuzzer's own
    // handlers, which write the input that caused it; the runtime's crash
    // report skips its debugger.
    mono_set_signal_chaining(true);
    mono_set_crash_chaining(true);
    setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
    if (!InitializeMono(dataFolder))
    {
        std::fprintf(stderr, "the managed runtime did not start\n");
        std::exit(1);
    }
    // The runtime needs its own segmentation handler (null references and
    // stack overflows of scripts), but not its abort handler: without it the
    // fuzzer installs its own, so an assertion of the runtime saves its input.
    std::signal(SIGABRT, SIG_DFL);
    // The scripting manager takes its slot of the manager table itself.
    MonoManager* manager = static_cast<MonoManager*>(
        Object::CreateObjectByClassID(ClassID::MonoManager, 0, kMemBaseObject, kCreateObjectDefault));
    manager->AssignNewInstanceID();
    manager->SetAssemblyNames(assemblyNames);
    // The scripting manager reads the assemblies from "Managed" below the
    // current directory.
    SetCurrentDirectory(dataFolder);
    manager->OnLoaded(kOnLoadedDefault);
    return manager;
}
