#include "Classes/Ardyn/StartPageRelease.h"

#include <set>
#include <string>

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

void ScheduleReleaseForNewLevel()
{
    if (gLevelsDrawn.count(GetLoadedLevelName()) == 0)
        gFramesUntilRelease = kFramesBeforeRelease;
}
} // namespace

void ReleaseStartPagesAfterDriverStart()
{
    ReleaseReadOnlySegmentPages();
    // The first level loads next, without the level-loaded callbacks.
    gFramesUntilRelease = kFramesBeforeRelease;
}

void InstallStartPageRelease()
{
    gLevelsDrawn.clear();
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Register(&ScheduleReleaseForNewLevel);
}

void UninstallStartPageRelease()
{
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
