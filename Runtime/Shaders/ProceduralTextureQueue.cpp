/*
 * Moves procedural materials through linking and generation, between the threads that ask for work
 * and the one that does it. Input changes gather in m_Pending, a rebuild request moves them to
 * m_Requests, the worker side takes a record into m_InProcess and posts it to m_Results, and
 * Update uploads the images and frees the record. Unlinked materials go through m_Linking instead.
 * Each list has its own lock and an atomic count that lets readers skip the lock. A record is
 * entered at its next stage before it leaves the previous one, so checks that read the stages in
 * that order do not miss it.
 */
#include "Runtime/Shaders/ProceduralTextureQueue.h"

#include <algorithm>

#include "Runtime/Core/Thread.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Shaders/ProceduralMaterial.h"

#include "Runtime/Objects/ManagerContext.h"

namespace
{
// Returns the first record of the material, or end(). The caller must hold the lock of the list
// and keep it for as long as it uses the iterator.
template <class List>
typename List::iterator FindRecordOf(List& list, ProceduralMaterial* material)
{
    return std::find_if(list.begin(), list.end(),
                        [material](ProceduralRequest* request) { return request->material == material; });
}
} // namespace

ProceduralTextureQueueImpl::ProceduralTextureQueueImpl(SubstanceContext* kitContext) : m_KitContext(kitContext) {}

// Takes no locks, so no other thread may still use the queue. m_Linking and m_Animated hold
// materials the queue does not own, so nothing is freed for them.
ProceduralTextureQueueImpl::~ProceduralTextureQueueImpl()
{
    for (ProceduralRequest* request : m_Pending)
        DestroyRequest(request);
    for (ProceduralRequest* request : m_Requests)
        DestroyRequest(request);
    for (ProceduralRequest* request : m_Results)
        DestroyRequest(request);
}

// Counterpart of the new in QueueInputChange, RequestRebuild and TakeLinkingList. A record must be
// out of its list, or the list about to be dropped or cleared, when it comes here.
void ProceduralTextureQueueImpl::DestroyRequest(ProceduralRequest* request) { delete request; }

// Runs one step on the main thread: wakes the worker, drops unclaimed input changes, advances
// animation and uploads finished images. Mode 0 animates; mode 1 skips that and also discards the
// requests not yet taken.
void ProceduralTextureQueueImpl::Update(int mode)
{
    // The exchange from 0 to 1 lets one signal through; while the flag stays 1, further updates
    // add none, so the semaphore does not pile up wake-ups for the same work.
    int expected = 0;
    if (!IsEmpty() && m_WorkerSignalled.compare_exchange_strong(expected, 1, std::memory_order_seq_cst))
        m_WorkerSemaphore.Signal();

    {
        Mutex::AutoLock lock(m_PendingLock);
        // A pending record lasts only until this point. RequestRebuild or RequestLink must claim
        // it before the next Update, or its input changes are gone. Draining before the animation
        // step keeps changes queued during that step alive until the next call.
        while (!m_Pending.empty())
        {
            DestroyRequest(m_Pending.back());
            m_Pending.pop_back();
            m_PendingCount.store(m_Pending.size(), std::memory_order_release);
        }
    }

    // WaitForLevelWork calls Update(0) in a tight loop; m_Waiting keeps those calls from animating
    // materials and adding work to the wait.
    if (!m_Waiting && mode == 0)
    {
        // The game time scripts read as Time.time; 0 before the manager exists.
        TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
        const float time = timeManager != nullptr ? float(timeManager->GetCurTime()) : 0.0f;
        Mutex::AutoLock lock(m_AnimatedLock);
        // A material may leave the list while it animates: walk by index.
        for (size_t i = 0; i < m_Animated.size(); ++i)
            m_Animated[i]->UpdateAnimation(time);
    }

    // The cap bounds the upload cost of one call; results beyond it stay queued in order for the
    // next one.
    for (int taken = 0; taken < kMaxResultsPerUpdate; ++taken)
    {
        ProceduralRequest* result = nullptr;
        {
            Mutex::AutoLock lock(m_ResultLock);
            if (m_Results.empty())
                break;
            result = m_Results.front();
            m_Results.erase(m_Results.begin());
            m_ResultCount.store(m_Results.size(), std::memory_order_release);
        }
        // Uploading happens after m_ResultLock is released, so the worker can post further results
        // meanwhile. The record now belongs to this loop alone and is freed once its images are
        // used.
        for (auto& [texture, image] : result->images)
            texture->UploadImage(image);
        DestroyRequest(result);
    }

    if (mode == 1)
    {
        Mutex::AutoLock lock(m_RequestLock);
        for (ProceduralRequest* request : m_Requests)
            DestroyRequest(request);
        m_Requests.clear();
        m_RequestCount.store(0, std::memory_order_release);
    }
}

// Takes no locks, so the answer is a snapshot. The read order follows the path of a record:
// TakeNextRequest sets m_InProcess before it lowers the request count, and PostResult raises the
// result count before it clears m_InProcess. Reading in the opposite order could miss a record on
// the move.
bool ProceduralTextureQueueImpl::IsEmpty() const
{
    return m_LinkingCount.load(std::memory_order_acquire) == 0 &&
           m_PendingCount.load(std::memory_order_acquire) == 0 &&
           m_RequestCount.load(std::memory_order_acquire) == 0 &&
           m_InProcess.load(std::memory_order_acquire) == nullptr &&
           m_ResultCount.load(std::memory_order_acquire) == 0;
}

// Limits a wait to the current load: with generation 4 current, a material loaded in generation 3
// does not hold it up.
bool ProceduralTextureQueueImpl::IsCurrentGeneration(ProceduralMaterial* material, int generation) const
{
    return material != nullptr && material->GetLoadGeneration() == generation;
}

// Checks the stages one lock at a time, in the order records travel, for work of the current load
// generation. Work of other generations may remain when this returns true.
bool ProceduralTextureQueueImpl::IsLevelWorkDone()
{
    const int generation = GetLoadGeneration();
    auto anyOfGeneration = [&](const std::vector<ProceduralRequest*>& list) {
        return std::any_of(list.begin(), list.end(), [&](ProceduralRequest* request) {
            return IsCurrentGeneration(request->material, generation);
        });
    };
    {
        Mutex::AutoLock lock(m_LinkingLock);
        for (ProceduralMaterial* material : m_Linking)
        {
            if (IsCurrentGeneration(material, generation))
                return false;
        }
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (anyOfGeneration(m_Pending))
            return false;
    }
    {
        Mutex::AutoLock lock(m_RequestLock);
        if (anyOfGeneration(m_Requests))
            return false;
    }
    {
        Mutex::AutoLock lock(m_InProcessLock);
        ProceduralRequest* inProcess = m_InProcess.load(std::memory_order_acquire);
        if (inProcess != nullptr && IsCurrentGeneration(inProcess->material, generation))
            return false;
    }
    {
        Mutex::AutoLock lock(m_ResultLock);
        if (anyOfGeneration(m_Results))
            return false;
    }
    return true;
}

// Blocks until the current generation has no work left, uploads included. Off the main thread it
// only polls, so the main thread must keep calling Update for results to drain.
void ProceduralTextureQueueImpl::WaitForLevelWork(LoadProgress* progress)
{
    m_Waiting = true;
    size_t remaining = m_LinkingCount.load(std::memory_order_acquire);
    if (progress != nullptr)
        progress->total += float(remaining);
    while (!IsLevelWorkDone())
    {
        // On the main thread nobody else would run Update, and finished records would sit in
        // m_Results and keep the loop going.
        if (Thread::GetCurrentThreadID() == Thread::GetMainThreadID())
            Update(0);
        if (progress != nullptr)
        {
            // Progress counts materials leaving the linking list: a drop from 10 to 7 advances by
            // 3. A rise advances nothing and only moves the baseline.
            const size_t now = m_LinkingCount.load(std::memory_order_acquire);
            if (now < remaining)
                progress->Advance(float(remaining - now));
            remaining = now;
        }
        Thread::Sleep(0.001);
    }
    m_Waiting = false;
}

// Records a new input value without starting generation; RequestRebuild does that. Changes to the
// same input merge by name, so the last value set before the rebuild wins.
void ProceduralTextureQueueImpl::QueueInputChange(ProceduralMaterial* material, const char* name,
                                                  const SubstanceValueChange& value)
{
    if (material == nullptr || material->IsBroken())
        return;
    // Without linked data there is nothing to generate from yet, so the value goes straight into
    // the material.
    if (material->GetLinkedData() == nullptr)
    {
        material->SetInputValue(name, value);
        return;
    }
    {
        // A request not yet taken can still absorb the change. Once it is in process it has left
        // this list, and the change starts a new pending record instead.
        Mutex::AutoLock lock(m_RequestLock);
        auto found = FindRecordOf(m_Requests, material);
        if (found != m_Requests.end())
        {
            (*found)->inputs[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        auto found = FindRecordOf(m_Pending, material);
        if (found != m_Pending.end())
        {
            (*found)->inputs[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_LinkingLock);
        if (std::find(m_Linking.begin(), m_Linking.end(), material) != m_Linking.end())
        {
            material->SetInputValue(name, value);
            return;
        }
    }
    ProceduralRequest* record = new ProceduralRequest();
    record->material = material;
    record->inputs[name] = value;
    Mutex::AutoLock lock(m_PendingLock);
    m_Pending.push_back(record);
    m_PendingCount.store(m_Pending.size(), std::memory_order_release);
}

// Asks for the material's textures to be generated again, linking it first if needed. Repeated
// calls before the worker takes the request leave a single one.
void ProceduralTextureQueueImpl::RequestRebuild(ProceduralMaterial* material)
{
    if (material == nullptr || material->IsBroken())
        return;
    if (material->GetLinkedData() == nullptr)
    {
        // The flag is set before RequestLink, because the material can be taken for linking as
        // soon as it is listed.
        const int behavior = material->GetLoadingBehavior();
        if (IsGameRunning() && (behavior == 0 || behavior == 5))
            material->SetFlag(kProceduralKeepForGeneration, true);
        RequestLink(material);
        return;
    }
    // The count is read first to avoid the lock when the list is empty; the search itself needs
    // the lock.
    if (m_RequestCount.load(std::memory_order_acquire) != 0)
    {
        Mutex::AutoLock lock(m_RequestLock);
        if (FindRecordOf(m_Requests, material) != m_Requests.end())
            return;
    }
    if (m_PendingCount.load(std::memory_order_acquire) != 0)
    {
        Mutex::AutoLock lock(m_PendingLock);
        auto found = FindRecordOf(m_Pending, material);
        if (found != m_Pending.end())
        {
            ProceduralRequest* record = *found;
            {
                // The same record moves over with its gathered inputs. It joins m_Requests before
                // it leaves m_Pending, so IsLevelWorkDone cannot see it in neither. Code that
                // needs both locks must take the pending one first, as here, or it can deadlock.
                Mutex::AutoLock requestLock(m_RequestLock);
                m_Requests.push_back(record);
                m_RequestCount.store(m_Requests.size(), std::memory_order_release);
            }
            m_Pending.erase(found);
            m_PendingCount.store(m_Pending.size(), std::memory_order_release);
            return;
        }
    }
    // No input changed, so the request carries an empty input map and simply regenerates.
    ProceduralRequest* record = new ProceduralRequest();
    record->material = material;
    Mutex::AutoLock lock(m_RequestLock);
    m_Requests.push_back(record);
    m_RequestCount.store(m_Requests.size(), std::memory_order_release);
}

// Lists the material for linking once; null, broken and already linked materials are ignored.
void ProceduralTextureQueueImpl::RequestLink(ProceduralMaterial* material)
{
    if (material == nullptr || material->IsBroken() || material->GetLinkedData() != nullptr)
        return;
    {
        Mutex::AutoLock lock(m_PendingLock);
        auto found = FindRecordOf(m_Pending, material);
        if (found != m_Pending.end())
        {
            ProceduralRequest* record = *found;
            // TakeLinkingList creates fresh records without inputs, so pending values must be
            // written into the material here or they would be lost with the record.
            for (const auto& [name, value] : record->inputs)
                material->SetInputValue(name.c_str(), value);
            m_Pending.erase(found);
            m_PendingCount.store(m_Pending.size(), std::memory_order_release);
            DestroyRequest(record);
        }
    }
    Mutex::AutoLock lock(m_LinkingLock);
    if (std::find(m_Linking.begin(), m_Linking.end(), material) == m_Linking.end())
    {
        m_Linking.push_back(material);
        m_LinkingCount.store(m_Linking.size(), std::memory_order_release);
    }
}

// The animated flag must stay set while the material is listed, since Unregister checks it before
// removing the entry.
void ProceduralTextureQueueImpl::RegisterAnimated(ProceduralMaterial* material)
{
    if (material == nullptr || (material->GetFlags() & kProceduralAnimated) == 0)
        return;
    Mutex::AutoLock lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

// Withdraws a material and may block until related generation ends, so the thread that processes
// the request must not call it for the same linked data. A second call returns at once through the
// flag set at the end.
void ProceduralTextureQueueImpl::Unregister(ProceduralMaterial* material)
{
    if (material == nullptr || (material->GetFlags() & kProceduralUnregistered) != 0)
        return;
    if ((material->GetFlags() & kProceduralAnimated) != 0)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
    }
    {
        Mutex::AutoLock animatedLock(m_AnimatedLock);
        Mutex::AutoLock leavingLock(m_LeavingLock);
        Mutex::AutoLock linkingLock(m_LinkingLock);
        m_Linking.erase(std::remove(m_Linking.begin(), m_Linking.end(), material), m_Linking.end());
        m_LinkingCount.store(m_Linking.size(), std::memory_order_release);
    }
    {
        Mutex::AutoLock lock(m_RequestLock);
        for (auto it = m_Requests.begin(); it != m_Requests.end();)
        {
            if ((*it)->material == material)
            {
                DestroyRequest(*it);
                it = m_Requests.erase(it);
            }
            else
            {
                ++it;
            }
        }
        m_RequestCount.store(m_Requests.size(), std::memory_order_release);
    }
    m_InProcessLock.Lock();
    for (;;)
    {
        ProceduralRequest* inProcess = m_InProcess.load(std::memory_order_acquire);
        // Compares linked data, not materials: if A and B share linked data, unregistering B also
        // waits while A is in process.
        if (inProcess == nullptr || inProcess->material->GetLinkedData() != material->GetLinkedData())
            break;
        // The lock is released between polls because PostResult needs it to clear m_InProcess.
        m_InProcessLock.Unlock();
        Thread::Sleep(0.001);
        m_InProcessLock.Lock();
    }
    m_InProcessLock.Unlock();
    {
        // Must follow the wait: PostResult adds the result before it clears m_InProcess, so a
        // request that just finished is already in this list.
        Mutex::AutoLock lock(m_ResultLock);
        auto found = FindRecordOf(m_Results, material);
        if (found != m_Results.end())
        {
            DestroyRequest(*found);
            m_Results.erase(found);
            m_ResultCount.store(m_Results.size(), std::memory_order_release);
        }
    }
    {
        Mutex::AutoLock lock(m_CurrentMaterialLock);
        if (m_CurrentMaterial == material)
            m_CurrentMaterial = nullptr;
    }
    material->SetFlag(kProceduralUnregistered, true);
}

// Acts on the whole material, so queued work for its other textures is withdrawn too.
void ProceduralTextureQueueImpl::UnregisterTextureMaterial(ProceduralTexture* texture)
{
    if (texture != nullptr && texture->GetMaterial() != nullptr)
        Unregister(texture->GetMaterial());
}

// Turns the linking list into records that the caller then owns, in list order and with empty
// inputs.
std::vector<ProceduralRequest*> ProceduralTextureQueueImpl::TakeLinkingList()
{
    Mutex::AutoLock lock(m_LinkingLock);
    std::vector<ProceduralRequest*> records;
    for (ProceduralMaterial* material : m_Linking)
    {
        ProceduralRequest* record = new ProceduralRequest();
        record->material = material;
        records.push_back(record);
    }
    // Only the first record is published, and before the count drops to 0, so IsEmpty does not
    // report an idle queue in between.
    if (!records.empty())
        m_InProcess.store(records.front(), std::memory_order_release);
    m_Linking.clear();
    m_LinkingCount.store(0, std::memory_order_release);
    return records;
}

// Hands over the oldest request, or null if there is none. The caller owns it until PostResult
// gives it back.
ProceduralRequest* ProceduralTextureQueueImpl::TakeNextRequest()
{
    Mutex::AutoLock lock(m_RequestLock);
    if (m_Requests.empty())
        return nullptr;
    ProceduralRequest* record = m_Requests.front();
    m_InProcess.store(record, std::memory_order_release);
    m_Requests.erase(m_Requests.begin());
    m_RequestCount.store(m_Requests.size(), std::memory_order_release);
    return record;
}

void ProceduralTextureQueueImpl::PostResult(ProceduralRequest* request)
{
    {
        Mutex::AutoLock lock(m_ResultLock);
        m_Results.push_back(request);
        m_ResultCount.store(m_Results.size(), std::memory_order_release);
    }
    Mutex::AutoLock lock(m_InProcessLock);
    // Records from TakeLinkingList after the first are not published there, so posting one must
    // not clear another record's entry.
    if (m_InProcess.load(std::memory_order_acquire) == request)
        m_InProcess.store(nullptr, std::memory_order_release);
}

size_t ProceduralTextureQueueImpl::GetAnimatedCount()
{
    Mutex::AutoLock lock(m_AnimatedLock);
    return m_Animated.size();
}

// Returns a copy, so it stays valid after the locks are released. Queued requests come before
// pending records; a request already in process is not consulted, and with neither found the map
// is empty.
std::map<std::string, SubstanceValueChange> ProceduralTextureQueueImpl::GetRequestInputs(ProceduralMaterial* material)
{
    {
        Mutex::AutoLock lock(m_RequestLock);
        auto found = FindRecordOf(m_Requests, material);
        if (found != m_Requests.end())
            return (*found)->inputs;
    }
    Mutex::AutoLock lock(m_PendingLock);
    auto found = FindRecordOf(m_Pending, material);
    if (found != m_Pending.end())
        return (*found)->inputs;
    return {};
}
