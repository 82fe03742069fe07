/*
 * These tests drive a rebuild queue from the main thread and check how requests become results,
 * and when those results reach the textures. A request waits in the queue until a worker takes it
 * with TakeNextRequest and hands it back through PostResult; Update then integrates finished
 * results in bounded steps. Some tests play the worker on the calling thread to get exact counts,
 * while others run a real worker beside the stepping main thread. The tests on removal rely on one
 * rule: a material may not go away while its request is out with a worker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Tests/Shaders/ProceduralSupport.h"

using namespace ProceduralTests;

namespace
{
// TearDown runs before any member is destroyed, so the materials in m_Made go while the queue
// still exists. MakeLinked materials are destroyed through that list; MakeRealLinked materials
// come from m_Scene and are not added to it.
class ProceduralQueue : public testing::Test
{
protected:
    void SetUp() override { Thread::SetMainThreadID(); }
    void TearDown() override
    {
        for (ProceduralMaterial* material : m_Made)
            DestroyProceduralMaterial(material);
    }
    ProceduralMaterial* MakeLinked()
    {
        ProceduralMaterial* material = MakeProceduralMaterial();
        material->GetInputs() = {MakeInput("a", 0), MakeInput("b", 0)};
        material->SetLinkedData(NewLinkedRecord());
        m_Made.push_back(material);
        return material;
    }
    // A material of the kit stand-in's package, linked.
    ProceduralMaterial* MakeRealLinked()
    {
        ProceduralMaterial* material = m_Scene.MakeMaterial("Bricks");
        ProceduralScene::Link({material});
        return material;
    }
    ProceduralTextureQueueImpl& Queue() { return m_Installed.queue; }

    // Declared first so that it is destroyed last: the scene and its materials go away while the
    // queue is still installed.
    InstalledQueue m_Installed;
    std::vector<ProceduralMaterial*> m_Made;
    ProceduralScene m_Scene;
};

SubstanceValueChange Value(float x)
{
    SubstanceValueChange value;
    value.scalar[0] = x;
    return value;
}

// Generates every request on this thread, as the worker would.
void GenerateAll(ProceduralTextureQueueImpl& queue)
{
    // A null request ends the loop. Each request taken has to be posted back, because the queue
    // counts it as a result only then.
    while (ProceduralRequest* request = queue.TakeNextRequest())
        queue.PostResult(request);
}

TEST_F(ProceduralQueue, AtMostFortyResultsAreIntegratedPerStep)
{
    // 45 is the limit of 40 plus 5, so the first step must leave 5 results and the second must
    // empty the queue.
    for (int i = 0; i < 45; ++i)
        Queue().RequestRebuild(MakeLinked());
    ASSERT_EQ(45u, Queue().GetRequestCount());
    GenerateAll(Queue());
    ASSERT_EQ(45u, Queue().GetResultCount());

    Queue().Update(0);
    EXPECT_EQ(5u, Queue().GetResultCount());
    Queue().Update(0);
    EXPECT_EQ(0u, Queue().GetResultCount());
    EXPECT_TRUE(Queue().IsEmpty());
}

TEST_F(ProceduralQueue, InputChangesTravelWithARebuildOrAreDroppedAtTheNextStep)
{
    ProceduralMaterial* dropped = MakeLinked();
    // No rebuild is open for this material, so the change is only pending. The step discards it,
    // and the rebuild requested afterwards starts with no inputs.
    Queue().QueueInputChange(dropped, "a", Value(1.0f));
    EXPECT_EQ(1u, Queue().GetPendingInputChangeCount());
    Queue().Update(0);
    EXPECT_EQ(0u, Queue().GetPendingInputChangeCount());
    Queue().RequestRebuild(dropped);
    EXPECT_TRUE(Queue().GetRequestInputs(dropped).empty());

    ProceduralMaterial* carried = MakeLinked();
    Queue().QueueInputChange(carried, "a", Value(1.0f));
    // The second change to "a" replaces the first, so the request carries 2 and not 1.
    Queue().QueueInputChange(carried, "a", Value(2.0f));
    Queue().RequestRebuild(carried);
    // The request is already open, so this change joins it directly and the pending count stays at
    // 0.
    Queue().QueueInputChange(carried, "b", Value(3.0f));
    EXPECT_EQ(0u, Queue().GetPendingInputChangeCount());
    const auto inputs = Queue().GetRequestInputs(carried);
    ASSERT_EQ(2u, inputs.size());
    EXPECT_FLOAT_EQ(2.0f, inputs.at("a").scalar[0]);
    EXPECT_FLOAT_EQ(3.0f, inputs.at("b").scalar[0]);
    Queue().Update(0);
    // The two are the request of the dropped material and that of the carried one; mode 0
    // integrates results but leaves open requests alone.
    EXPECT_EQ(2u, Queue().GetRequestCount()) << "requests survive the step";

    // A second request adds nothing.
    Queue().RequestRebuild(carried);
    EXPECT_EQ(2u, Queue().GetRequestCount());
}

TEST_F(ProceduralQueue, UnlinkedMaterialsTakeInputsAtOnceAndJoinTheLinkingListOnce)
{
    ProceduralMaterial* material = MakeLinked();
    // Without linked data there is no rebuild to wait for, so the change below is written straight
    // into the material's own inputs.
    material->ReleaseLinkedData();
    Queue().QueueInputChange(material, "a", Value(4.0f));
    EXPECT_FLOAT_EQ(4.0f, material->GetInputs()[0].value.scalar[0]);
    // A rebuild of an unlinked material puts it on the linking list. The explicit link request
    // that follows finds it there and adds no second entry, and the list alone keeps IsEmpty
    // false.
    Queue().RequestRebuild(material);
    Queue().RequestLink(material);
    EXPECT_EQ(1u, Queue().GetLinkingCount());
    EXPECT_FALSE(Queue().IsEmpty());
}

TEST_F(ProceduralQueue, StepModeOneDropsRequestsAndKeepsResults)
{
    // One result more than a step integrates, then two open requests.
    for (int i = 0; i < 41; ++i)
        Queue().RequestRebuild(MakeLinked());
    GenerateAll(Queue());
    Queue().RequestRebuild(MakeLinked());
    Queue().RequestRebuild(MakeLinked());
    ASSERT_EQ(2u, Queue().GetRequestCount());

    // Mode 1 discards both open requests but still integrates under the usual limit: 41 results
    // less 40 leaves 1 for the next step.
    Queue().Update(1);
    EXPECT_EQ(0u, Queue().GetRequestCount());
    EXPECT_EQ(1u, Queue().GetResultCount());
    Queue().Update(1);
    EXPECT_EQ(0u, Queue().GetResultCount());
}

TEST_F(ProceduralQueue, WaitingReturnsAtOnceWithoutWorkOfTheCurrentGeneration)
{
    Queue().WaitForLevelWork(nullptr);
    ProceduralMaterial* older = MakeLinked();
    // A material takes the load generation current at its creation. Advancing it leaves this one
    // behind, so its request no longer counts as level work.
    Queue().AdvanceLoadGeneration();
    Queue().RequestRebuild(older);
    EXPECT_TRUE(Queue().IsLevelWorkDone());
    // No worker runs in this test, so the call can return only because the older request is
    // ignored; that request is still open afterwards.
    Queue().WaitForLevelWork(nullptr);
    EXPECT_EQ(1u, Queue().GetRequestCount());

    ProceduralMaterial* current = MakeLinked();
    EXPECT_EQ(Queue().GetLoadGeneration(), current->GetLoadGeneration());
    Queue().RequestRebuild(current);
    EXPECT_FALSE(Queue().IsLevelWorkDone());
}

TEST_F(ProceduralQueue, WaitingStepsUntilTheWorkerIsDoneWithoutAnimating)
{
    ProceduralMaterial* animated = MakeLinked();
    animated->SetFlag(kProceduralAnimated, true);
    // A marker value: any animation during the wait would overwrite it.
    animated->SetLastAnimationTime(1.0f);
    Queue().RegisterAnimated(animated);
    Queue().RegisterAnimated(animated);
    EXPECT_EQ(1u, Queue().GetAnimatedCount());

    for (int i = 0; i < 5; ++i)
        Queue().RequestRebuild(MakeRealLinked());
    std::atomic<float> output{0.0f};
    LoadProgress progress(&output, 1.0f, 0.0f);
    {
        // The worker has to exist before the wait begins, since the waiting thread only steps the
        // queue and depends on another thread to generate the five requests.
        TestWorker worker(Queue());
        Queue().WaitForLevelWork(&progress);
        EXPECT_GE(worker.GetGeneratedCount(), 5);
    }
    EXPECT_TRUE(Queue().IsLevelWorkDone());
    EXPECT_FLOAT_EQ(1.0f, animated->GetLastAnimationTime()) << "no animation while waiting";

    // A normal step animates (game time is 0 here, below the last time).
    Queue().Update(0);
    EXPECT_FLOAT_EQ(0.0f, animated->GetLastAnimationTime());
}

TEST_F(ProceduralQueue, UnregisterRemovesTheMaterialEverywhereOnce)
{
    ProceduralMaterial* material = MakeLinked();
    material->SetFlag(kProceduralAnimated, true);
    Queue().RegisterAnimated(material);
    Queue().RequestRebuild(material);
    GenerateAll(Queue());
    // The first request has already become a result, so this second one leaves the material in
    // three places at once: results, requests and the animated list.
    Queue().RequestRebuild(material);
    ASSERT_EQ(1u, Queue().GetResultCount());

    Queue().Unregister(material);
    EXPECT_NE(0u, material->GetFlags() & kProceduralUnregistered);
    EXPECT_EQ(0u, Queue().GetRequestCount());
    EXPECT_EQ(0u, Queue().GetResultCount());
    EXPECT_EQ(0u, Queue().GetAnimatedCount());
    EXPECT_TRUE(Queue().IsEmpty());
    Queue().Unregister(material);
    EXPECT_NE(0u, material->GetFlags() & kProceduralUnregistered);
}

TEST_F(ProceduralQueue, UnregisterDuringAGenerationWaitsForIt)
{
    ProceduralMaterial* material = MakeLinked();
    Queue().RequestRebuild(material);
    // From here until PostResult the request is out with this thread, which stands in for the
    // worker, and Unregister has to block.
    ProceduralRequest* inProcess = Queue().TakeNextRequest();
    ASSERT_NE(nullptr, inProcess);
    std::atomic<bool> unregistered{false};
    std::thread destroyer([&] {
        Queue().Unregister(material);
        unregistered.store(true);
    });
    // The pause gives the other thread time to reach Unregister and block there.
    Thread::Sleep(0.02);
    EXPECT_FALSE(unregistered.load());
    // This has to come before the join: the other thread is waiting for this very result, so
    // joining first would never return.
    Queue().PostResult(inProcess);
    destroyer.join();
    EXPECT_TRUE(unregistered.load());
    EXPECT_EQ(0u, Queue().GetResultCount()) << "its finished result went with it";
}

TEST_F(ProceduralQueue, LoadingThreadWorkerAndMainThreadRunTogether)
{
    std::vector<ProceduralMaterial*> unlinked;
    for (int i = 0; i < 64; ++i)
        unlinked.push_back(m_Scene.MakeMaterial("Bricks"));
    {
        TestWorker worker(Queue());
        std::thread loader([&] {
            for (int round = 0; round < 20; ++round)
            {
                // All 64 materials are requested again in each of the 20 rounds, so repeated
                // requests meet materials that are waiting, being linked or already linked.
                for (ProceduralMaterial* material : unlinked)
                    Queue().RequestLink(material);
                std::this_thread::yield();
            }
        });
        for (int frame = 0; frame < 10000; ++frame)
        {
            ProceduralMaterial* material = unlinked[size_t(frame) % unlinked.size()];
            // Linking finishes at some unknown frame. Until then the frame only steps the queue,
            // as a change to an unlinked material would take the direct path instead.
            if (material->GetLinkedData() != nullptr)
            {
                Queue().QueueInputChange(material, "a", Value(float(frame)));
                Queue().RequestRebuild(material);
            }
            Queue().Update(0);
        }
        loader.join();
        // The drain stays inside the worker's scope, because requests still open need the worker
        // before Update can integrate them.
        while (!Queue().IsEmpty())
        {
            Queue().Update(0);
            Thread::Sleep(0.001);
        }
    }
    for (ProceduralMaterial* material : unlinked)
    {
        EXPECT_NE(nullptr, material->GetLinkedData());
        EXPECT_FALSE(material->IsBroken());
        // Every texture holds a generated image: each request was integrated.
        for (ProceduralTexture* texture : material->GetTextures())
            EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());
    }
    // Half go away while the queue may still hold them.
    for (size_t i = 0; i < unlinked.size(); i += 2)
    {
        Queue().RequestRebuild(unlinked[i]);
        Queue().Unregister(unlinked[i]);
    }
    Queue().Update(0);
    EXPECT_TRUE(Queue().IsEmpty());
}
} // namespace

namespace
{
TEST_F(ProceduralQueue, DestroyingAMaterialInGenerationLetsTheWorkerReachTheObjects)
{
    ProceduralMaterial* material = MakeRealLinked();
    // Copied now because the material cannot be asked once it is destroyed; the lookup at the end
    // goes by this number.
    const int instanceID = material->GetInstanceID();
    Queue().RequestRebuild(material);
    ProceduralRequest* inProcess = Queue().TakeNextRequest();
    ASSERT_NE(nullptr, inProcess);
    std::atomic<bool> looked{false};
    // The worker looks an object up (under the object-table lock) before it
    // hands its result over; the destruction waits for that result.
    std::thread worker([&] {
        Thread::Sleep(0.02);
        FindObjectForInstanceIDLocked(instanceID);
        looked.store(true);
        Queue().PostResult(inProcess);
    });
    // If destruction held the object-table lock while waiting for the result, the worker could not
    // finish its lookup and neither thread would go on.
    DestroyProceduralObject(material);
    worker.join();
    EXPECT_TRUE(looked.load());
    EXPECT_EQ(nullptr, FindObjectForInstanceID(instanceID));
    EXPECT_EQ(0u, Queue().GetResultCount()) << "the finished result went with it";
}
} // namespace

namespace
{
TEST_F(ProceduralQueue, TwoMaterialsOfOnePackageGenerateWhileTheMainThreadChangesTheirInputs)
{
    ProceduralMaterial* bricks = m_Scene.MakeMaterial("Bricks");
    ProceduralMaterial* tiles = m_Scene.MakeMaterial("Tiles");
    // Each upload leaves a copy of the image in the texture.
    bricks->SetFlag(kProceduralKeepBakedData, true);
    tiles->SetFlag(kProceduralKeepBakedData, true);
    Queue().RequestLink(bricks);
    Queue().RequestLink(tiles);
    float last = 0.0f;
    {
        TestWorker worker(Queue());
        while (bricks->GetLinkedData() == nullptr || tiles->GetLinkedData() == nullptr)
        {
            Queue().Update(0);
            Thread::Sleep(0.001);
        }
        for (int frame = 0; frame < 2000; ++frame)
        {
            // The value runs from 0 to 250/255 and repeats every 251 frames. The last frame is
            // 1999, and 1999 % 251 is 242, so the final images must start with the byte 242.
            last = float(frame % 251) / 255.0f;
            SubstanceValueChange value;
            value.scalar[0] = last;
            value.scalar[3] = 1.0f;
            for (ProceduralMaterial* material : {bricks, tiles})
            {
                if (material->GetLinkedData() == nullptr)
                    continue;
                Queue().QueueInputChange(material, material == bricks ? "colour" : "tint", value);
                Queue().RequestRebuild(material);
            }
            Queue().Update(0);
        }
        // Results of earlier values may still be under way; only an empty queue means the image of
        // the last value has arrived.
        while (!Queue().IsEmpty())
        {
            Queue().Update(0);
            Thread::Sleep(0.001);
        }
    }
    ASSERT_NE(nullptr, bricks->GetLinkedData());
    EXPECT_EQ(bricks->GetLinkedData(), tiles->GetLinkedData()) << "linked together";
    EXPECT_EQ(2, bricks->GetLinkedData()->referenceCount);
    // The last images integrated are of the last values set.
    for (ProceduralMaterial* material : {bricks, tiles})
    {
        ProceduralTexture* texture = material->GetTextures()[0];
        EXPECT_EQ(int(kProceduralTextureGenerated), texture->GetState());
        // One level of 4 by 4 pixels at four bytes each, 64 bytes. The rounding below keeps a
        // product just under 242 from being cut to 241.
        ASSERT_EQ(size_t(4 * 4 * 4), texture->m_BakedData.size()) << material->GetPrototypeName();
        EXPECT_EQ(uint8_t(std::lround(last * 255.0f)), texture->m_BakedData[0]) << material->GetPrototypeName();
    }
}
} // namespace
