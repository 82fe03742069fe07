#include "Classes/Ardyn/StartPageRelease.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Platform/Shell/ReadOnlySegmentPages.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/LevelLoading.h"

namespace
{
// The frames a level draws before the release: its first frame compiles what
// its objects draw with, the second what they show once their scripts ran.
const int kFramesBeforeRelease = 2;
int gFramesUntilRelease = 0;
std::set<std::string> gLevelsDrawn;
// The objects loaded with the program, before the window's and the driver's.
size_t gObjectsAtInstall = 0;

// The release of the driver's libraries runs on a thread of its own. Its
// state is never destroyed: a process may end while the thread works.
struct BackgroundRelease
{
    std::mutex mutex;
    std::condition_variable done;
    bool running = false;
};
BackgroundRelease& Background()
{
    static BackgroundRelease* background = new BackgroundRelease;
    return *background;
}

void ReleaseInTheBackground(size_t firstObject)
{
    // At the idle priority the release takes only the processor time no
    // other thread wants (the loader's pauses, the frames' spare time), so
    // the first frame is not later for it on a single processor.
    sched_param param = {};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    ReleaseReadOnlySegmentPages(firstObject);
    BackgroundRelease& background = Background();
    std::lock_guard<std::mutex> guard(background.mutex);
    background.running = false;
    background.done.notify_all();
}

void ScheduleReleaseForNewLevel()
{
    if (gLevelsDrawn.count(GetLoadedLevelName()) == 0)
        gFramesUntilRelease = kFramesBeforeRelease;
}
} // namespace

void ReleaseStartPagesAfterDriverStart()
{
    BackgroundRelease& background = Background();
    {
        std::lock_guard<std::mutex> guard(background.mutex);
        if (!background.running)
        {
            background.running = true;
            std::thread(&ReleaseInTheBackground, gObjectsAtInstall).detach();
        }
    }
    // The first level loads next, without the level-loaded callbacks.
    gFramesUntilRelease = kFramesBeforeRelease;
}

void WaitForStartPageRelease()
{
    BackgroundRelease& background = Background();
    std::unique_lock<std::mutex> lock(background.mutex);
    background.done.wait(lock, [&] { return !background.running; });
}

void InstallStartPageRelease()
{
    gObjectsAtInstall = CountLoadedObjects();
    gLevelsDrawn.clear();
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Register(&ScheduleReleaseForNewLevel);
}

void UninstallStartPageRelease()
{
    WaitForStartPageRelease();
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Unregister(&ScheduleReleaseForNewLevel);
    gLevelsDrawn.clear();
    gFramesUntilRelease = 0;
}

void NoteFrameForStartPageRelease()
{
    if (gFramesUntilRelease == 0 || --gFramesUntilRelease > 0)
        return;
    gLevelsDrawn.insert(GetLoadedLevelName());
    ReleaseReadOnlySegmentPages();
}
