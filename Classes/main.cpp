// Program entry of the player. It starts the engine the way the host
// application does (globals, managed runtime, engine without graphics, the
// graphics stage on the null device, the first level) and then runs frames
// until a quit is requested or the frame count given with "-frames N" is
// reached. The data folder is "Data" beside the executable unless
// "-datafolder <path>" names another; a relative path is taken from the
// folder the player was started in.
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
int StartFailed(const char* what)
{
    PrintToConsole("   %s\n", what);
    PlayerCleanup(true, true);
    return 1;
}

// A relative folder names a place below the folder the program was started
// in; it is resolved once, here, because the engine later reads its files
// relative to the data folder itself.
std::string ResolveAgainstWorkingDirectory(const std::string& folder)
{
    if (folder.empty() || folder[0] == '/')
        return folder;
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return folder;
    return JoinPath(buffer, folder);
}

// A count of 0 or more in decimal digits only.
bool ParseFrameCount(const std::string& text, long& count)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool QuitRequested()
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetQuitRequested();
}

// The display link's tick: 60 frames per second divided by the interval the
// target frame rate gives (0 or less counts as 30, above 60 as 60).
std::chrono::nanoseconds FrameInterval()
{
    int rate = GetTargetFrameRate();
    if (rate <= 0)
        rate = 30;
    if (rate > 60)
        rate = 60;
    const int interval = 60 / rate;
    return std::chrono::nanoseconds(1000000000ll * interval / 60);
}

// Everything the run allocates is released when it returns, before the
// engine's memory is taken down.
int RunPlayer(int argc, char** argv)
{
    SetupCommandLine(argc, argv);

    const std::string applicationFolder = GetApplicationBundlePath();
    std::string dataFolder = GetFirstCommandLineValue("datafolder");
    if (dataFolder.empty())
        dataFolder = JoinPath(applicationFolder, "Data");
    dataFolder = ResolveAgainstWorkingDirectory(dataFolder);
    long frameLimit = 0;
    if (HasCommandLineArgument("frames") && !ParseFrameCount(GetFirstCommandLineValue("frames"), frameLimit))
    {
        PrintToConsole("-frames needs a whole number of frames (0 runs until a quit is requested)\n");
        return 1;
    }

    if (!InitializeMono())
        return StartFailed("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, applicationFolder))
        return StartFailed("engine intialization failed");
    if (!PlayerInitEngineGraphics())
        return StartFailed("engine intialization failed");
    PlayerLoadFirstLevel();

    // Batch runs go as fast as the frames run; otherwise frames follow the
    // display link's pace.
    const bool paced = !IsBatchMode();
    auto nextFrame = std::chrono::steady_clock::now();
    for (long frame = 0; frameLimit == 0 || frame < frameLimit; ++frame)
    {
        if (GetPlayerPause() == kPlayerRunning)
            PlayerLoop();
        if (QuitRequested())
            break;
        if (paced)
        {
            nextFrame += FrameInterval();
            std::this_thread::sleep_until(nextFrame);
        }
    }

    PlayerCleanup(true, true);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    SetIHost(&GetHostServices());
    InitializeEngineGlobals();
    const int status = RunPlayer(argc, argv);
    ShutdownEngineGlobals();
    return status;
}
