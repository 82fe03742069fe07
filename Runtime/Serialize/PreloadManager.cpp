/*
 * Loads levels in the background and finishes them on the main thread. AddToQueue hands an
 * operation to the loading thread, which runs the one with the highest priority and, if it has a
 * scene, parks it in m_AwaitingIntegration and blocks. IntegrationStep on the main thread
 * integrates it, releases the loading thread through m_IntegrationDone and later runs the
 * completion callback. m_QueueMutex guards the queue, the finished list and m_Current, while
 * m_IntegrationMutex marks the time an operation is running.
 */
#include "Runtime/Serialize/PreloadManager.h"

#include <cerrno>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"

namespace
{
const uint32_t kLoadingThreadStackSize = 0x80000;
const int kLoadingThreadProcessor = 1;
// Reading accounts for progress up to this value and integration sets the rest, so a level whose
// activation is held stays at 0.9.
const float kLevelReadProgress = 0.9f;

// Created by the first GetPreloadManager call and null again after DeletePreloadManager.
PreloadManager* gPreloadManager = nullptr;
LevelIntegrationFunction* gLevelIntegration = nullptr;
AdditiveLevelLoadHook* gAdditiveLevelLoadHook = nullptr;
PendingUploadsHook* gPendingUploadsHook = nullptr;

void RunPendingUploadsHook()
{
    if (gPendingUploadsHook != nullptr)
        gPendingUploadsHook();
}

void LogSemaphoreFailure(const char* action, int error)
{
    LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Failed to %s a semaphore (errno:%d)\n", action, error);
}
} // namespace

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int levelIndex, int loadMode, bool mustCompleteNextFrame)
    : m_Priority(0)
    , m_IsDone(false)
    , m_Progress(0.0f)
    , m_AllowSceneActivation(true)
    , m_LevelIndex(levelIndex)
    , m_LevelPath(levelPath)
    , m_SharedAssetsPath(sharedAssetsPath)
    , m_LoadMode(loadMode)
    , m_MustCompleteNextFrame(mustCompleteNextFrame)
    , m_AwakeQueue(kMemSerializationId)
{
}

namespace
{
// Procedural textures a load's objects ask for belong to that load: it waits
// for them before it counts as read.
void WaitForProceduralTextures(LoadProgress& progress)
{
    if (ProceduralTextureQueue* queue = GetIShaders().GetProceduralTextureQueue())
        queue->WaitForLevelWork(&progress);
}
} // namespace

// Reads the preload list, the listed objects, the remaining shared assets and finally the scene. A
// load with a level path ends here with m_IsDone still false, since IntegrateOnMainThread
// completes it; one without a level path completes itself.
void PreloadLevelOperation::RunOnLoadingThread()
{
    PersistentManager& manager = GetPersistentManager();
    if (ProceduralTextureQueue* queue = GetIShaders().GetProceduralTextureQueue())
        queue->AdvanceLoadGeneration();

    if (!m_SharedAssetsPath.empty())
    {
        const int preloadID = manager.GetInstanceIDFromPathAndPathID(m_SharedAssetsPath, 1);
        // A live object has to be looked up first: ReadObjectThreaded does not read it again and
        // finds nothing in the activation queue, so it would return null.
        Object* preload = FindObjectForInstanceIDLocked(preloadID);
        if (preload == nullptr)
            preload = manager.ReadObjectThreaded(preloadID);
        // The class is checked before the cast below; an object of another class simply leaves the
        // preload list empty.
        if (preload != nullptr && IsDerivedFrom(preload->GetStoredClassID(), ClassID::PreloadData))
        {
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(preload)->m_Assets)
                m_PreloadList.push_back(asset.GetInstanceID());
        }
    }

    // The level's objects, without the managers a level must not replace.
    std::vector<int> scenePathIDs;
    if (!m_LevelPath.empty())
    {
        // The lock is held for as long as the file pointer is used.
        manager.Lock();
        if (SerializedAssetFile* file = manager.GetSerializedFileForPath(m_LevelPath))
        {
            std::vector<int> listed;
            file->ListObjects(listed);
            for (int pathID : listed)
            {
                // Global managers are always left out. An additive load also leaves out the level
                // managers except LightmapSettings, so that the current level keeps its own.
                const int classID = file->GetClassID(pathID);
                if (IsDerivedFrom(classID, ClassID::GlobalGameManager))
                    continue;
                if (!IsDerivedFrom(classID, ClassID::LevelGameManager) || m_LoadMode != kLoadAdditiveLevel ||
                    classID == ClassID::LightmapSettings)
                    scenePathIDs.push_back(pathID);
            }
        }
        manager.Unlock();
    }

    LoadProgress progress(&m_Progress, kLevelReadProgress, float(m_PreloadList.size() + scenePathIDs.size()));
    manager.ReadObjectsThreaded(m_PreloadList.data(), int(m_PreloadList.size()), progress);

    if (!m_LevelPath.empty())
    {
        if (!m_SharedAssetsPath.empty())
            manager.ReadFileThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, progress);
        // The assets must be live before the scene is read, and the queue must be empty so that
        // the awake queue receives only what is read after this. It comes before Lock because the
        // main thread may need the manager while integrating.
        manager.WaitForIntegration();
        // One lock spans the scene read and the transfer to m_AwakeQueue, so that both happen as
        // one step for other users of the manager.
        manager.Lock();
        std::vector<int> sceneIDs(scenePathIDs.size());
        manager.ReadFileThreaded(m_LevelPath, scenePathIDs.data(), sceneIDs.data(), int(scenePathIDs.size()), true,
                                 progress);
        manager.MoveLoadedToAwakeQueue(m_AwakeQueue);
        manager.Unlock();
        WaitForProceduralTextures(progress);
        m_Progress = kLevelReadProgress;
        return;
    }

    manager.WaitForIntegration();
    WaitForProceduralTextures(progress);
    m_Progress = 1.0f;
    // m_IsDone is written last, so a thread that sees the load as done also sees its final
    // progress.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_IsDone = true;
}

// The level's objects wait in m_AwakeQueue until this call. The pending uploads run first, so the
// textures read with the level are handled before its objects wake.
bool PreloadLevelOperation::IntegrateOnMainThread()
{
    RunPendingUploadsHook();
    if (gLevelIntegration != nullptr)
        gLevelIntegration(m_LoadMode, m_LevelIndex, m_LevelPath, m_AwakeQueue);
    else
    {
        // All objects are registered before any wakes, as one may look up another by ID.
        m_AwakeQueue.RegisterObjects();
        m_AwakeQueue.AwakeAllByExecutionOrder(kOnLoadedIntegratedFromThread);
    }
    m_PreloadList.clear();
    m_PreloadList.shrink_to_fit();
    m_AwakeQueue.Clear();
    m_Progress = 1.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_IsDone = true;
    return true;
}

PreloadManager::PreloadManager()
    : m_Priority(kNormalPriority)
    , m_Current(nullptr)
    , m_AwaitingIntegration(nullptr)
    , m_QuitRequested(false)
    , m_Stopping(false)
{
    m_Thread.SetName("ArdynPreload");
    m_Thread.SetRunsScripts(true);
    // Both semaphores start at zero, so the first wait on each blocks until there is a matching
    // post.
    if (sem_init(&m_WorkAvailable, 0, 0) != 0)
        LogSemaphoreFailure("open", errno);
    if (sem_init(&m_IntegrationDone, 0, 0) != 0)
        LogSemaphoreFailure("open", errno);
}

// The thread has to be gone before the semaphores are destroyed, because destroying one that a
// thread is waiting on is undefined.
PreloadManager::~PreloadManager()
{
    Stop();
    if (sem_destroy(&m_WorkAvailable) != 0)
        LogSemaphoreFailure("close", errno);
    if (sem_destroy(&m_IntegrationDone) != 0)
        LogSemaphoreFailure("close", errno);
}

void PreloadManager::PostSemaphore(sem_t& semaphore)
{
    if (sem_post(&semaphore) != 0)
        LogSemaphoreFailure("post to", errno);
}

// Any other failure is logged and then treated like a wake-up, so callers go on after it.
void PreloadManager::WaitOnSemaphore(sem_t& semaphore)
{
    for (;;)
    {
        if (sem_wait(&semaphore) == 0)
            return;
        // A signal interrupting the wait is not a failure.
        if (errno != EINTR)
        {
            LogSemaphoreFailure("wait on", errno);
            return;
        }
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    // The queue's own reference, given back in CompleteFinishedOperations, or in Stop if the
    // operation never ran.
    operation->Retain();
    m_Queue.push_back(operation);
    // Posted with the queue mutex held. The loading thread discards signals under the same mutex
    // and only when the queue is empty, so it cannot discard the one for this operation.
    PostSemaphore(m_WorkAvailable);
}

int PreloadManager::LoadingThreadMain(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunLoadingThread();
    return 0;
}

void PreloadManager::RunLoadingThread()
{
    // Script objects read here construct managed objects: the thread belongs
    // to the managed runtime while it runs.
    GetIScripting().AttachCurrentThread();
    // The quit flag is read between operations only, so an operation that has started is always
    // carried through.
    while (!m_QuitRequested.load())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            // Signals for work that is gone are dropped, so the wait below
            // blocks until new work is queued.
            while (sem_trywait(&m_WorkAvailable) == 0)
            {
            }
            // Unlocked before the wait, as AddToQueue needs the mutex to add the work that ends
            // it.
            m_QueueMutex.Unlock();
            WaitOnSemaphore(m_WorkAvailable);
            // Starts over instead of assuming there is work: Stop also posts this semaphore with
            // an empty queue.
            continue;
        }
        // The comparison is strict, so the oldest of equal priorities wins: with priorities 0, 2,
        // 2 the entry at index 1 is chosen.
        size_t chosen = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
        {
            if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority())
                chosen = i;
        }
        PreloadManagerOperation* operation = m_Queue[chosen];
        m_Queue.erase(m_Queue.begin() + long(chosen));
        // Set under the same lock that removes the operation from the queue, so IsBusy cannot
        // catch it between the two.
        m_Current = operation;
        m_QueueMutex.Unlock();

        // Held while the operation runs, which is how IsBusy on another thread recognises a read
        // in progress.
        m_IntegrationMutex.Lock();
        operation->RunOnLoadingThread();
        if (operation->NeedsMainThreadIntegration())
        {
            m_AwaitingIntegration.store(operation);
            m_IntegrationMutex.Unlock();
            GetPersistentManager().GetLoadingProgress().Signal();
            // Nothing else is read until the main thread has integrated this operation, so at most
            // one waits at a time. m_Current stays set and keeps IsBusy true meanwhile.
            WaitOnSemaphore(m_IntegrationDone);
            m_IntegrationMutex.Lock();
        }
        m_QueueMutex.Lock();
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_IntegrationMutex.Unlock();
        // Ends the pause in FinishOperations early, so that the finished operation is noticed at
        // once.
        GetPersistentManager().GetLoadingProgress().Signal();
    }
    GetIScripting().DetachCurrentThread();
}

// The higher the priority, the more of a frame goes to integration: 10 ms at normal and 50 ms at
// high, which is longer than a whole frame at 60 frames per second. Unknown values get the same 4
// ms as below normal.
double PreloadManager::GetIntegrationBudget(int priority)
{
    switch (priority)
    {
        case kLowPriority:
            return 0.002;
        case kBelowNormalPriority:
            return 0.004;
        case kNormalPriority:
            return 0.010;
        case kHighPriority:
            return 0.050;
        default:
            return 0.004;
    }
}

void PreloadManager::SetLoadingPriority(int priority)
{
    // Like the thread service, a priority only takes while the thread runs.
    if (!m_Thread.IsRunning())
        return;
    m_Priority = priority;
    m_Thread.SetPriority(ThreadPriority(priority));
}

// Must run on the main thread, and regularly: the loading thread blocks until these steps empty
// the activation queue and integrate the waiting level.
void PreloadManager::IntegrationStep(bool force)
{
    if (m_IntegrationSleep)
        Thread::Sleep(0.001);
    RunPendingUploadsHook();

    bool hasWork;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Copied out so that the mutex is free again before the thread starts and asks for it.
        hasWork = !m_Queue.empty();
    }
    // The thread is started when there is first something to do. m_Stopping keeps the steps made
    // by Stop from starting it again for operations still in the queue.
    if (!m_Stopping && hasWork && !m_Thread.IsRunning())
    {
        // Stop leaves this flag set, and a new thread would otherwise exit at once.
        m_QuitRequested = false;
        m_Thread.SetPriority(ThreadPriority(m_Priority));
        m_Thread.Run(LoadingThreadMain, this, kLoadingThreadStackSize, kLoadingThreadProcessor);
    }

    // The loading thread may be blocked in WaitForProceduralTextures, so unfinished level work is
    // moved along here.
    if (ProceduralTextureQueue* queue = GetIShaders().GetProceduralTextureQueue())
        if (!queue->IsLevelWorkDone())
            queue->Update(0);

    GetPersistentManager().IntegrateStep(GetIntegrationBudget(m_Priority));

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load();
    if (awaiting != nullptr && (awaiting->GetAllowCompletion() || force))
    {
        // Cleared before the integration, so that the operation no longer counts as waiting while
        // its objects wake.
        m_AwaitingIntegration.store(nullptr);
        awaiting->IntegrateOnMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        // Posted only when the integration is complete, because the loading thread then lists the
        // operation as finished and goes on to the next one.
        PostSemaphore(m_IntegrationDone);
    }

    CompleteFinishedOperations();
}

void PreloadManager::CompleteFinishedOperations()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Swapped out so that the callbacks run without the mutex; a callback that queues another
        // load would otherwise lock it a second time.
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

// An operation in m_Finished does not count, so this can be false while its completion callback is
// still to run.
bool PreloadManager::IsBusy()
{
    if (m_IntegrationMutex.IsLockedByOtherThread())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

namespace
{
std::atomic<bool> gFinishLoadsEachFrame{false};
}

void PreloadManager::SetFinishLoadsEachFrame(bool finish)
{
    gFinishLoadsEachFrame.store(finish);
}

bool PreloadManager::IsActivationHeld()
{
    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load();
    return awaiting != nullptr && !awaiting->GetAllowCompletion();
}

// One operation that must complete, whether queued or running, makes this frame wait for all of
// them. Otherwise the frame finishes its loads up to a held activation, or makes a single step.
void PreloadManager::FrameUpdate()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete |= operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete |= m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllOperations();
    else if (gFinishLoadsEachFrame.load())
        FinishOperations(true);
    else
        IntegrationStep(false);
}

// Unlike the wait chosen by gFinishLoadsEachFrame, this one activates a held level instead of
// stopping at it.
void PreloadManager::WaitForAllOperations()
{
    if (IsBusy())
        FinishOperations(false);
}

void PreloadManager::FinishOperations(bool untilHeldActivation)
{
    do
    {
        // Progress signalled before this step is seen by the step itself.
        GetPersistentManager().GetLoadingProgress().DropSignals();
        IntegrationStep(false);
        if (IsActivationHeld())
        {
            if (untilHeldActivation)
                return;
            // No script runs while this wait lasts, so none could allow the
            // held activation: the wait would never end.
            if (PreloadManagerOperation* held = m_AwaitingIntegration.load())
            {
                WarningString(
                    "A level load that must finish now waits for an asynchronous level load whose scene "
                    "activation is held (allowSceneActivation is false): the held level is activated first");
                held->SetAllowCompletion(true);
            }
            // Goes to the loop condition, which is true because the held operation is still
            // m_Current; the next step then integrates it.
            continue;
        }
        // The 20 ms pause between steps ends early when the loading thread
        // waits for integration, hands over a level or finishes an operation.
        if (!GetPersistentManager().HasObjectsToIntegrate() && IsBusy())
            GetPersistentManager().GetLoadingProgress().WaitForSignal(0.02);
    } while (IsBusy());
}

// An operation that is already running is finished, even if its activation is held, while those
// still queued are dropped without running. The manager can be used again afterwards.
void PreloadManager::Stop()
{
    m_Stopping = true;
    m_QuitRequested = true;
    while (m_Thread.IsRunning())
    {
        // Forced, because a loading thread waiting for its level to be integrated would never get
        // to see the quit flag.
        IntegrationStep(true);
        // Wakes a thread that sleeps on an empty queue. Surplus posts do no harm, as
        // RunLoadingThread clears them when it finds no work.
        PostSemaphore(m_WorkAvailable);
        Thread::Sleep(0.01);
    }
    m_Thread.WaitForExit(true);
    // Operations that finished during the shutdown still get their completion callback, before the
    // queued ones have theirs cancelled.
    CompleteFinishedOperations();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
        {
            operation->CancelCompletionCallback();
            operation->Release();
        }
        m_Queue.clear();
        m_Finished.clear();
    }
    m_Stopping = false;
}

PreloadManager& GetPreloadManager()
{
    // The check is not locked, so the first call must not race with another.
    if (gPreloadManager == nullptr)
        gPreloadManager = ARDYN_NEW(PreloadManager, kMemSerializationId)();
    return *gPreloadManager;
}

void DeletePreloadManager()
{
    ARDYN_DELETE(gPreloadManager, kMemSerializationId);
    // Lets a later GetPreloadManager call create a new manager.
    gPreloadManager = nullptr;
}

void StopPreloadManager()
{
    // Does not go through GetPreloadManager, which would create a manager just to stop it.
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

void SetPendingUploadsHook(PendingUploadsHook* hook)
{
    gPendingUploadsHook = hook;
}

void SetAdditiveLevelLoadHook(AdditiveLevelLoadHook* hook)
{
    gAdditiveLevelLoadHook = hook;
}

void RunAdditiveLevelLoadHook(AwakeQueue& queue)
{
    if (gAdditiveLevelLoadHook != nullptr)
        gAdditiveLevelLoadHook(queue);
}

// Null returns to the plain registering and waking in IntegrateOnMainThread.
void SetLevelIntegrationFunction(LevelIntegrationFunction* integrate)
{
    gLevelIntegration = integrate;
}

PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int levelIndex, int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = ARDYN_NEW(PreloadLevelOperation, kMemDefault)(
        levelPath, sharedAssetsPath, levelIndex, loadMode, mustCompleteNextFrame);
    // The queue takes a reference of its own, so the returned pointer remains valid after the load
    // has finished, until the caller releases it.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
