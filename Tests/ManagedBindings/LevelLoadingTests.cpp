#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/ManagedBindings/RunManaged.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// Runs frames of the preload manager until the managed check passes; its
// last failure when it never does.
std::string RunFramesUntil(const char* check)
{
    std::string result;
    for (int frame = 0; frame < 1000; ++frame)
    {
        GetPreloadManager().FrameUpdate();
        result = RunManaged("LevelTests", check);
        if (result.empty())
            break;
        usleep(5000);
    }
    return result;
}
} // namespace

TEST(ManagedLevelLoading, AHeldLoadWaitsAtItsReadProgressUntilActivationIsAllowed)
{
    {
        CapturedLog log;
        EXPECT_EQ(RunManaged("LevelTests", "ALevelThatIsNotBuiltGivesNull"), "");
        EXPECT_EQ(log.Count("Level 'NoSuchLevel' (-1) couldn't be loaded because it has not been added to the build "
                            "settings."),
                  1);
    }
    EXPECT_EQ(RunManaged("LevelTests", "StartAHeldLoad"), "");
    ASSERT_EQ(RunFramesUntil("ReachedTheReadProgress"), "");
    // More frames change nothing while activation is not allowed.
    for (int frame = 0; frame < 5; ++frame)
        GetPreloadManager().FrameUpdate();
    EXPECT_EQ(RunManaged("LevelTests", "TheHeldLevelWaits"), "");
    ASSERT_EQ(RunFramesUntil("TheLoadIsDone"), "");
    EXPECT_EQ(RunManaged("LevelTests", "TheLevelReplacedTheOldOne"), "");

    // The synchronous form completes within the next frame.
    EXPECT_EQ(RunManaged("LevelTests", "LoadLevelSynchronously"), "");
    GetPreloadManager().FrameUpdate();
    EXPECT_EQ(RunManaged("LevelTests", "TheSynchronousLoadIsComplete"), "");
}
