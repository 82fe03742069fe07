// The headless display opened ahead on a thread: the driver is loaded by the
// time the opening is finished, the first headless context draws on that
// display, and a driver that cannot be loaded is reported by the context as
// before. Each case runs in a fresh child process, where no earlier test has
// loaded the driver yet.

#include <gtest/gtest.h>

#include <link.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Platform/GL/GLContextEGL.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
int CountDriverLibraries(dl_phdr_info* info, size_t, void* count)
{
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
        ++*static_cast<int*>(count);
    return 0;
}

bool IsDriverLoaded()
{
    int count = 0;
    dl_iterate_phdr(CountDriverLibraries, &count);
    return count > 0;
}

// Exit codes name the step that failed.
[[noreturn]] void OpenAheadThenDraw()
{
    if (IsDriverLoaded())
        std::_Exit(2);
    GLContextEGL::StartOpeningHeadlessDisplay();
    GLContextEGL::FinishOpeningHeadlessDisplay();
    if (!IsDriverLoaded())
        std::_Exit(3);
    GLContextEGL context;
    if (!context.CreateHeadless(3, 4, 4))
        std::_Exit(4);
    GLFunctions& gl = gGL;
    gl.BindFramebuffer(GL_FRAMEBUFFER, context.GetSystemFramebuffer());
    gl.ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    gl.ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    std::_Exit(pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0 ? 0 : 5);
}

[[noreturn]] void OpenAheadWithoutADriver()
{
    setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
    EngineLogCapture log;
    GLContextEGL::StartOpeningHeadlessDisplay();
    GLContextEGL context;
    if (context.CreateHeadless(3, 4, 4) || context.IsCreated())
        std::_Exit(2);
    std::_Exit(log.Count("GL context: no surfaceless EGL display") == 1 ? 0 : 3);
}
// The process's mapped size in bytes, from /proc.
rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// With no room left for a thread's stack the opening thread cannot be made:
// the start goes on, and the first context opens the display itself.
[[noreturn]] void OpenAheadWithoutRoomForAThread()
{
    rlimit limit = {};
    getrlimit(RLIMIT_AS, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = MappedBytes() + 64 * 1024;
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    GLContextEGL::StartOpeningHeadlessDisplay();
    GLContextEGL::FinishOpeningHeadlessDisplay();
    setrlimit(RLIMIT_AS, &saved);
    if (IsDriverLoaded())
        std::_Exit(3);
    GLContextEGL context;
    std::_Exit(context.CreateHeadless(3, 4, 4) ? 0 : 4);
}
} // namespace

TEST(HeadlessDisplayOpening, TheDriverLoadsAheadAndTheFirstHeadlessContextDrawsOnThatDisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAheadThenDraw(), ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessDisplayOpening, ADriverThatCannotLoadIsReportedByTheContextThatAsksForTheDisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAheadWithoutADriver(), ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessDisplayOpening, WithoutRoomForTheThreadTheFirstContextOpensTheDisplayItself)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAheadWithoutRoomForAThread(), ::testing::ExitedWithCode(0), "");
}
