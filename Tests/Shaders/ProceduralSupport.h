#pragma once

// Procedural materials made straight by the tests (the class has no registry
// entry), an installed generation queue, and a worker that honours the
// queue's contract: it clears the signalled flag first, links the linking
// list, takes requests in order, applies their input changes and posts
// results with one solid-colour image per texture.

#include <atomic>
#include <thread>

#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTextureQueue.h"

namespace ProceduralTests
{
ProceduralMaterial* MakeProceduralMaterial();
void DestroyProceduralMaterial(ProceduralMaterial* material);

SubstanceInput MakeInput(const char* name, int internalType, uint32_t flags = kSubstanceInputPush);

// Installs a queue while alive.
struct InstalledQueue
{
    InstalledQueue() { SetProceduralTextureQueue(&queue); }
    ~InstalledQueue() { SetProceduralTextureQueue(nullptr); }
    ProceduralTextureQueueImpl queue;
};

class TestWorker
{
public:
    explicit TestWorker(ProceduralTextureQueueImpl& queue);
    ~TestWorker();
    // Records generated so far.
    int GetGeneratedCount() const { return m_Generated.load(); }

private:
    void Run();
    void Generate(ProceduralRequest* request);

    ProceduralTextureQueueImpl& m_Queue;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Generated{0};
    std::thread m_Thread;
};
} // namespace ProceduralTests
