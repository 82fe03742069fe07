#include "Runtime/Mono/ScriptingRuntime.h"

#include <cstdlib>
#include <string>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/MonoScripting.h"
#include "Runtime/Mono/VerifiedMethodCache.h"
#include "Runtime/Objects/ClassRegistry.h"

// Exported by the runtime without a public declaration.
extern "C" uint32_t mono_parse_default_optimizations(const char* text);
extern "C" void mono_set_defaults(int verbosity, uint32_t optimizations);
// Not exported: defined in the runtime's static archive, which the player
// links, and missing from its shared library, which test programs link.
extern "C" __attribute__((weak)) void mono_verifier_set_mode(int mode);
// The collector's thread start and join, exported by the runtime in both
// builds; engine threads that run managed code start and end through them
// (see ScriptThreadFunctions).
extern "C" int GC_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*),
                                 void* argument);
extern "C" int GC_pthread_join(pthread_t thread, void** result);
// The collector's thread records, exported by the runtime in both builds:
// the lock its record table is guarded by, the newest record under an ID,
// the removal of that record, and the record the collector set up on the
// calling thread (null on a thread it never set up).
extern "C" void* GC_call_with_alloc_lock(void* (*function)(void*), void* argument);
extern "C" void* GC_lookup_thread(pthread_t thread);
extern "C" void GC_delete_thread(pthread_t thread);
extern "C" __thread void* GC_thread_tls;

namespace
{
// The only runtime version this runtime has.
const char* const kRuntimeVersion = "v4.0.30319";
const char* const kRootDomainName = "Ardyn Root Domain";

struct AttachedThread
{
    Thread::ThreadID threadID;
    MonoThread* thread;
    int count;
};

struct RuntimeState
{
    std::vector<std::string> paths;
    MonoDomain* rootDomain = nullptr;
    bool started = false;
    bool shutDown = false;
    bool directCalls = true;
    InternalCallRegistrationFunction engineInternalCalls = nullptr;
};

RuntimeState& GetState()
{
    static RuntimeState* state = new RuntimeState();
    return *state;
}

// Zero at load; guarded by the table mutex.
AttachedThread gAttachedThreads[kMaxAttachedScriptingThreads];

Mutex& GetAttachTableMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

bool IsMainThread()
{
    return Thread::EqualsCurrentThreadID(Thread::GetMainThreadID());
}

// The runtime joins the threads it started past its collector, so the
// collector keeps the record of each of them that ended, under its thread
// ID. A thread the system later gives that ID, and that the collector did
// not start (a sound kit's, a library's), is taken for the dead one when it
// attaches: the collector skips its per-thread set-up, and its first managed
// allocation crashes. A record under this thread's ID that comes before the
// one the collector set up on this thread (or any, where it set up none) is
// a dead thread's: it goes, as the collector's own join would have removed
// it.
void* ForgetEndedThreadsUnderThisID(void*)
{
    const pthread_t self = pthread_self();
    for (void* record = GC_lookup_thread(self); record != nullptr && record != GC_thread_tls;
         record = GC_lookup_thread(self))
        GC_delete_thread(self);
    return nullptr;
}
} // namespace

bool InitializeMono(const std::string& dataFolder)
{
    const std::string managedFolder = JoinPath(dataFolder, "Managed");
    if (!StartScriptingRuntime({managedFolder}, managedFolder))
        return false;
    SetIScripting(&GetMonoScripting());
    return true;
}

void PrepareScriptingRuntimeEnvironment()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The thread that collects marks alone. With helper threads it marks
    // from a 64 KB table on its own stack, and a collection that starts while
    // the runtime handles a script's stack overflow (the overflow's stack
    // trace is a large allocation) runs a few KB above the guard pages: the
    // table reaches past them and the runtime ends the process ("Stack
    // overflow: IP ..."), at the second or third overflow of a run. Marking
    // alone uses the collector's heap, and a game's small heap marks fast
    // enough on one thread. A value the environment already gives is kept.
    // Set before the first call into the runtime, which may start the
    // collector.
    setenv("GC_MARKERS", "1", 0);
    // The engine calls the runtime from native frames that the runtime's
    // cooperative thread states do not track (a collection requested from
    // native code would abort): threads are suspended with signals.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    // On a crash in native code the runtime's full report walks every
    // thread; on one it does not know (a GL driver's, a sound library's)
    // the walk fails the runtime's own assertion, which within the report
    // ends the process through exit with status 0, a crash told as a clean
    // end, after it wrote crash files into the working folder (and where
    // gdb is installed it would start it against the process). The report
    // stops after the native stack trace instead, and the crash ends the
    // process as an abort. Other options the environment gives are kept.
    const char* debugOptions = std::getenv("MONO_DEBUG");
    std::string options = debugOptions != nullptr ? debugOptions : "";
    if (("," + options + ",").find(",no-gdb-backtrace,") == std::string::npos)
        setenv("MONO_DEBUG", (options.empty() ? options : options + ",").append("no-gdb-backtrace").c_str(), 1);
}

bool StartScriptingRuntime(const std::vector<std::string>& paths, const std::string& configDirectory)
{
    RuntimeState& state = GetState();
    state.paths.clear();

    std::string searchPath;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        PrintToConsole("Mono path[%d] = '%s'\n", int(i), paths[i].c_str());
        if (i != 0)
            searchPath += ':';
        searchPath += paths[i];
    }
    PrintToConsole("Mono config path = '%s'\n", configDirectory.c_str());

    PrepareScriptingRuntimeEnvironment();
    // The class libraries and the runtime's configuration stay in the
    // system's folders; the given folders only add script assemblies.
    mono_set_dirs(nullptr, nullptr);
    mono_set_assemblies_path(searchPath.c_str());
    state.paths = paths;
    mono_config_parse(nullptr);
    // Without inlining every script method keeps its own frame, so an
    // exception's trace names the method and line that threw.
    mono_set_defaults(0, mono_parse_default_optimizations("-inline"));
    // Managed stack traces carry file names and lines.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    // The JIT trusts the code it compiles: a damaged method body whose
    // instructions do not fit together fails one of its assertions or runs
    // as machine code that crashes. The script assemblies' methods are
    // checked before they are compiled instead (the class libraries are
    // trusted), and a method that fails the check throws
    // InvalidProgramException or VerificationException to its caller, a
    // script error like any other. The check is the full one: the runtime's
    // lighter mode takes every assembly outside its global cache as trusted
    // and lets through what is only unverifiable, among it a float on a
    // boolean branch, on which the JIT's register allocator asserts. An
    // assembly that asks to skip verification (compiled with -unsafe) still
    // gets the lighter check only. The check starts once the runtime has
    // loaded its corlib: the runtime checks the metadata tables of every
    // image it opens while the check is on, and corlib's, a trusted system
    // file, are a sixth of the start's work. A method that passed the check
    // in an earlier run, of the same assembly bytes on the same runtime, is
    // not checked again (VerifiedMethodCache.h).
    constexpr int kVerifierModeVerifiable = 2;

    // This build of the runtime cannot run compiled images (its collector
    // has no card table, which checking an image asks for), and a shared
    // object found beside an assembly under an image's name crashes it:
    // scripts run on the JIT, and no image is ever looked for.
    mono_jit_set_aot_mode(MONO_AOT_MODE_NONE);
    MonoDomain* domain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (domain == nullptr)
        return false;
    if (mono_verifier_set_mode != nullptr)
        mono_verifier_set_mode(kVerifierModeVerifiable);
    state.rootDomain = domain;
    state.started = true;
    static const ScriptThreadFunctions collectorThreads = {GC_pthread_create, GC_pthread_join};
    SetScriptThreadFunctions(&collectorThreads);

    mono_thread_set_main(mono_thread_current());

    if (state.engineInternalCalls != nullptr)
        state.engineInternalCalls();
    GetModuleInitList().RunInternalCallRegistration();
    return true;
}

void ShutdownScriptingRuntime()
{
    RuntimeState& state = GetState();
    if (!state.started || state.shutDown)
        return;
    SetLogPreprocessCallback(nullptr);
    SaveVerifiedMethods();
    mono_runtime_set_shutting_down();
    // The runtime's own cleanup is not called. In the Boehm build of the
    // runtime a finished runtime thread (the finalizer thread first of all)
    // is never taken off the list of threads still to be joined, so the
    // cleanup always waits two seconds for it and then warns "Waiting on
    // threads to park". The runtime cannot start again in this process and
    // the engine runs no managed code after this point: what the cleanup
    // would free goes with the process, and its threads stay parked.
    state.paths.clear();
    state.rootDomain = nullptr;
    state.shutDown = true;
    SetScriptThreadFunctions(nullptr);
}

bool IsScriptingRuntimeStarted()
{
    return GetState().started && !GetState().shutDown;
}

bool IsScriptingRuntimeShutDown()
{
    return GetState().shutDown;
}

const std::vector<std::string>& GetScriptingRuntimePaths()
{
    return GetState().paths;
}

void SetEngineInternalCallRegistration(InternalCallRegistrationFunction registration)
{
    GetState().engineInternalCalls = registration;
}

void SetScriptingDirectCallsEnabled(bool enabled)
{
    GetState().directCalls = enabled;
}

bool AreScriptingDirectCallsEnabled()
{
    return GetState().directCalls;
}

MonoDomain* GetScriptingRootDomain()
{
    return GetState().rootDomain;
}

unsigned long AttachCurrentThreadToScripting(MonoDomain* domain)
{
    const Thread::ThreadID self = Thread::GetCurrentThreadID();
    Mutex::AutoLock lock(GetAttachTableMutex());
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.threadID != 0 && pthread_equal(slot.threadID, self))
        {
            ++slot.count;
            return (unsigned long)self;
        }
    }
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.threadID == 0)
        {
            slot.threadID = self;
            GC_call_with_alloc_lock(ForgetEndedThreadsUnderThisID, nullptr);
            slot.thread = mono_thread_attach(domain);
            slot.count = 1;
            return (unsigned long)self;
        }
    }
    return 0;
}

bool DetachCurrentThreadFromScripting()
{
    const Thread::ThreadID self = Thread::GetCurrentThreadID();
    Mutex::AutoLock lock(GetAttachTableMutex());
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.threadID == 0 || !pthread_equal(slot.threadID, self))
            continue;
        if (--slot.count == 0)
        {
            mono_thread_detach(slot.thread);
            slot = AttachedThread{};
        }
        return true;
    }
    return false;
}

int GetAttachedScriptingThreadCount()
{
    Mutex::AutoLock lock(GetAttachTableMutex());
    int count = 0;
    for (const AttachedThread& slot : gAttachedThreads)
        count += slot.threadID != 0 ? 1 : 0;
    return count;
}

bool IsCurrentThreadAttachedToScripting()
{
    // Asking for the current managed thread would attach an unattached
    // thread; the current domain is only set on attached threads.
    return IsScriptingRuntimeStarted() && mono_domain_get() != nullptr;
}

bool CheckCurrentThreadAttachedToScripting()
{
    if (IsCurrentThreadAttachedToScripting())
        return true;
    LogMessage("Thread is not attached to scripting runtime", 0, "", 0, 0x40001);
    return false;
}

ScriptingThreadAttachScope::ScriptingThreadAttachScope(MonoDomain* domain) : m_ThreadID(0)
{
    if (!IsMainThread())
        m_ThreadID = AttachCurrentThreadToScripting(domain);
}

ScriptingThreadAttachScope::~ScriptingThreadAttachScope()
{
    if (m_ThreadID != 0)
        DetachCurrentThreadFromScripting();
}

void CollectManagedGarbage()
{
    if (IsScriptingRuntimeStarted() && IsCurrentThreadAttachedToScripting())
        mono_gc_collect(mono_gc_max_generation());
}
