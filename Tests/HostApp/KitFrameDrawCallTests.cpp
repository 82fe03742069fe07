// The kit frame scenario's scene in the real player, headless: the device's
// statistics count the draw calls the batching rules give for it. Five
// opaque sprites of one material make one dynamic batch, the three blended
// sprites of another one more, and the text mesh (its font's material) is one
// call after them: three calls a frame, whichever score the text shows. The
// run is in a process of its own (the managed runtime starts once per
// process).

// Sanitized builds have no scenario data folders.
#ifdef ARDYN_KITFRAME_DATA_FOLDER

#include "Classes/ArdynAppController.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct FrameDraws
{
    int calls = 0;
    int batches = 0;
    int batchedCalls = 0;
};

std::vector<FrameDraws> gFrames;
void (*gHostPresent)() = nullptr;

// The frame's statistics are complete when it is presented, and reset after.
void PresentAndCount()
{
    const GfxDeviceStats::DrawStats& stats = GetGfxDevice().GetFrameStats().GetDrawStats();
    gFrames.push_back(FrameDraws{stats.calls, stats.batches, stats.batchedCalls});
    if (gHostPresent != nullptr)
        gHostPresent();
}

// Runs 10 frames of the scene on a 480 x 320 screen and writes one line per
// presented frame: calls, batches, batched calls.
void RunAndReport(int out)
{
    const char* argv[] = {"ardyn-player", "-batchmode", "-datafolder", ARDYN_KITFRAME_DATA_FOLDER};
    InitializeEngineAndCommandLine(4, const_cast<char**>(argv));
    GetHostFlags() = ArdynHostFlags();
    ShellOptions options;
    options.frameLimit = 10;
    options.frameCounter = [] { return uint64_t(GetPlayerFrameCounter()); };
    options.windowWidth = 480;
    options.windowHeight = 320;
    ShellApplication application(options);
    ArdynAppController controller;
    ShellDisplayLink watcher(
        [&]
        {
            GfxHostServices services = GetGfxHostServices();
            if (!GetHostFlags().engineStarted || services.presentFrame == PresentAndCount)
                return;
            gHostPresent = services.presentFrame;
            services.presentFrame = PresentAndCount;
            SetGfxHostServices(services);
        });
    application.GetRunLoop().PerformSoon([&] { watcher.AddToRunLoop(application.GetRunLoop()); });
    const int status = application.Run(controller);
    std::ostringstream text;
    text << status << "\n";
    for (const FrameDraws& frame : gFrames)
        text << frame.calls << " " << frame.batches << " " << frame.batchedCalls << "\n";
    const std::string bytes = text.str();
    ssize_t written = write(out, bytes.data(), bytes.size());
    (void)written;
}
} // namespace

TEST(KitFrameDrawCalls, TheSceneDrawsInThreeCallsOfWhichTwoAreDynamicBatches)
{
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        close(fds[0]);
        RunAndReport(fds[1]);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        text.append(buffer, size_t(got));
    close(fds[0]);
    int childStatus = 0;
    waitpid(child, &childStatus, 0);

    std::istringstream in(text);
    int status = -1;
    ASSERT_TRUE(in >> status) << "the run ended without a result";
    EXPECT_EQ(0, status);
    std::vector<FrameDraws> frames;
    FrameDraws frame;
    while (in >> frame.calls >> frame.batches >> frame.batchedCalls)
        frames.push_back(frame);
    // The scene is built in the first frame's Start; every frame after the
    // first shows all of it (the score changes at frame 7).
    ASSERT_GE(frames.size(), 8u);
    for (size_t i = 1; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + ": " + std::to_string(frames[i].calls) + " calls, " +
                     std::to_string(frames[i].batches) + " batches of " + std::to_string(frames[i].batchedCalls));
        EXPECT_EQ(3, frames[i].calls);
        EXPECT_EQ(2, frames[i].batches);
        EXPECT_EQ(8, frames[i].batchedCalls);
    }
}

#endif // ARDYN_KITFRAME_DATA_FOLDER
