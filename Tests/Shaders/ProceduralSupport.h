#pragma once

// Procedural materials made straight by the tests (the class has no
// factory), packages holding assemblies of the procedural-texture kit
// stand-in, an installed generation queue and kit, and a worker that honours
// the queue's contract: it clears the signalled flag first, links the whole
// linking list with PackSubstances under the input lock, takes requests in order,
// generates through the linked engine handle and posts the results.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/ProceduralTextureKit/ProceduralTextureKit.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTexture.h"
#include "Runtime/Shaders/ProceduralTextureQueue.h"
#include "Runtime/Shaders/SubstanceArchive.h"

namespace ProceduralTests
{
ProceduralMaterial* MakeProceduralMaterial();
void DestroyProceduralMaterial(ProceduralMaterial* material);
// Any object: destroyed under the object-table lock, as the engine does.
void DestroyProceduralObject(Object* object);

SubstanceInput MakeInput(const char* name, int internalType, uint32_t flags = kSubstanceInputPush);
// A linked record that no kit made (no engine handle), held by one material.
LinkedSubstanceData* NewLinkedRecord();

// The kit stand-in and a queue with a kit context, installed while alive.
struct InstalledQueue
{
    InstalledQueue();
    ~InstalledQueue();
    SubstanceContext* kitContext = nullptr;
    ProceduralTextureQueueImpl queue;
};

// Two prototypes of one assembly:
//   "Bricks": inputs "a" (UID 10, float), "b" (11, float), "colour" (12,
//   float4), "$outputsize" (13, int2), "$randomseed" (14, int); outputs
//   "diffuse" (20: colour's four components) and "height" (21: a, b, 0, 1).
//   "Tiles": input "tint" (30, float4); output "diffuse" (40: tint).
ProceduralTextureKit::Assembly MakeTestAssembly();

// Packages and the materials and textures made on them, destroyed with it.
class ProceduralScene
{
public:
    explicit ProceduralScene(const ProceduralTextureKit::Assembly& assembly = MakeTestAssembly());
    ~ProceduralScene();

    SubstanceArchive* GetPackage() const { return m_Package; }
    // A material on the prototype with the prototype's inputs (UIDs not yet
    // learnt unless known is set) and one texture per output, each of the
    // given "Format"; resolved, not linked.
    ProceduralMaterial* MakeMaterial(const std::string& prototype, int format = 1, bool knownUIDs = true);
    ProceduralTexture* MakeTexture(uint32_t outputUID, int format);
    // Links the materials as one list, as the worker does.
    static void Link(const std::vector<ProceduralMaterial*>& materials);

private:
    ProceduralTextureKit::Assembly m_Assembly;
    SubstanceArchive* m_Package = nullptr;
    // Instance IDs: tests may destroy what the scene made.
    std::vector<int> m_Materials, m_Others;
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
