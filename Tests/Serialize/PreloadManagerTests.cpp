/*
 * Runs level and asset loads through the preload manager and checks when they finish, in which
 * order, and which objects they leave in memory. The fixture first writes a shared-assets file and
 * a level to disk, then replaces the persistent manager so that the loads have to read those
 * files. A test then creates an operation, sets its hold, priority or callbacks before running
 * frames, and drives it with FrameUpdate. The tests keep their own hold on an operation and query
 * it after it is done, so Release comes last. The recording queue and the completion log capture
 * calls made during a load, to be compared once it has ended.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Objects/IShaders.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
class PreloadManagerTest : public PersistentManagerTest
{
protected:
    void TearDown() override
    {
        // The preload manager goes first because its loads read through the persistent manager
        // that the base fixture looks after.
        DeletePreloadManager();
        PersistentManagerTest::TearDown();
    }

    // A shared-assets file whose preload data lists a texture, and a level
    // of two meshes that use the texture and a render settings manager.
    void WriteLevel(const std::string& level, const std::string& shared)
    {
        Texture2D* texture = CreateTestObject<Texture2D>();
        texture->m_Width = 64;
        PreloadData* preload = CreateTestObject<PreloadData>();
        preload->m_Assets.push_back(PPtr<Object>(texture));
        Texture2D* unlisted = CreateTestObject<Texture2D>();
        unlisted->m_Width = 5;
        FileTests::Mesh* first = CreateTestObject<FileTests::Mesh>();
        first->m_VertexCount = 3;
        first->m_Reference = PPtr<Object>(texture);
        FileTests::Mesh* second = CreateTestObject<FileTests::Mesh>();
        second->m_VertexCount = 4;
        second->m_Reference = PPtr<Object>(first);
        // Both managers are written to the level file so that their absence after an additive load
        // shows they were skipped, not that they never existed.
        AudioManager* globalManager = CreateTestObject<AudioManager>();
        RenderSettings* levelManager = CreateTestObject<RenderSettings>();

        SerializedFileWriter sharedWriter(PathOf(shared));
        sharedWriter.AddObject(*preload, 1);
        sharedWriter.AddObject(*texture, 2);
        sharedWriter.AddObject(*unlisted, 3);
        SerializedFileWriter levelWriter(PathOf(level));
        levelWriter.AddObject(*first, 1);
        levelWriter.AddObject(*second, 2);
        levelWriter.AddObject(*globalManager, 3);
        levelWriter.AddObject(*levelManager, 4);
        // A fatal assertion returns from the enclosing function, so this helper has to stay void.
        ASSERT_TRUE(sharedWriter.WriteToFile(PathOf(shared)));
        ASSERT_TRUE(levelWriter.WriteToFile(PathOf(level)));

        // With the originals deleted, later counts cover loaded objects only: one load of the
        // level gives two meshes, not four.
        for (Object* object : std::initializer_list<Object*>{texture, preload, unlisted, first, second, globalManager,
                                                              levelManager})
            DeleteObjectLocked(object);
        // Reading starts from a manager that knows nothing of the writing.
        DestroyPersistentManager();
        CreatePersistentManager(2);
    }

    // Runs frames until the condition holds; false after 10 seconds.
    static bool RunFramesUntil(const std::function<bool()>& condition)
    {
        // The steady clock never jumps, so a change of the system time can neither cut the wait
        // short nor extend it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            // The limit is checked only between frames, after the condition. A condition that
            // already holds runs no frame, and a FrameUpdate that blocks is not interrupted.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            GetPreloadManager().FrameUpdate();
        }
        return true;
    }

    // Searches by class and not by file, so objects from earlier loads in the same test are
    // counted too.
    std::vector<Object*> LiveObjectsOfClass(int classID)
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(classID, &objects, true);
        return objects;
    }
};

// The generation queue as the level loads see it: it records which load
// generation each wait ran in and hands back work once per wait.
class RecordingProceduralQueue : public ProceduralTextureQueue, public IShaders
{
public:
    void Update(int mode) override { updates.push_back(mode); }
    bool IsEmpty() const override { return true; }
    bool IsLevelWorkDone() override { return true; }
    void WaitForLevelWork(LoadProgress* progress) override
    {
        // Stores the generation current at the moment of the wait, which shows whether the load
        // had advanced it beforehand.
        waits.push_back(m_Generation);
        withProgress += progress != nullptr ? 1 : 0;
    }
    int GetLoadGeneration() const override { return m_Generation; }
    void AdvanceLoadGeneration() override { ++m_Generation; }
    SubstanceContext* GetKitContext() const override { return nullptr; }
    void QueueInputChange(ProceduralMaterial*, const char*, const SubstanceValueChange&) override {}
    void RequestRebuild(ProceduralMaterial*) override {}
    void RequestLink(ProceduralMaterial*) override {}
    void RegisterAnimated(ProceduralMaterial*) override {}
    void Unregister(ProceduralMaterial*) override {}
    void UnregisterTextureMaterial(ProceduralTexture*) override {}
    // One object plays both roles, so installing it with SetIShaders is enough for the loads to
    // reach the queue.
    ProceduralTextureQueue* GetProceduralTextureQueue() override { return this; }

    std::vector<int> waits;
    std::vector<int> updates;
    int withProgress = 0;

private:
    // Atomic so that one thread may advance it while another reads it. The waits vector has no
    // such protection and is read only after both loads are done.
    std::atomic<int> m_Generation{0};
};

// Both callbacks of an operation append to the same vector, so it keeps their relative order as
// well as whether they ran.
struct CompletionLog
{
    std::vector<std::string> events;
};

// The user data must point to a CompletionLog that outlives the operation's callbacks; the tests
// keep it on their stack until after the manager has stopped.
void RecordCompletion(Object*, void* userData)
{
    static_cast<CompletionLog*>(userData)->events.push_back("completed");
}

void RecordCleanup(void* userData)
{
    static_cast<CompletionLog*>(userData)->events.push_back("cleaned up");
}
} // namespace

TEST_F(PreloadManagerTest, ALevelWithoutSceneActivationHoldsAtNinetyPercentUntilAllowed)
{
    WriteLevel("level1", "sharedassets1.assets");
    PreloadLevelOperation* operation = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    // Set before any frame runs, since a FrameUpdate could otherwise integrate the level as soon
    // as it has been read.
    operation->SetAllowCompletion(false);
    EXPECT_FLOAT_EQ(0.0f, operation->GetProgress());

    ASSERT_TRUE(RunFramesUntil([] { return GetPreloadManager().HasOperationAwaitingIntegration(); }));
    // Several frames show that 0.9 is a stable hold and not a value passed on the way to 1.0.
    for (int frame = 0; frame < 5; ++frame)
    {
        GetPreloadManager().FrameUpdate();
        EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
        EXPECT_FALSE(operation->IsDone());
    }
    EXPECT_TRUE(GetPreloadManager().IsBusy());
    // The shared assets are in; the scene waits.
    EXPECT_EQ(2u, LiveObjectsOfClass(ClassID::Texture2D).size());
    EXPECT_TRUE(LiveObjectsOfClass(ClassID::Mesh).empty());
    // Two textures are live but the list has one entry: the unlisted texture came in with the
    // shared file without being named in its preload data.
    EXPECT_EQ(1u, operation->GetPreloadList().size());

    operation->SetAllowCompletion(true);
    // A single frame is enough once completion is allowed, because the reading is already over and
    // only integration is left.
    GetPreloadManager().FrameUpdate();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());

    const std::vector<Object*> meshes = LiveObjectsOfClass(ClassID::Mesh);
    ASSERT_EQ(2u, meshes.size());
    // The checks rely on the order of the search result: index 0 has to be the mesh with three
    // vertices, index 1 the one that refers to it.
    FileTests::Mesh& first = *static_cast<FileTests::Mesh*>(meshes[0]);
    FileTests::Mesh& second = *static_cast<FileTests::Mesh*>(meshes[1]);
    EXPECT_EQ(3, first.m_VertexCount);
    EXPECT_EQ(kOnLoadedIntegratedFromThread, first.m_LoadedMode);
    // Loaded scene objects do not stay tied to their file, so loading the same level again creates
    // new ones; the virtual-time test counts two meshes, then four.
    EXPECT_FALSE(first.IsPersistent());
    ASSERT_NE(nullptr, first.m_Reference.Resolve());
    EXPECT_EQ(64, static_cast<Texture2D*>(first.m_Reference.Resolve())->m_Width);
    // A reference inside the level resolves to the loaded mesh itself, not to a second copy of it.
    EXPECT_EQ(&first, second.m_Reference.Resolve());
    // An additive load reads no global manager and no level manager.
    EXPECT_TRUE(LiveObjectsOfClass(ClassID::AudioManager).empty());
    EXPECT_TRUE(LiveObjectsOfClass(ClassID::RenderSettings).empty());
    operation->Release();
}

TEST_F(PreloadManagerTest, HigherPriorityOperationsRunFirstAndEqualOnesInQueueOrder)
{
    WriteLevel("level1", "sharedassets1.assets");
    Texture2D* waiter = CreateTestObject<Texture2D>();
    std::vector<std::string> order;
    struct Named
    {
        std::vector<std::string>* order;
        std::string name;
    };
    auto record = [](Object*, void* userData) {
        Named& named = *static_cast<Named*>(userData);
        named.order->push_back(named.name);
    };
    // The callbacks receive pointers to these elements, so they need fixed addresses until all
    // three operations have completed. For the same reason the loop below takes them by reference.
    Named names[] = {{&order, "first"}, {&order, "second"}, {&order, "urgent"}};
    std::vector<PreloadLevelOperation*> operations;
    for (Named& named : names)
    {
        // Asset-only operations: they finish on the loading thread.
        PreloadLevelOperation* operation =
            CreateLevelLoadOperation("", PathOf("sharedassets1.assets"), -1, PreloadLevelOperation::kLoadLevel, false);
        operation->SetCompletionCallback(record, waiter, &named, nullptr);
        operations.push_back(operation);
    }
    // The last operation queued now outranks the other two, which keep equal priorities and fall
    // back to queue order: urgent, first, second.
    operations[2]->SetPriority(4);
    ASSERT_TRUE(RunFramesUntil([&] { return order.size() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"urgent", "first", "second"}), order);
    for (PreloadLevelOperation* operation : operations)
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
        // Without a level there is no scene to integrate, so these operations finish without a
        // main-thread step.
        EXPECT_FALSE(operation->NeedsMainThreadIntegration());
        operation->Release();
    }
    DeleteObject(waiter);
}

// Each load starts a new generation of procedural work and waits for that
// generation's textures before it counts as read: a level load and an
// asset-only load alike.
TEST_F(PreloadManagerTest, EachLoadWaitsForTheProceduralTexturesOfItsOwnGeneration)
{
    WriteLevel("level1", "sharedassets1.assets");
    RecordingProceduralQueue queue;
    SetIShaders(&queue);
    PreloadLevelOperation* level = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, true);
    GetPreloadManager().FrameUpdate();
    EXPECT_TRUE(level->IsDone());
    PreloadLevelOperation* assets =
        CreateLevelLoadOperation("", PathOf("sharedassets1.assets"), -1, PreloadLevelOperation::kLoadLevel, true);
    GetPreloadManager().FrameUpdate();
    EXPECT_TRUE(assets->IsDone());
    // The queue lives on this test's stack, so it is uninstalled before it goes out of scope.
    SetIShaders(nullptr);
    // The generation starts at 0. The level load advances it to 1 and waits, then the asset load
    // advances it to 2 and waits. Waiting before advancing would give 0 and 1, and a skipped wait
    // would leave a shorter list.
    EXPECT_EQ((std::vector<int>{1, 2}), queue.waits);
    EXPECT_EQ(2, queue.withProgress);
    level->Release();
    assets->Release();
}

TEST_F(PreloadManagerTest, AQueuedSynchronousLoadIsFinishedWithinTheNextFrame)
{
    WriteLevel("level1", "sharedassets1.assets");
    PreloadLevelOperation* operation = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, true);
    // No polling is needed: for a synchronous load this one call covers both the reading and the
    // integration.
    GetPreloadManager().FrameUpdate();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsBusy());
    EXPECT_EQ(2u, LiveObjectsOfClass(ClassID::Mesh).size());
    operation->Release();
}

TEST_F(PreloadManagerTest, InVirtualTimeEveryFrameFinishesItsLoadsUpToAHeldActivation)
{
    WriteLevel("level1", "sharedassets1.assets");
    // The setting is static and outlives this test's manager, so it has to be switched off again
    // before the test ends.
    PreloadManager::SetFinishLoadsEachFrame(true);
    PreloadLevelOperation* background = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    // The operation was created as a background load, yet one frame completes it while the setting
    // is on.
    GetPreloadManager().FrameUpdate();
    EXPECT_TRUE(background->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsBusy());
    EXPECT_EQ(2u, LiveObjectsOfClass(ClassID::Mesh).size());
    background->Release();

    // A level that waits for its activation does not stall the frame.
    PreloadLevelOperation* held = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    held->SetAllowCompletion(false);
    GetPreloadManager().FrameUpdate();
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(0.9f, held->GetProgress());
    held->SetAllowCompletion(true);
    GetPreloadManager().FrameUpdate();
    PreloadManager::SetFinishLoadsEachFrame(false);
    EXPECT_TRUE(held->IsDone());
    // Two meshes from the first load plus two from the held one, since an additive load keeps what
    // is already there.
    EXPECT_EQ(4u, LiveObjectsOfClass(ClassID::Mesh).size());
    held->Release();
}

TEST_F(PreloadManagerTest, StoppingIntegratesAWaitingLevelAndDropsQueuedOnesWithOnlyTheirCleanup)
{
    WriteLevel("level1", "sharedassets1.assets");
    Texture2D* waiter = CreateTestObject<Texture2D>();
    CompletionLog waiting;
    CompletionLog queued;
    PreloadLevelOperation* held = CreateLevelLoadOperation(
        PathOf("level1"), PathOf("sharedassets1.assets"), 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    held->SetAllowCompletion(false);
    held->SetCompletionCallback(RecordCompletion, waiter, &waiting, RecordCleanup);
    // The stop must find this level read but not integrated; stopping earlier would test a
    // different state.
    ASSERT_TRUE(RunFramesUntil([] { return GetPreloadManager().HasOperationAwaitingIntegration(); }));
    PreloadLevelOperation* dropped =
        CreateLevelLoadOperation(PathOf("level1"), "", 1, PreloadLevelOperation::kLoadAdditiveLevel, false);
    dropped->SetCompletionCallback(RecordCompletion, waiter, &queued, RecordCleanup);

    StopPreloadManager();
    EXPECT_FALSE(GetPreloadManager().IsThreadRunning());
    EXPECT_TRUE(held->IsDone());
    // Stopping overrides the hold: the level completes although completion was never allowed, and
    // cleanup follows the completion callback.
    EXPECT_EQ((std::vector<std::string>{"completed", "cleaned up"}), waiting.events);
    EXPECT_FALSE(dropped->IsDone());
    // A dropped operation never reports completion, but its cleanup still runs, so whatever owns
    // the user data can let go of it.
    EXPECT_EQ((std::vector<std::string>{"cleaned up"}), queued.events);
    EXPECT_FALSE(GetPreloadManager().IsBusy());

    // New work starts the thread again.
    PreloadLevelOperation* later =
        CreateLevelLoadOperation("", PathOf("sharedassets1.assets"), -1, PreloadLevelOperation::kLoadLevel, false);
    ASSERT_TRUE(RunFramesUntil([&] { return later->IsDone(); }));
    later->Release();
    held->Release();
    dropped->Release();
    // The waiter was handed to both callbacks, so it is deleted only after the manager has dealt
    // with them.
    DeleteObject(waiter);
}

TEST(PreloadManagerPriority, EachBackgroundPriorityHasItsIntegrationBudget)
{
    const struct
    {
        // Budgets are in seconds, so priority 0 gets 2 ms and priority 4 gets 50 ms. Priorities 3
        // and 7 come back with the same 4 ms as priority 1.
        int priority;
        double seconds;
    } cases[] = {{0, 0.002}, {1, 0.004}, {2, 0.010}, {3, 0.004}, {4, 0.050}, {7, 0.004}};
    for (const auto& test : cases)
        EXPECT_DOUBLE_EQ(test.seconds, PreloadManager::GetIntegrationBudget(test.priority)) << test.priority;

    // Without a running loading thread a new priority does not take.
    PreloadManager manager;
    // This local manager never had work queued, so its thread is not running and the priority
    // stays at normal.
    manager.SetLoadingPriority(kHighPriority);
    EXPECT_EQ(kNormalPriority, manager.GetLoadingPriority());
}
