/*
 * Exercises the two halves of threaded loading: reading objects from a file into a queue, and
 * integrating them from there into the instance ID map. ReadFileThreaded and ReadObjectsThreaded
 * fill the queue; IntegrateStep, IntegrateAllThreadedObjects or a dereference empties it. Until
 * then an object is found by FindThreadedObject but not by FindObjectForInstanceID. Only the first
 * test starts a real loader thread; the others call the read functions on the test's own thread,
 * so they can inspect the queue between the two halves.
 */
#include <atomic>

#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
// The time FakeClock reports. It stands still until a test's callback advances it and is not set
// back between cases, so only differences between two readings mean anything.
double gFakeNow = 0.0;
double FakeClock()
{
    return gFakeNow;
}

class ThreadedLoading : public PersistentManagerTest
{
protected:
    void WriteTextures(const std::string& name, int count)
    {
        RawFile raw;
        // The path ID doubles as the width, which lets a test tell from m_Width which object it
        // was given.
        for (int pathID = 1; pathID <= count; ++pathID)
            raw.Add(pathID, ClassID::Texture2D, TextureBytes("t", pathID, 0, pathID > 1 ? pathID - 1 : 0));
        WriteBytes(PathOf(name), raw.Build());
    }
    int IDOf(const std::string& name, int pathID)
    {
        return GetPersistentManager().GetInstanceIDFromPathAndPathID(PathOf(name), pathID);
    }
    void TearDown() override
    {
        // The clock is set through a static function and is not tied to this fixture. Left in
        // place, a clock that stands still would keep later tests from ever using up a budget.
        PersistentManager::SetIntegrationClock(nullptr);
        PersistentManagerTest::TearDown();
    }
};

// Shared by the test and its loader thread. The path is set before the thread starts; finished is
// atomic because the test polls it while the thread runs. The test waits for the thread's exit
// before this goes out of scope.
struct BackgroundRead
{
    std::string path;
    std::atomic<bool> finished{false};
};

int ReadAndWaitForIntegration(void* userData)
{
    BackgroundRead& read = *static_cast<BackgroundRead*>(userData);
    LoadProgress progress;
    GetPersistentManager().ReadFileThreaded(read.path, nullptr, nullptr, -1, false, progress);
    // Blocks until the queue has been integrated. IntegrateStep takes objects only while a loader
    // waits here, so without this call the test's loop would integrate nothing.
    GetPersistentManager().WaitForIntegration();
    read.finished = true;
    return 0;
}
} // namespace

TEST_F(ThreadedLoading, IntegrationTakesObjectsInQueueOrderUntilTheFrameBudgetIsSpent)
{
    // Every after-load call costs 1.5 milliseconds of the integration clock;
    // the budget is checked after each object.
    PersistentManager::SetIntegrationClock(FakeClock);
    std::vector<int> loadedWidths;
    gOnLoaded = [&](Object& object, int mode) {
        EXPECT_EQ(kOnLoadedIntegratedFromThread, mode);
        loadedWidths.push_back(static_cast<Texture2D&>(object).m_Width);
        gFakeNow += 0.0015;
    };
    // An object is always finished before the budget is looked at, so a step may overrun. With
    // 0.004, the clock stands at 0.0015, 0.003 and 0.0045 after one, two and three objects; the
    // third exceeds the budget and ends the step. Ten objects thus take steps of 3, 3, 3 and 1.
    const struct
    {
        double budget;
        std::vector<size_t> perStep;
    } cases[] = {
        {0.002, {2, 2, 2, 2, 2}},
        {0.004, {3, 3, 3, 1}},
        {0.010, {7, 3}},
    };
    int index = 0;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.budget);
        // The objects of earlier cases stay loaded, so each case reads a file of its own.
        const std::string name = "assets" + std::to_string(index++);
        WriteTextures(name, 10);
        loadedWidths.clear();
        BackgroundRead read;
        read.path = PathOf(name);
        Thread loader;
        loader.Run(ReadAndWaitForIntegration, &read);

        std::vector<size_t> perStep;
        while (!read.finished)
        {
            const size_t before = loadedWidths.size();
            GetPersistentManager().IntegrateStep(test.budget);
            // A step that found the loader reading, or the lock taken, does
            // nothing at all.
            if (loadedWidths.size() != before)
                perStep.push_back(loadedWidths.size() - before);
            Thread::Sleep(0.001);
        }
        loader.WaitForExit(false);
        EXPECT_EQ(test.perStep, perStep);
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), loadedWidths);
        for (int pathID = 1; pathID <= 10; ++pathID)
            EXPECT_NE(nullptr, FindObjectForInstanceID(IDOf(name, pathID)));
    }
}

TEST_F(ThreadedLoading, NothingIsIntegratedWhileNoLoaderWaitsForIt)
{
    WriteTextures("assets", 2);
    LoadProgress progress;
    GetPersistentManager().ReadFileThreaded(PathOf("assets"), nullptr, nullptr, -1, false, progress);
    // The budget is far larger than two objects need, so it cannot be the reason that nothing is
    // integrated.
    GetPersistentManager().IntegrateStep(1.0);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(IDOf("assets", 1)));
    EXPECT_TRUE(GetPersistentManager().HasObjectsToIntegrate());
}

TEST_F(ThreadedLoading, ActivatingAQueuedObjectIntegratesItAheadOfTheOthers)
{
    WriteTextures("assets", 3);
    PersistentManager& manager = GetPersistentManager();
    LoadProgress progress;
    ASSERT_EQ(0, manager.ReadFileThreaded(PathOf("assets"), nullptr, nullptr, -1, false, progress));
    const int second = IDOf("assets", 2);
    EXPECT_TRUE(manager.IsLoadingOrQueued(second));
    EXPECT_TRUE(manager.IsObjectAvailable(second));
    Texture2D* queued = static_cast<Texture2D*>(manager.FindThreadedObject(second));
    ASSERT_NE(nullptr, queued);
    // The thread's part of the awakening has run once, while the after-load call is still to come,
    // which the mode -1 stands for.
    EXPECT_EQ(1, queued->m_ThreadAwakeCount);
    EXPECT_EQ(-1, queued->m_LoadedMode);

    // A dereference on the main thread activates it from the queue.
    EXPECT_EQ(queued, DereferencePPtr(second));
    EXPECT_EQ(kOnLoadedIntegratedFromThread, queued->m_LoadedMode);
    EXPECT_FALSE(manager.IsLoadingOrQueued(second));
    EXPECT_EQ(nullptr, FindObjectForInstanceID(IDOf("assets", 1)));
    EXPECT_NE(nullptr, manager.FindThreadedObject(IDOf("assets", 3)));
    manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    EXPECT_NE(nullptr, FindObjectForInstanceID(IDOf("assets", 1)));
}

TEST_F(ThreadedLoading, BatchReadsSkipLiveAndQueuedObjectsButCountThemInTheProgress)
{
    WriteTextures("assets", 3);
    PersistentManager& manager = GetPersistentManager();
    // One ID for each situation: 1 is made live below, 2 and 3 have to be read, and 9 has no
    // object in the file.
    const int ids[] = {IDOf("assets", 1), IDOf("assets", 2), IDOf("assets", 3), IDOf("assets", 9)};
    Object* live = DereferencePPtr(ids[0]);
    ASSERT_NE(nullptr, live);

    std::atomic<float> output(0.0f);
    LoadProgress progress(&output, 0.9f, 4.0f);
    manager.ReadObjectsThreaded(ids, 4, progress);
    // All four IDs count, the live and the absent one too; otherwise the progress would stop short
    // of its end value 0.9.
    EXPECT_FLOAT_EQ(0.9f, output.load());
    EXPECT_EQ(nullptr, manager.FindThreadedObject(ids[0]));
    EXPECT_NE(nullptr, manager.FindThreadedObject(ids[1]));
    EXPECT_NE(nullptr, manager.FindThreadedObject(ids[2]));
    EXPECT_EQ(nullptr, manager.FindThreadedObject(ids[3]));

    // A second batch finds them queued and reads nothing again.
    Object* queued = manager.FindThreadedObject(ids[1]);
    manager.ReadObjectsThreaded(ids, 4, progress);
    EXPECT_EQ(queued, manager.FindThreadedObject(ids[1]));
    EXPECT_EQ(1, static_cast<Texture2D*>(queued)->m_ThreadAwakeCount);
}

// A load of an object whose threaded read has not finished (reached from the
// reading thread itself, while the read is under way) refuses with the
// activation error and reads no second copy: integrating the queued one
// later would replace that copy in the ID map and lose it.
TEST_F(ThreadedLoading, LoadingAnObjectWhoseThreadedReadIsUnfinishedMakesNoSecondCopy)
{
    WriteTextures("assets", 2);
    PersistentManager& manager = GetPersistentManager();
    const int first = IDOf("assets", 1);
    Object* loadedMeanwhile = nullptr;
    bool loadTried = false;
    gOnThreadAwake = [&](Object& object) {
        if (object.GetInstanceID() != first || loadTried)
            return;
        // Set before the load, so that a second copy awakening inside LoadObject would not start
        // another load from here.
        loadTried = true;
        loadedMeanwhile = manager.LoadObject(first);
    };
    EngineLogCapture log;
    LoadProgress progress;
    ASSERT_EQ(0, manager.ReadFileThreaded(PathOf("assets"), nullptr, nullptr, -1, false, progress));
    ASSERT_TRUE(loadTried);
    EXPECT_EQ(nullptr, loadedMeanwhile);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(first));
    Object* queued = manager.FindThreadedObject(first);
    ASSERT_NE(nullptr, queued);
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(queued, FindObjectForInstanceID(first));
    EXPECT_EQ(1, log.Count("Internal thread activation error. Activating object that has not been fully thread "
                           "loaded."));
}

TEST_F(ThreadedLoading, ProgressOfNothingIsDoneAndAMissingFileReadsNothing)
{
    std::atomic<float> output(0.0f);
    LoadProgress empty(&output, 0.9f, 0.0f);
    // With a total of zero the output goes to 1, not to the end value 0.9.
    empty.Advance(1.0f);
    EXPECT_FLOAT_EQ(1.0f, output.load());

    LoadProgress progress(&output, 0.5f, 2.0f);
    // Five of two steps is held at the end value 0.5. The output held 1 before, so a new progress
    // may also lower it.
    progress.Advance(5.0f);
    EXPECT_FLOAT_EQ(0.5f, output.load());

    EXPECT_EQ(1, GetPersistentManager().ReadFileThreaded(PathOf("missing"), nullptr, nullptr, -1, false, progress));
    EXPECT_FALSE(GetPersistentManager().HasObjectsToIntegrate());
}
