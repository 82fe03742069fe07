#pragma once

// One running script coroutine of a behaviour: the managed iterator, its
// MoveNext and Current, and what it waits for. Each step calls MoveNext; the
// yielded object (Current) says when the next step runs: in a delayed-call
// pass (null, any object, WaitForSeconds, WaitForFixedUpdate,
// WaitForEndOfFrame), when a download or an asynchronous operation is done,
// or when another coroutine finishes. The record is owned by its reference
// count; a managed Coroutine object that refers to it only keeps a finished
// record from being freed.

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/ListNode.h"

class MonoBehaviour;
class AsyncOperation;
class Object;
struct ScriptingMethod;

struct Coroutine
{
    Coroutine();

    ListNode<Coroutine> listNode;
    MonoObject* enumerator;
    uint32_t enumeratorHandle;
    ScriptingMethod* moveNext;
    ScriptingMethod* current;
    // Null once stopped.
    MonoBehaviour* behaviour;
    int32_t referenceCount;
    bool heldByManaged;
    bool done;
    // While a managed Coroutine refers to the record: a weak handle on that
    // object (it stays readable until the object's finaliser has run) and the
    // record's place among the records wrappers refer to.
    uint32_t wrapperHandle;
    ListNode<Coroutine> wrappedNode;
    // The one coroutine waiting for this one, and the one this one waits for.
    Coroutine* waiter;
    Coroutine* waitingFor;
    // The operation this one waits for, with one reference held on it.
    AsyncOperation* asyncOperation;

    bool IsInList() const { return listNode.IsInList(); }

    static void Run(Coroutine* coroutine);
    static void ProcessCurrent(Coroutine* coroutine);
    static void HandleYield(Coroutine* coroutine, MonoObject* yielded);
    // Drops one reference; the clean-up of every queued continuation.
    static void Release(void* coroutine);
    // The continuation every resume path calls.
    static void Continue(Object* behaviour, void* coroutine);
    static void Stop(Coroutine* coroutine);
    // The managed Coroutine's finaliser: takes the record from the wrapper
    // (a second call finds none), never touches the record on the finaliser
    // thread, queues the release for the main thread.
    static void ReleaseFromManaged(MonoObject* wrapper);
    // Main thread: the releases the finaliser queued.
    static void ProcessQueuedManagedReleases();
    // Main thread: what ReleaseFromManaged queues.
    static void ReleaseFromManagedOnMainThread(Coroutine* coroutine);
    // Main thread, when the runtime ends: a finished record that only a
    // managed Coroutine keeps would wait for a finaliser that never runs.
    // Each is freed and its wrapper, when still there, forgets it.
    static void FreeRecordsKeptOnlyByWrappers();
    // Records a managed Coroutine refers to, finished or not.
    static size_t GetWrappedRecordCount();
};

// The internal calls of MonoBehaviour's coroutines and of Coroutine.
void RegisterCoroutineInternalCalls();
