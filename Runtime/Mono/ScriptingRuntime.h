#pragma once

// The one embedded managed runtime of the process: started once before the
// engine, shut down once after it, never restarted. Threads other than the
// main thread enter managed code only after attaching; the attachment table
// has four slots and counts nested attaches.
//
// Start-up, as the host drives it:
//     if (!InitializeMono(dataFolder)) -> "mono initialization failed", exit 1
//     ... PlayerInitEngineNoGraphics / graphics / first level ...
//     PlayerCleanup shuts the runtime down last (IScripting::CleanupMono).

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// Starts the runtime on the data folder's "Managed" folder (its only path
// and its configuration folder) and installs the scripting host as the
// engine's IScripting. False when the runtime could not start.
bool InitializeMono(const std::string& dataFolder);

// Logs "Mono path[i] = '...'" per path and the configuration line, puts the
// paths on the runtime's assembly search path (the class libraries come from
// the system's folders), creates the root domain "Ardyn Root Domain" and
// registers the internal calls. False when the root domain cannot be made.
bool StartScriptingRuntime(const std::vector<std::string>& paths, const std::string& configDirectory);
// Writes the environment variables the runtime reads at its start (the
// collector's marker count, how threads are suspended); once, and also done
// by StartScriptingRuntime. Writing the environment is not safe while another
// thread reads it, so a host that starts threads before the runtime (the
// graphics driver's loading) calls this first.
void PrepareScriptingRuntimeEnvironment();
// Tears the runtime down; nothing managed may run afterwards.
void ShutdownScriptingRuntime();
bool IsScriptingRuntimeStarted();
bool IsScriptingRuntimeShutDown();

// The directories given to the start, for telling platform assemblies from
// script assemblies. Empty before the start and after shutdown.
const std::vector<std::string>& GetScriptingRuntimePaths();

// The engine's internal-call registration, run at start before every
// module's own (ModuleInitList). Install before StartScriptingRuntime.
typedef void (*InternalCallRegistrationFunction)();
void SetEngineInternalCallRegistration(InternalCallRegistrationFunction registration);

// Parameterless instance methods are called through their compiled entry
// when set (the default).
void SetScriptingDirectCallsEnabled(bool enabled);
bool AreScriptingDirectCallsEnabled();

// The attachment table. Attach answers the caller's thread ID, or 0 when all
// four slots belong to other threads (nothing is attached then). Detach
// answers whether the caller had a slot; the runtime detach happens when the
// count returns to 0.
enum
{
    kMaxAttachedScriptingThreads = 4
};
unsigned long AttachCurrentThreadToScripting(MonoDomain* domain);
bool DetachCurrentThreadFromScripting();
// How many slots are held (for diagnostics and tests).
int GetAttachedScriptingThreadCount();

// Whether the calling thread may call into the runtime. When it may not,
// logs "Thread is not attached to scripting runtime" and answers false.
bool CheckCurrentThreadAttachedToScripting();
// The same test without the message.
bool IsCurrentThreadAttachedToScripting();

// Attaches a foreign thread for the scope's life; on the main thread it does
// nothing.
class ScriptingThreadAttachScope
{
public:
    explicit ScriptingThreadAttachScope(MonoDomain* domain);
    ~ScriptingThreadAttachScope();
    ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
    ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

    // Whether this scope attached the thread (false on the main thread and
    // when the table was full).
    bool Attached() const { return m_ThreadID != 0; }

private:
    unsigned long m_ThreadID;
};

// The runtime's root domain, or null before the start.
MonoDomain* GetScriptingRootDomain();

// A full collection of the managed heap.
void CollectManagedGarbage();
