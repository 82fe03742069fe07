#include "Classes/Ardyn/StartPageRelease.h"

#include <gtest/gtest.h>

#include "Platform/Shell/ReadOnlySegmentPages.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Tests/Support/ReadOnlySegmentsOfLibrary.h"

// The host releases the read-only segments' pages after the driver's start
// and after the first level's second frame, and not again for a level it
// has drawn before: pages read after that stay resident.
TEST(StartPageRelease, TheDriversStartAndTheFirstLevelsSecondFrameReleaseAndALevelDrawnBeforeDoesNot)
{
    ReadOnlySegmentsOfLibrary library;
    ASSERT_NE(nullptr, library.handle) << dlerror();
    library.ReadAll();
    if (ReleaseReadOnlySegmentPages() == 0)
        GTEST_SKIP() << "this kernel cannot scan the page map (before Linux 6.7): nothing is released";
    const size_t all = (library.ReadAll(), library.PresentPages());
    ASSERT_GT(all, 0u);

    InstallStartPageRelease();
    ReleaseStartPagesAfterDriverStart();
    EXPECT_EQ(0u, library.PresentPages());

    library.ReadAll();
    NoteFrameForStartPageRelease();
    EXPECT_EQ(all, library.PresentPages()) << "the first level's first frame";
    NoteFrameForStartPageRelease();
    EXPECT_EQ(0u, library.PresentPages()) << "its second frame";

    library.ReadAll();
    for (int frame = 0; frame < 3; ++frame)
        NoteFrameForStartPageRelease();
    EXPECT_EQ(all, library.PresentPages()) << "later frames";
    // The level loaded again (the one drawn: no other level is loaded here).
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Invoke();
    for (int frame = 0; frame < 3; ++frame)
        NoteFrameForStartPageRelease();
    EXPECT_EQ(all, library.PresentPages()) << "a level drawn before";
    UninstallStartPageRelease();
}
