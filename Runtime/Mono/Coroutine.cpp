/*
 * Steps script enumerators as coroutines and chooses from each yielded value when the next step
 * runs. CreateCoroutine makes a counted record and calls Run, which invokes MoveNext;
 * ProcessCurrent fetches the yielded object and HandleYield hands the record to a delayed call, a
 * request, an operation or another coroutine, which later leads back to Run. Pending continuations
 * hold references, and Release ends the coroutine when none is left, though a managed wrapper can
 * keep the record's memory longer. Releases from the finaliser thread are queued under a mutex for
 * the main thread to apply.
 */
#include "Runtime/Mono/Coroutine.h"

#include <atomic>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Runtime/Serialize/WWW.h"

namespace
{
// The dynamic-frame pass of the next frame at the earliest.
const int kNextFrameModes = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

// Releases the finaliser thread hands over; the main thread applies them.
struct ManagedReleaseQueue
{
    // Guards the vector and also the record field inside the managed wrappers, which both the
    // finaliser and the main thread may clear.
    Mutex mutex;
    std::vector<Coroutine*> records;
    // Read without the lock on every resume.
    std::atomic<bool> pending{false};
};

ManagedReleaseQueue& GetManagedReleaseQueue()
{
    // Allocated once and not destroyed at exit, so a finaliser running late in shutdown still
    // finds a live mutex and vector.
    static ManagedReleaseQueue* queue = new ManagedReleaseQueue();
    return *queue;
}

// Main thread only, like every other link of a record.
List<Coroutine>& GetWrappedRecords()
{
    static List<Coroutine>* records = new List<Coroutine>();
    return *records;
}

// The record no longer has a managed Coroutine referring to it.
void ForgetWrapper(Coroutine* coroutine)
{
    coroutine->heldByManaged = false;
    coroutine->wrappedNode.RemoveFromList();
    if (coroutine->wrapperHandle != 0)
    {
        FreeScriptingGCHandle(coroutine->wrapperHandle);
        coroutine->wrapperHandle = 0;
    }
}

MonoClass* CommonClass(int slot)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
}

// The address of the first instance field a managed class declares: the
// engine's yield instructions keep their native pointer or their seconds
// there. Offsets count the object header, as the runtime reports them.
void* FirstFieldAddress(MonoObject* object, MonoClass* declaringClass)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(declaringClass, &iterator))
    {
        // 0x10 is the static flag of the CLI field attributes. A static field has no place inside
        // the object, so its offset must not be added to the object's address.
        if ((mono_field_get_flags(field) & 0x10) != 0)
            continue;
        return reinterpret_cast<char*>(object) + mono_field_get_offset(field);
    }
    return nullptr;
}

// The wrapper's record field; its class is sealed, so its own class names it
// even once the engine's managers are gone.
Coroutine** WrapperRecordField(MonoObject* wrapper)
{
    return static_cast<Coroutine**>(FirstFieldAddress(wrapper, mono_object_get_class(wrapper)));
}

// Main thread: clears the wrapper's field unless a finaliser has taken the
// record already (and then handed its release over).
bool TakeRecordBackFromWrapper(MonoObject* wrapper, Coroutine* coroutine)
{
    Coroutine** field = WrapperRecordField(wrapper);
    if (field == nullptr)
        return false;
    ManagedReleaseQueue& queue = GetManagedReleaseQueue();
    Mutex::AutoLock lock(queue.mutex);
    // A field that no longer holds the record means the finaliser side got there first. The caller
    // must then leave the record alone, because the queued release will deal with it.
    if (*field != coroutine)
        return false;
    *field = nullptr;
    return true;
}

template <class T> T ReadFirstField(MonoObject* object, MonoClass* declaringClass)
{
    void* address = FirstFieldAddress(object, declaringClass);
    // Without an instance field the result is zero or null, so a wait gets no delay and a native
    // pointer reads as missing.
    return address != nullptr ? *static_cast<T*>(address) : T();
}

void QueueContinue(Coroutine* coroutine, float delay, int modes)
{
    // The queued call owns this reference. Release is passed along as the clean-up callback so
    // that the reference can be given back once the call is over.
    ++coroutine->referenceCount;
    GetDelayedCallManager().AddDelayedCall(&Coroutine::Continue, PPtr<Object>(coroutine->behaviour), delay, coroutine,
                                           0.0f, &Coroutine::Release, modes);
}

void FreeRecord(Coroutine* coroutine)
{
    // The weak handle's number is kept in the record alone, so it has to be freed before the
    // record is.
    ForgetWrapper(coroutine);
    ARDYN_DELETE(coroutine, kMemMono);
}

ScriptingMethod* ResolveVirtual(MonoObject* object, int slot)
{
    // The slot holds the method as the interface declares it. The enumerator's own class supplies
    // the implementation to invoke, hence the virtual lookup on the object.
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* declared = manager != nullptr ? manager->GetCommonClasses().GetMethod(slot) : nullptr;
    if (declared == nullptr)
        return nullptr;
    return GetScriptingVirtualMethod(object, *declared);
}
} // namespace

// The count starts at 1 for the creator. CreateCoroutine gives that reference back after the first
// step.
Coroutine::Coroutine()
    : listNode(this), enumerator(nullptr), enumeratorHandle(0), moveNext(nullptr), current(nullptr),
      behaviour(nullptr), referenceCount(1), heldByManaged(false), done(false), wrapperHandle(0),
      wrappedNode(this), waiter(nullptr), waitingFor(nullptr), asyncOperation(nullptr)
{
}

void Coroutine::Run(Coroutine* coroutine)
{
    // Script code inside the step may stop this very coroutine and drop the other references. This
    // one keeps the record alive until the invocation returns.
    ++coroutine->referenceCount;
    ScriptingInvocationNoArgs invocation(coroutine->moveNext);
    invocation.object = coroutine->enumerator;
    invocation.logContext = coroutine->behaviour;
    MonoException* exception = nullptr;
    // A hand-written enumerator's MoveNext has a compiled entry, whose bool
    // comes back unboxed; a compiler-made one's comes back boxed.
    const bool moved = InvokeBooleanScriptingInvocation(invocation, &exception);

    // The count is copied before Release, since Release may free the record. A copy of 1 means the
    // record has just ended and must not be touched; 2 or more means another holder still keeps it
    // valid below.
    const int count = coroutine->referenceCount;
    Release(coroutine);
    // Only this call held it: the coroutine was stopped during its step.
    if (count == 1)
        return;
    // After an exception nothing new is queued and a waiter is not stepped from here. When the
    // last reference goes, Release detaches that waiter.
    if (exception != nullptr)
        return;
    if (moved)
    {
        // Stop clears the behaviour, so a coroutine stopped during its own step does not have its
        // yielded value read or another step scheduled.
        if (coroutine->behaviour != nullptr)
            ProcessCurrent(coroutine);
        return;
    }
    if (Coroutine* waiter = coroutine->waiter)
    {
        // Both links are cleared before the waiter runs, because its next step may yield on
        // another coroutine and set waitingFor again.
        coroutine->waiter = nullptr;
        waiter->waitingFor = nullptr;
        if (waiter->behaviour != nullptr)
            Run(waiter);
        // The reference the waiter held on itself while it waited.
        Release(waiter);
    }
}

void Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    ScriptingInvocationNoArgs invocation(coroutine->current);
    invocation.object = coroutine->enumerator;
    invocation.logContext = coroutine->behaviour;
    MonoException* exception = nullptr;
    // The getter is script code too, so it can throw or stop the coroutine, just as the step can.
    // In both cases no continuation is queued.
    MonoObject* yielded = invocation.Invoke(&exception);
    // A getter that destroyed the behaviour stopped the coroutine.
    if (exception != nullptr || coroutine->behaviour == nullptr)
        return;
    if (yielded == nullptr)
    {
        QueueContinue(coroutine, 0.0f, kNextFrameModes);
        return;
    }
    HandleYield(coroutine, yielded);
}

// Turns the yielded object into one continuation. Each branch that waits takes a reference for
// whoever will resume the coroutine; a branch that returns without taking one leaves the coroutine
// to end when its present holders let go.
void Coroutine::HandleYield(Coroutine* coroutine, MonoObject* yielded)
{
    MonoClass* klass = mono_object_get_class(yielded);
    MonoBehaviour* behaviour = coroutine->behaviour;
    MonoClass* waitForSeconds = CommonClass(kCommonWaitForSeconds);
    MonoClass* coroutineClass = CommonClass(kCommonCoroutine);
    MonoClass* wwwClass = CommonClass(kCommonWWW);
    MonoClass* asyncClass = CommonClass(kCommonAsyncOperation);
    // An absent class slot is null and matches nothing, so its branch is skipped.
    auto is = [klass](MonoClass* candidate) { return candidate != nullptr && IsScriptingSubclassOf(klass, candidate); };

    if (is(waitForSeconds))
    {
        // A yielded wait whose first field holds 1.5 queues a delay of 1.5. The next-frame mode
        // applies as well, so even a wait of 0 does not resume within the current pass.
        QueueContinue(coroutine, ReadFirstField<float>(yielded, waitForSeconds), kNextFrameModes);
        return;
    }
    if (is(CommonClass(kCommonWaitForFixedUpdate)))
    {
        QueueContinue(coroutine, 0.0f, DelayedCallManager::kRunFixedFrameRate);
        return;
    }
    if (is(CommonClass(kCommonWaitForEndOfFrame)))
    {
        QueueContinue(coroutine, 0.0f, DelayedCallManager::kEndOfFrame);
        return;
    }
    if (is(coroutineClass))
    {
        Coroutine* target = ReadFirstField<Coroutine*>(yielded, coroutineClass);
        // A finished target can still be read here because its wrapper keeps the record after
        // Release has set done. The coroutine then goes on at once, nested in this call, without
        // waiting for a frame.
        if (target == nullptr || target->done)
        {
            Continue(behaviour, coroutine);
            return;
        }
        // A record has room for one waiter. The second coroutine to ask takes no reference and is
        // not resumed, unlike one yielding a busy asynchronous operation, which carries on next
        // frame.
        if (target->waiter != nullptr)
        {
            LogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                       "wait for another coroutine!",
                       0, __FILE__, __LINE__, kLogModeLog, behaviour->GetInstanceID(), 0);
            return;
        }
        // The waiting coroutine holds this reference on itself. It is given back in one of three
        // places: Run when the target finishes, Release when the target ends otherwise, or Stop
        // when the waiter is stopped.
        ++coroutine->referenceCount;
        target->waiter = coroutine;
        coroutine->waitingFor = target;
        return;
    }
    if (is(wwwClass))
    {
        WWW* request = ReadFirstField<WWW*>(yielded, wwwClass);
        if (request == nullptr)
            return;
        ++coroutine->referenceCount;
        WWW::CallWhenDone(request, &Coroutine::Continue, behaviour, coroutine, &Coroutine::Release);
        return;
    }
    if (is(asyncClass))
    {
        if (AsyncOperation* operation = ReadFirstField<AsyncOperation*>(yielded, asyncClass))
        {
            // A finished operation gets no callback; the coroutine is queued for the next frame
            // instead.
            if (operation->IsDone())
                QueueContinue(coroutine, 0.0f, kNextFrameModes);
            else if (!operation->HasCompletionCallback())
            {
                ++coroutine->referenceCount;
                operation->SetCompletionCallback(&Coroutine::Continue, behaviour, coroutine, &Coroutine::Release);
                coroutine->asyncOperation = operation;
                // The record now keeps a pointer to the operation, so it takes a reference on it.
                // This is separate from the coroutine's own reference, which belongs to the
                // callback.
                operation->Retain();
            }
            else
            {
                LogMessage("This asynchronous operation is already being yielded from another coroutine. An "
                           "asynchronous operation can only be yielded once.",
                           0, __FILE__, __LINE__, kLogModeError, behaviour->GetInstanceID(), 0);
                QueueContinue(coroutine, 0.0f, kNextFrameModes);
            }
            return;
        }
    }
    // Reached by an object of no recognised class, and by an asynchronous operation whose native
    // pointer is null. Both wait one frame, as a yielded null does.
    QueueContinue(coroutine, 0.0f, kNextFrameModes);
}

// Ending and freeing are separate: at zero the coroutine is finished and its links and handles go,
// but the memory stays while a managed wrapper can still ask whether it is done.
void Coroutine::Release(void* record)
{
    Coroutine* coroutine = static_cast<Coroutine*>(record);
    if (--coroutine->referenceCount > 0)
        return;
    coroutine->done = true;
    // Run detaches the waiter when a coroutine finishes normally. One still attached here was
    // waiting on a coroutine that was stopped or threw, so it loses its reference without another
    // step.
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->waitingFor = nullptr;
        Release(waiter);
    }
    if (coroutine->waitingFor != nullptr)
    {
        coroutine->waitingFor->waiter = nullptr;
        coroutine->waitingFor = nullptr;
    }
    coroutine->listNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        // The callback carries a raw pointer to this record, so it is cleared before the record
        // can be freed below.
        operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    if (coroutine->enumeratorHandle != 0)
    {
        FreeScriptingGCHandle(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
        coroutine->enumerator = nullptr;
    }
    if (!coroutine->heldByManaged)
        FreeRecord(coroutine);
}

void Coroutine::Continue(Object* behaviour, void* record)
{
    // Draining the queue cannot free the record about to run: its pending continuation still
    // counts, so at most its wrapper is forgotten.
    ProcessQueuedManagedReleases();
    Coroutine* coroutine = static_cast<Coroutine*>(record);
    // Stop sets the record's behaviour to null, so a continuation that arrives after a stop, or
    // with its object gone, fails this test and does not step the enumerator.
    if (behaviour != nullptr && behaviour == coroutine->behaviour)
        Run(coroutine);
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Stop(Coroutine* coroutine)
{
    // Unlinking comes first so that the loop in StopAllCoroutines makes progress even when other
    // references keep the record alive.
    coroutine->listNode.RemoveFromList();
    coroutine->behaviour = nullptr;
    if (Coroutine* target = coroutine->waitingFor)
    {
        // The target must forget this record before the reference is dropped, since that Release
        // may free it. The target itself keeps running.
        target->waiter = nullptr;
        coroutine->waitingFor = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
        Release(coroutine);
}

// May be called from the finaliser or the main thread. The field is emptied on the first call, so
// a repeated call for the same wrapper finds null and releases nothing.
void Coroutine::ReleaseFromManaged(MonoObject* wrapper)
{
    Coroutine** field = wrapper != nullptr ? WrapperRecordField(wrapper) : nullptr;
    if (field == nullptr)
        return;
    const bool onMainThread = CurrentThread::IsMainThread();
    ManagedReleaseQueue& queue = GetManagedReleaseQueue();
    Coroutine* coroutine = nullptr;
    {
        // Taken under the lock the main thread takes a record back with when
        // it frees one itself: each record is released by one of them, once.
        Mutex::AutoLock lock(queue.mutex);
        coroutine = *field;
        *field = nullptr;
        // The main thread steps, links and frees records without a lock; the
        // finaliser thread only hands the release over.
        if (coroutine != nullptr && !onMainThread)
        {
            queue.records.push_back(coroutine);
            queue.pending.store(true, std::memory_order_release);
        }
    }
    if (coroutine != nullptr && onMainThread)
        ReleaseFromManagedOnMainThread(coroutine);
}

void Coroutine::ProcessQueuedManagedReleases()
{
    ManagedReleaseQueue& queue = GetManagedReleaseQueue();
    if (!queue.pending.load(std::memory_order_acquire))
        return;
    std::vector<Coroutine*> records;
    {
        Mutex::AutoLock lock(queue.mutex);
        records.swap(queue.records);
        // Cleared under the same lock as the swap, so a record pushed afterwards raises the flag
        // again and is found by the next drain. The releases run after the lock is dropped, so the
        // finaliser thread need not wait for them.
        queue.pending.store(false, std::memory_order_relaxed);
    }
    for (Coroutine* coroutine : records)
        ReleaseFromManagedOnMainThread(coroutine);
}

void Coroutine::ReleaseFromManagedOnMainThread(Coroutine* coroutine)
{
    if (!coroutine->heldByManaged)
        return;
    // The coroutine is still running and merely loses its wrapper. With heldByManaged now false,
    // the Release that brings the count to zero frees the record.
    if (coroutine->referenceCount > 0)
    {
        ForgetWrapper(coroutine);
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        coroutine->listNode.RemoveFromList();
    }
    FreeRecord(coroutine);
}

MonoObject* MonoBehaviour::WrapCoroutine(Coroutine* coroutine)
{
    MonoClass* klass = CommonClass(kCommonCoroutine);
    // A coroutine that ended during its first step arrives here as null, so the script receives
    // null instead of a wrapper.
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    MonoObject* wrapper = NewScriptingObject(klass);
    if (wrapper == nullptr)
        return nullptr;
    void* field = FirstFieldAddress(wrapper, klass);
    if (field == nullptr)
        return wrapper;
    *static_cast<Coroutine**>(field) = coroutine;
    if (!coroutine->heldByManaged)
    {
        // From here on Release leaves the finished record in memory, and freeing it falls to the
        // wrapper's release or to FreeRecordsKeptOnlyByWrappers.
        coroutine->heldByManaged = true;
        // Tracking resurrection: the handle reads the wrapper until its
        // finaliser has run, so a wrapper not yet finalised can be cleared.
        coroutine->wrapperHandle = mono_gchandle_new_weakref(wrapper, true);
        GetWrappedRecords().push_back(coroutine->wrappedNode);
    }
    return wrapper;
}

void Coroutine::FreeRecordsKeptOnlyByWrappers()
{
    ProcessQueuedManagedReleases();
    List<Coroutine>& records = GetWrappedRecords();
    for (ListNode<Coroutine>* node = records.front(); node != nullptr && node != records.end();)
    {
        Coroutine* coroutine = node->GetOwner();
        // The next node is read first because the current one lives inside the record that may be
        // freed below.
        node = node->GetNext();
        // A record still counted is still held by a continuation.
        if (coroutine->referenceCount > 0)
            continue;
        // The collector runs finalisers meanwhile: a wrapper gone or being
        // finalised hands its release over, and that release frees the
        // record below; only a record taken back from its wrapper is freed
        // here.
        MonoObject* wrapper = GetScriptingGCHandleTarget(coroutine->wrapperHandle);
        if (wrapper == nullptr || !TakeRecordBackFromWrapper(wrapper, coroutine))
            continue;
        if (coroutine->IsInList())
            coroutine->listNode.RemoveFromList();
        FreeRecord(coroutine);
    }
    // Finalisers may have queued releases during the walk, including those of records skipped
    // above, and these are applied now.
    ProcessQueuedManagedReleases();
}

size_t Coroutine::GetWrappedRecordCount()
{
    size_t count = 0;
    const List<Coroutine>& records = GetWrappedRecords();
    for (const ListNode<Coroutine>* node = records.front(); node != nullptr && node != records.end();
         node = node->GetNext())
        ++count;
    return count;
}

Coroutine* MonoBehaviour::CreateCoroutine(MonoObject* enumerator, ScriptingMethod* startingMethod)
{
    Coroutine::ProcessQueuedManagedReleases();
    // A null enumerator, or one without an implementation of either method, takes the failure path
    // before a record exists, so nothing has to be undone.
    ScriptingMethod* moveNext = enumerator != nullptr ? ResolveVirtual(enumerator, kCommonIEnumeratorMoveNext) : nullptr;
    ScriptingMethod* current = enumerator != nullptr ? ResolveVirtual(enumerator, kCommonIEnumeratorCurrent) : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        const std::string text = startingMethod != nullptr
                                     ? FormatString("Coroutine '%s' couldn't be started!",
                                                    mono_method_get_name(startingMethod->method))
                                     : std::string("Coroutine couldn't be started!");
        LogMessage(text, 0, __FILE__, __LINE__, kLogModeLog, GetInstanceID(), 0);
        return nullptr;
    }
    Coroutine* coroutine = ARDYN_NEW(Coroutine, kMemMono)();
    coroutine->enumerator = enumerator;
    // The record is native memory, so its raw pointer does not keep the enumerator from being
    // collected. The handle does that until Release frees it.
    coroutine->enumeratorHandle = CreateScriptingGCHandle(enumerator);
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    // Linked before the first step, so a script that calls StopAllCoroutines from inside that step
    // also reaches this coroutine.
    m_Coroutines.push_back(coroutine->listNode);

    Coroutine::Run(coroutine);
    // Read before Release, which may free the record. If the first step yields null, the creator's
    // 1 plus the queued call's 1 make 2, and the record is returned; if it finishes at once the
    // count is 1, Release frees it and the result is null.
    const int count = coroutine->referenceCount;
    Coroutine::Release(coroutine);
    return count >= 2 ? coroutine : nullptr;
}

MonoObject* MonoBehaviour::StartCoroutineManaged(MonoObject* enumerator)
{
    if (!IsActive())
    {
        LogMessage(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
                   0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return nullptr;
    }
    return WrapCoroutine(CreateCoroutine(enumerator, nullptr));
}

MonoObject* MonoBehaviour::StartCoroutineByName(const char* name, MonoObject* argument)
{
    if (!IsActive())
    {
        LogMessage(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                name, GetName()),
                   0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return nullptr;
    }
    ScriptingMethod* method = FindMethod(name);
    if (method == nullptr)
    {
        LogMessage(FormatString("Coroutine '%s' couldn't be started!", name), 0, __FILE__, __LINE__, kLogModeError,
                   GetInstanceID(), 0);
        return nullptr;
    }
    return WrapCoroutine(CallMethodOrStartCoroutine(method, argument));
}

void MonoBehaviour::StopAllCoroutines()
{
    Coroutine::ProcessQueuedManagedReleases();
    if (m_Coroutines.empty())
        return;
    // Queued continuations and request polls are cancelled before the records are stopped, because
    // Stop itself does not remove them from the call manager. Without a manager this step is
    // skipped.
    if (GameManager* manager = GetManagerPtrByIndex(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->CancelDelayedCallsOfEither(PPtr<Object>(this), &Coroutine::Continue, WWW::GetCallWhenDonePoll());
    // The front is read afresh each time: stopping one coroutine can end another that waits for it
    // and unlink that one too, so a saved next node might already be freed.
    while (ListNode<Coroutine>* node = m_Coroutines.front())
        Coroutine::Stop(node->GetOwner());
}
