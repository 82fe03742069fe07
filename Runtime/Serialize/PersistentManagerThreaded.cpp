// The persistent manager's side of loading on another thread: reads that
// produce objects outside the instance-ID map, the activation queue that holds
// them, and their integration on the main thread.

#include <chrono>
#include <climits>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// The steady clock never runs backwards, so the elapsed time that IntegrateStep works out cannot
// be negative after a change of the system time.
double SystemClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Never null, because SetIntegrationClock puts SystemClock back when it is given null;
// IntegrateStep calls it without a check.
PersistentManager::IntegrationClock* gIntegrationClock = SystemClock;

// Longest pause between two looks at the queue in WaitForIntegration. A step that cannot retake
// the mutex after its last object leaves without signalling, and this limit then bounds the delay.
const double kIntegrationPollSeconds = 0.1;
} // namespace

void PersistentManager::SetIntegrationClock(IntegrationClock* clock)
{
    gIntegrationClock = clock != nullptr ? clock : SystemClock;
}

// Reserves the place of an object before it is read. The queue therefore follows the order in
// which reads begin: if reading A triggers the read of B, the order is A, B, although B becomes
// ready first.
bool PersistentManager::AddToActivationQueue(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    // One entry per ID: a second one would never become ready and stall the
    // integration for good.
    if (m_ActivationMap.count(instanceID) != 0)
        return false;
    m_ActivationQueue.push_back(ActivationEntry{instanceID, nullptr, false});
    // The map keeps an iterator to the entry, so that marking it ready or taking it out of turn
    // needs no search of the queue.
    auto last = m_ActivationQueue.end();
    --last;
    m_ActivationMap.emplace(instanceID, last);
    return true;
}

// A null object is marked ready too. A failed read would otherwise stay at the head of the queue
// and block everything behind it.
void PersistentManager::SetActivationEntryReady(int instanceID, Object* object)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto it = m_ActivationMap.find(instanceID);
    if (it == m_ActivationMap.end())
        return;
    it->second->object = object;
    it->second->ready = true;
}

void PersistentManager::ReadAndQueue(int fileIndex, int pathID, int instanceID, bool persistent)
{
    // An object already live under the ID is not read again: its copy would
    // replace it in the ID map at integration, and the live one would be lost.
    // A scene read gets here when a read on the main thread (a script
    // behaviour naming its script) loaded an object of the scene first.
    if (FindObjectForInstanceIDLocked(instanceID) != nullptr)
        return;
    SerializedAssetFile* file = GetSerializedFile(fileIndex);
    Object* object = nullptr;
    // Queued before the read starts, so that a request for the same ID from within ReadObject
    // finds the entry and does not read the object again.
    if (!AddToActivationQueue(instanceID))
        return;
    if (file != nullptr)
        file->ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, persistent, &object);
    if (object != nullptr)
        object->ThreadAwake();
    else
        ReportMissingObject(fileIndex, pathID, -1);
    // Comes after ThreadAwake, since the main thread may integrate the object as soon as the entry
    // is ready. It also runs when the read failed and object is null.
    SetActivationEntryReady(instanceID, object);
}

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    // A read in progress can come back here for an object it refers to, so this mutex has to allow
    // locking again by the thread that holds it. It is taken before the integration mutex, and a
    // new path should keep that order.
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        // An entry whose read is still under way gives null, because its pointer is filled in only
        // by SetActivationEntryReady.
        auto it = m_ActivationMap.find(instanceID);
        // Queued already (being read further up this thread, or read and
        // waiting): never read twice.
        if (it != m_ActivationMap.end())
            return it->second->object;
    }
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.fileIndex == -1)
        return nullptr;
    if (GetSerializedFile(identifier.fileIndex) == nullptr)
        return nullptr;
    // Works as a stack: nested reads push their own file and pop it again, so the last element is
    // the file being read now.
    m_ActiveFiles.push_back(identifier.fileIndex);
    {
        // Remembers the ID for the rest of the batch. IntegrateStep may take the entry off the
        // queue before the batch loop reaches the same ID, and the loop then still knows to skip
        // it.
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_InProgress.insert(instanceID);
    }
    // Preallocated IDs belong to the scene that ReadFileThreaded is reading. Its objects are read
    // as not persistent, whether the loop or a reference reaches them first.
    const bool persistent = !m_Remapper->IsPreallocated(instanceID);
    ReadAndQueue(identifier.fileIndex, identifier.pathID, instanceID, persistent);
    m_ActiveFiles.pop_back();
    return FindThreadedObject(instanceID);
}

// Overwrites IDs that need no read with 0 instead of removing them, so that each index still
// matches the caller's path ID array.
void PersistentManager::FilterLoadedIDs(int* instanceIDs, int count)
{
    {
        // The queue is searched before the live objects because IntegrateStep moves objects from
        // the first to the second. In the opposite order an object moving between the two looks
        // would be missed by both and read twice.
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
        {
            if (m_ActivationMap.count(instanceIDs[i]) != 0)
                instanceIDs[i] = 0;
        }
    }
    Mutex::AutoLock objectLock(GetObjectTableMutex());
    ClearIDsOfLiveObjects(instanceIDs, count);
}

void PersistentManager::ReadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // A copy, because FilterLoadedIDs writes zeros into the array it is given.
    std::vector<int> ids(instanceIDs, instanceIDs + count);
    FilterLoadedIDs(ids.data(), count);
    for (int instanceID : ids)
    {
        bool inProgress;
        {
            // Held for the lookup only: ReadAndQueue locks this mutex itself, and the main thread
            // needs it to integrate while files are being read.
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            inProgress = m_InProgress.count(instanceID) != 0;
        }
        SerializedObjectIdentifier identifier;
        if (instanceID == 0 || inProgress ||
            !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) ||
            identifier.fileIndex == -1 || GetSerializedFile(identifier.fileIndex) == nullptr)
        {
            // Skipped IDs advance the progress as well, since the total was counted from the full
            // list.
            progress.Advance(1.0f);
            continue;
        }
        m_ActiveFiles.push_back(identifier.fileIndex);
        // An ID listed twice passes the filter, which ran before any read. ReadAndQueue stops the
        // second one, either as a live object or as an entry already queued.
        ReadAndQueue(identifier.fileIndex, identifier.pathID, instanceID, true);
        progress.Advance(1.0f);
        m_ActiveFiles.pop_back();
    }
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    m_InProgress.clear();
}

// Returns 0 on success and 1 if the file is not available or a scene's IDs do not fit. A count of
// -1 reads every object in the file and ignores both arrays passed in.
int PersistentManager::ReadFileThreaded(const std::string& path, const int* pathIDs, int* outInstanceIDs, int count,
                                        bool scene, LoadProgress& progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, true);
    SerializedAssetFile* file = GetSerializedFile(fileIndex);
    if (file == nullptr)
        return 1;

    // Declared outside the block below because pathIDs and outInstanceIDs may point into them
    // until the end of the function.
    std::vector<int> listedPathIDs;
    std::vector<int> ownInstanceIDs;
    if (count == -1)
    {
        file->ListObjects(listedPathIDs);
        count = int(listedPathIDs.size());
        // The caller could not count these objects beforehand, so the total grows here, before the
        // first of them advances the progress.
        progress.total += float(count);
        ownInstanceIDs.resize(size_t(count));
        pathIDs = listedPathIDs.data();
        outInstanceIDs = ownInstanceIDs.data();
    }

    if (scene)
    {
        int largest = 0;
        for (int i = 0; i < count; ++i)
            largest = pathIDs[i] > largest ? pathIDs[i] : largest;
        // Scene objects get a fresh range above every ID given out so far, in steps of two. With a
        // highest ID of 100 and path IDs 1 and 3, first is 102, last is 108 and the IDs are 104
        // and 108. The sums are 64-bit so that the range check sees the true value.
        const long long first = (long long)m_Remapper->GetHighestInstanceID() + 2;
        const long long last = first + 2LL * largest;
        // Instance IDs are 32-bit: a scene whose path IDs would run past them
        // is refused rather than given wrapped, colliding IDs.
        if (last > INT_MAX)
        {
            ErrorStringMsg("The scene file '%s' can not be loaded: its path IDs exceed the instance ID range.",
                           path.c_str());
            return 1;
        }
        // Raised before any object is read, so that IDs handed out during the reads lie beyond the
        // scene's range.
        m_Remapper->SetHighestInstanceID(int(last));
        m_Remapper->PreallocateIDs(int(first), int(last), fileIndex);
        for (int i = 0; i < count; ++i)
        {
            // Path ID 0 is the null reference and negative ones would take IDs
            // below the range that other objects already own.
            outInstanceIDs[i] = pathIDs[i] > 0 ? int(first + 2LL * pathIDs[i]) : 0;
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            outInstanceIDs[i] =
                m_Remapper->SerializedObjectIdentifierToInstanceID(SerializedObjectIdentifier{fileIndex, pathIDs[i]});
        }
        // Only this branch needs the filter: the IDs of a scene are new, whereas these may belong
        // to objects already loaded.
        FilterLoadedIDs(outInstanceIDs, count);
    }

    m_ActiveFiles.push_back(fileIndex);
    for (int i = 0; i < count; ++i)
    {
        bool inProgress;
        {
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            // An earlier object in this loop may have pulled this one in through
            // ReadObjectThreaded.
            inProgress = m_InProgress.count(outInstanceIDs[i]) != 0;
        }
        if (outInstanceIDs[i] == 0 || inProgress)
        {
            progress.Advance(1.0f);
            continue;
        }
        ReadAndQueue(fileIndex, pathIDs[i], outInstanceIDs[i], !scene);
        progress.Advance(1.0f);
    }
    m_ActiveFiles.pop_back();
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_InProgress.clear();
    }
    // The range counts as preallocated only during the scene's own reads; later reads through
    // ReadObjectThreaded are persistent again.
    if (scene)
        m_Remapper->ClearPreallocatedIDs();
    return 0;
}

// Blocks the loading thread until the main thread has emptied the queue through IntegrateStep.
// Call it without the manager's lock, since object code run by the integration may load objects
// and need that lock.
void PersistentManager::WaitForIntegration()
{
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_IntegrationAllowed = true;
    }
    m_LoadingProgress.Signal();
    for (;;)
    {
        // Old signals are dropped before the look at the queue. Dropping them after it could
        // discard the signal for a queue emptied in between and cost a full pause.
        m_QueueIntegrated.DropSignals();
        bool empty;
        {
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            empty = m_ActivationQueue.empty();
        }
        if (empty)
            break;
        // The pause between looks ends as soon as a step empties the queue.
        m_QueueIntegrated.WaitForSignal(kIntegrationPollSeconds);
    }
    // Objects read from now on stay queued, which lets a scene's objects be collected by
    // MoveLoadedToAwakeQueue instead of being woken one by one.
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    m_IntegrationAllowed = false;
}

// Takes a copy because the caller has already removed the entry. It returns with the mutex
// released, so the caller must lock again before touching the queue.
void PersistentManager::IntegrateEntry(ActivationEntry entry)
{
    // Called with the integration mutex held; it is released before the
    // after-load call, so that object code may load further objects.
    if (entry.object != nullptr)
        RegisterObjectInMapLocked(entry.object);
    m_IntegrationMutex.Unlock();
    if (entry.object != nullptr)
    {
        // Runs after the registration above, so that code in OnLoaded can find the object by its
        // ID.
        entry.object->CheckConsistency();
        entry.object->OnLoaded(kOnLoadedIntegratedFromThread);
    }
}

// Never waits for the loading thread: if the mutex is taken, the work is left to a later step. The
// time is checked after each object, so a step that starts on a ready entry integrates at least
// one. With a limit of 0.010 and objects of 4 ms each, it stops after the third, at 12 ms.
void PersistentManager::IntegrateStep(double timeLimit)
{
    if (!m_IntegrationAllowed.load() || !m_IntegrationMutex.TryLock())
        return;
    if (m_ActivationQueue.empty())
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    const double start = gIntegrationClock();
    for (;;)
    {
        ActivationEntry& first = m_ActivationQueue.front();
        if (!first.ready)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_IntegrationMutex.Unlock();
            return;
        }
        // Copied first, because pop_front destroys the entry that the reference points to.
        const ActivationEntry entry = first;
        m_ActivationMap.erase(entry.instanceID);
        m_ActivationQueue.pop_front();
        IntegrateEntry(entry);

        // IntegrateEntry released the mutex, and the queue may have changed since, so permission,
        // lock and emptiness are all checked anew.
        if (!m_IntegrationAllowed.load() || !m_IntegrationMutex.TryLock())
            return;
        if (m_ActivationQueue.empty())
        {
            m_IntegrationMutex.Unlock();
            m_QueueIntegrated.Signal();
            return;
        }
        if (gIntegrationClock() - start > timeLimit)
        {
            m_IntegrationMutex.Unlock();
            return;
        }
    }
}

// Hands over the objects without registering or waking them. It does not look at the ready flag:
// an entry still being read has a null object and would be dropped, so no read may be under way.
void PersistentManager::MoveLoadedToAwakeQueue(AwakeQueue& queue)
{
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        queue.Reserve(int(m_ActivationQueue.size()));
        for (const ActivationEntry& entry : m_ActivationQueue)
        {
            if (entry.object != nullptr)
                queue.Add(*entry.object);
        }
        // The map holds iterators into the queue and has to be emptied together with it.
        m_ActivationMap.clear();
        m_ActivationQueue.clear();
    }
    m_QueueIntegrated.Signal();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeQueue queue(kMemTempAllocId);
    MoveLoadedToAwakeQueue(queue);
    // Every object is registered before the first one wakes, so that they can find each other by
    // ID.
    queue.RegisterObjects();
    queue.AwakeAllByInstanceID(kOnLoadedIntegratedFromThread);
}

// Integrates one object ahead of its turn. Null means that the ID is not queued, that its read is
// unfinished or that the read failed.
Object* PersistentManager::ActivateThreadedObject(int instanceID)
{
    // Locked by hand rather than with AutoLock because IntegrateEntry does the unlocking.
    m_IntegrationMutex.Lock();
    auto it = m_ActivationMap.find(instanceID);
    if (it == m_ActivationMap.end())
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!it->second->ready)
    {
        m_IntegrationMutex.Unlock();
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        return nullptr;
    }
    const ActivationEntry entry = *it->second;
    // The queue entry goes first: the iterator to it is stored in the map element erased next.
    m_ActivationQueue.erase(it->second);
    m_ActivationMap.erase(it);
    IntegrateEntry(entry);
    return entry.object;
}

Object* PersistentManager::FindThreadedObject(int instanceID)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto it = m_ActivationMap.find(instanceID);
    return it != m_ActivationMap.end() ? it->second->object : nullptr;
}

// IDs in m_InProgress stay there until the batch ends, so this can still be true for an object
// that is already integrated.
bool PersistentManager::IsLoadingOrQueued(int instanceID)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    return m_ActivationMap.count(instanceID) != 0 || m_InProgress.count(instanceID) != 0;
}

// Entries that are not ready count as well, so true does not promise that the next step can
// integrate something.
bool PersistentManager::HasObjectsToIntegrate()
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    return !m_ActivationQueue.empty();
}
