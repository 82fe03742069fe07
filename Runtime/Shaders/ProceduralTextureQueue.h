#pragma once

// The generation queue: the main thread and the loading thread put work into
// its lists, a worker woken by its semaphore takes the work and posts results,
// and the main thread integrates at most 40 results per step.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Semaphore.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Shaders/ProceduralTexture.h"

class ProceduralMaterial;
class ProceduralTexture;

struct ProceduralRequest
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValueChange> inputs;
    std::map<ProceduralTexture*, ProceduralImage> images;
};

class ProceduralTextureQueueImpl : public ProceduralTextureQueue
{
public:
    static constexpr int kMaxResultsPerUpdate = 40;

    // The kit context engine handles are made in (null: the kit's default).
    explicit ProceduralTextureQueueImpl(SubstanceContext* kitContext = nullptr);
    ~ProceduralTextureQueueImpl() override;

    void Update(int mode) override;
    bool IsEmpty() const override;
    bool IsLevelWorkDone() override;
    void WaitForLevelWork(LoadProgress* progress) override;
    int GetLoadGeneration() const override { return m_LoadGeneration.load(std::memory_order_acquire); }
    void AdvanceLoadGeneration() override { m_LoadGeneration.fetch_add(1, std::memory_order_acq_rel); }
    SubstanceContext* GetKitContext() const override { return m_KitContext; }

    void QueueInputChange(ProceduralMaterial* material, const char* name, const SubstanceValueChange& value) override;
    void RequestRebuild(ProceduralMaterial* material) override;
    void RequestLink(ProceduralMaterial* material) override;
    void RegisterAnimated(ProceduralMaterial* material) override;
    void Unregister(ProceduralMaterial* material) override;
    void UnregisterTextureMaterial(ProceduralTexture* texture) override;

    // What the worker uses. It waits on the semaphore, clears the signalled
    // flag, then takes work: the linking list under lock D, requests in order
    // under lock B (marking the in-process one under lock E), and posts
    // results under lock C.
    Semaphore& GetWorkerSemaphore() { return m_WorkerSemaphore; }
    void ClearWorkerSignalled() { m_WorkerSignalled.store(0, std::memory_order_seq_cst); }
    // Every material of the linking list, removed from it, each as a new
    // record; the first record is now the in-process request, so the queue
    // does not look empty while the batch is linked and generated. Post the
    // first record last.
    std::vector<ProceduralRequest*> TakeLinkingList();
    // The first request, removed from the list and now in process; null when
    // none.
    ProceduralRequest* TakeNextRequest();
    // Appends the in-process record to the results, then clears the
    // in-process request, so the queue never looks empty in between.
    void PostResult(ProceduralRequest* request);

    size_t GetPendingInputChangeCount() const { return m_PendingCount.load(std::memory_order_acquire); }
    size_t GetRequestCount() const { return m_RequestCount.load(std::memory_order_acquire); }
    size_t GetResultCount() const { return m_ResultCount.load(std::memory_order_acquire); }
    size_t GetLinkingCount() const { return m_LinkingCount.load(std::memory_order_acquire); }
    size_t GetAnimatedCount();
    // The input changes a request or pending record carries (copies, for tests).
    std::map<std::string, SubstanceValueChange> GetRequestInputs(ProceduralMaterial* material);

private:
    static void DestroyRequest(ProceduralRequest* request);
    bool IsCurrentGeneration(ProceduralMaterial* material, int generation) const;

    SubstanceContext* m_KitContext = nullptr;
    std::atomic<int> m_LoadGeneration{0};

    Mutex m_PendingLock; // A
    std::vector<ProceduralRequest*> m_Pending;
    std::atomic<size_t> m_PendingCount{0};

    Mutex m_RequestLock; // B
    std::vector<ProceduralRequest*> m_Requests;
    std::atomic<size_t> m_RequestCount{0};

    Mutex m_ResultLock; // C
    std::vector<ProceduralRequest*> m_Results;
    std::atomic<size_t> m_ResultCount{0};

    Mutex m_LinkingLock; // D
    std::vector<ProceduralMaterial*> m_Linking;
    std::atomic<size_t> m_LinkingCount{0};

    Mutex m_InProcessLock; // E
    std::atomic<ProceduralRequest*> m_InProcess{nullptr};

    Mutex m_CurrentMaterialLock; // F
    ProceduralMaterial* m_CurrentMaterial = nullptr;

    Mutex m_LeavingLock; // G

    Mutex m_AnimatedLock; // H
    std::vector<ProceduralMaterial*> m_Animated;

    bool m_Waiting = false;
    Semaphore m_WorkerSemaphore;
    std::atomic<int> m_WorkerSignalled{0};
};
