#include "Classes/Ardyn/StartPageRelease.h"

#include <gtest/gtest.h>

#include "Platform/Shell/ReadOnlySegmentPages.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Tests/Support/ReadOnlySegmentsOfLibrary.h"

// The host releases the pages of the libraries opened since its start once the
// driver has started (on a thread of its own, leaving those linked), all
// read-only segments' pages after the first level's second frame, and none
// again for a level it has drawn before: pages read after that stay resident.
namespace
{
// A system library nothing in this process has loaded yet, to stand for the
// driver's libraries opened after the install: a test that ran before in the
// same process may have started the driver, and Mesa's expat with it.
const char* LibraryNotYetLoaded()
{
    for (const char* name : {"libexpat.so.1", "libsmartcols.so.1", "libacl.so.1", "libattr.so.1", "libbz2.so.1.0"})
    {
        if (void* loaded = dlopen(name, RTLD_LAZY | RTLD_NOLOAD))
        {
            dlclose(loaded);
            continue;
        }
        return name;
    }
    return nullptr;
}
} // namespace

TEST(StartPageRelease, TheDriversStartAndTheFirstLevelsSecondFrameReleaseAndALevelDrawnBeforeDoesNot)
{
    // zlib is loaded before the install, as the program's own libraries are;
    // the other library is opened after it, as the driver's are.
    ReadOnlySegmentsOfLibrary linked;
    ASSERT_NE(nullptr, linked.handle) << dlerror();
    const char* opened = LibraryNotYetLoaded();
    if (opened == nullptr)
        GTEST_SKIP() << "every candidate library is loaded already";
    InstallStartPageRelease();
    ReadOnlySegmentsOfLibrary library(opened);
    ASSERT_NE(nullptr, library.handle) << dlerror();
    library.ReadAll();
    if (ReleaseReadOnlySegmentPages() == 0)
        GTEST_SKIP() << "this kernel cannot scan the page map (before Linux 6.7): nothing is released";
    const size_t all = (library.ReadAll(), library.PresentPages());
    ASSERT_GT(all, 0u);
    const size_t linkedPages = (linked.ReadAll(), linked.PresentPages());
    ASSERT_GT(linkedPages, 0u);

    ReleaseStartPagesAfterDriverStart();
    WaitForStartPageRelease();
    EXPECT_EQ(0u, library.PresentPages()) << "a library the driver's start loaded";
    EXPECT_EQ(linkedPages, linked.PresentPages()) << "a library loaded before it";

    library.ReadAll();
    NoteFrameForStartPageRelease();
    EXPECT_EQ(all, library.PresentPages()) << "the first level's first frame";
    NoteFrameForStartPageRelease();
    EXPECT_EQ(0u, library.PresentPages()) << "its second frame";
    EXPECT_EQ(0u, linked.PresentPages()) << "its second frame";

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
