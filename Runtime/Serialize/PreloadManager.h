#pragma once

#include <semaphore.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Runtime/Serialize/AwakeQueue.h"

// An operation of the preload manager: read on the loading thread, then
// (when it needs it) finished on the main thread.
class PreloadManagerOperation : public AsyncOperation
{
public:
    virtual void RunOnLoadingThread() = 0;
    virtual bool IntegrateOnMainThread() = 0;
    virtual bool NeedsMainThreadIntegration() = 0;
    virtual bool MustCompleteNextFrame() = 0;
};

// One level load: the level's preload data and shared assets, then its scene
// objects, read on the loading thread and integrated into the scene on the
// main thread once scene activation is allowed.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum LoadMode
    {
        kLoadLevel = 0,
        kLoadAdditiveLevel = 1,
        kLoadStartupScene = 2
    };

    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                          int loadMode, bool mustCompleteNextFrame);

    bool IsDone() override { return m_IsDone.load(); }
    float GetProgress() override { return m_Progress.load(); }
    int GetPriority() override { return m_Priority.load(); }
    void SetPriority(int priority) override { m_Priority = priority; }
    bool GetAllowCompletion() override { return m_AllowSceneActivation.load(); }
    void SetAllowCompletion(bool allow) override { m_AllowSceneActivation = allow; }

    void RunOnLoadingThread() override;
    bool IntegrateOnMainThread() override;
    bool NeedsMainThreadIntegration() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    int GetLevelIndex() const { return m_LevelIndex; }
    const std::string& GetLevelPath() const { return m_LevelPath; }
    const std::vector<int>& GetPreloadList() const { return m_PreloadList; }

private:
    std::atomic<int> m_Priority;
    std::atomic<bool> m_IsDone;
    std::atomic<float> m_Progress;
    std::atomic<bool> m_AllowSceneActivation;
    std::vector<int> m_PreloadList;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_LoadMode;
    bool m_MustCompleteNextFrame;
    AwakeQueue m_AwakeQueue;
};

// Runs every level load of the player: a queue of operations read one at a
// time on the loading thread "ArdynPreload", and their integration on the
// main thread within a per-frame budget.
class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference of its own.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame from the player loop.
    void FrameUpdate();
    // force integrates a waiting operation even when it does not allow scene
    // activation.
    void IntegrationStep(bool force);
    void WaitForAllOperations();
    bool IsBusy();
    void Stop();

    int GetLoadingPriority() const { return m_Priority; }
    void SetLoadingPriority(int priority);
    // Seconds of integration per frame for a background-loading priority.
    static double GetIntegrationBudget(int priority);

    // Benchmarks of the frame switch off the 1 ms sleep that begins every
    // integration step, so the frame's own work can be timed apart from it;
    // the player never does.
    void SetIntegrationSleepForBenchmarks(bool sleep) { m_IntegrationSleep = sleep; }

    // In virtual time every frame finishes the loads queued before it (up to
    // one held back by its scene activation): otherwise the number of frames
    // a load takes would follow the loading thread's speed on the wall clock,
    // and two runs of the same input would differ. Kept across engine
    // restarts; off by default.
    static void SetFinishLoadsEachFrame(bool finish);

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // A level read and waiting for the main thread to integrate it.
    bool HasOperationAwaitingIntegration() const { return m_AwaitingIntegration.load() != nullptr; }

private:
    static int LoadingThreadMain(void* userData);
    void RunLoadingThread();
    void CompleteFinishedOperations();
    // The waiting operation does not allow its scene activation yet.
    bool IsActivationHeld();
    // Integration steps until no operation is left, or, when asked, until the
    // one waiting holds back its scene activation.
    void FinishOperations(bool untilHeldActivation);
    static void PostSemaphore(sem_t& semaphore);
    static void WaitOnSemaphore(sem_t& semaphore);

    Thread m_Thread;
    int m_Priority;
    bool m_IntegrationSleep = true;
    sem_t m_WorkAvailable;
    sem_t m_IntegrationDone;
    Mutex m_QueueMutex;
    Mutex m_IntegrationMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration;
    std::atomic<bool> m_QuitRequested;
    bool m_Stopping;
};

PreloadManager& GetPreloadManager();
void DeletePreloadManager();
void StopPreloadManager();

// Integrating a loaded level into the scene (replacing the level, adding to
// it, or the first level) is the player's level loading, above this layer; it
// installs its function at start-up. Without one the level's objects are only
// registered and woken in execution order.
typedef void LevelIntegrationFunction(int loadMode, int levelIndex, const std::string& levelPath,
                                      AwakeQueue& queue);
void SetLevelIntegrationFunction(LevelIntegrationFunction* integrate);

// Run by the additive level load once the loaded objects are registered and
// before they wake: the rendering library installs the merge of the loaded
// level's lightmaps into the current ones (appending them and moving the
// loaded renderers' lightmap indices past the current ones).
typedef void AdditiveLevelLoadHook(AwakeQueue& queue);
void SetAdditiveLevelLoadHook(AdditiveLevelLoadHook* hook);
void RunAdditiveLevelLoadHook(AwakeQueue& queue);

// Run on the main thread at the start of every integration step and before
// a level load is integrated: the rendering library installs the upload of
// the textures the loading thread read.
typedef void PendingUploadsHook();
void SetPendingUploadsHook(PendingUploadsHook* hook);

// Creates and queues a level load; the caller owns the one reference it gets.
PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int levelIndex, int loadMode, bool mustCompleteNextFrame);
