// Program entry of the player: the process set-up, the engine's globals and
// command line, the registration of the script images, then the application
// with ArdynAppController as its delegate.
//
// Switches beside the engine's own: "-frames N" ends the run after N frames
// (0 or none: until a quit), "-input <file>" replays scripted input (see
// Platform/Shell/ScriptedInput.h), "-datafolder <path>" names the data
// folder (default "Data" beside the executable; a relative path is taken
// from the folder the player was started in), "-screen WxH[@S]" gives the
// main screen's size in points (default 1136x640) and, headless, its pixels
// per point, "-seed N" seeds the scripts' random numbers (so that a seeded
// run repeats), "-recording-dir <path>" makes the game record its clips into
// that folder instead of the user's data folder (see
// Classes/Ardyn/RecordingBridge.h), "-fixed-frame-delta S" runs a
// frame on every screen refresh and advances the time (realtimeSinceStartup
// too) by S seconds each, a level loaded in the background being done by the
// end of the frame that asked for it (with "-audio-output nrt-null" too, a
// windowed run then repeats), "-prefs <file>" keeps the preferences in that file,
// "-audio-output nrt-null|wav:<file>" mixes the sound in step with the
// frames into nothing or into a WAV file, "-screenshot-at N <file>"
// stores a PNG of frame N, and "-frame-stats-at N" prints the device's draw
// counters of frame N. Without a display, or with "-batchmode", the
// player runs headless in virtual time, its sound mixed in step into nothing
// unless "-audio-output" says otherwise.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/ArdynAppController.h"
#include "Classes/Ardyn/FrameScreenshot.h"
#include "Classes/Ardyn/FrameStatsReport.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/Ardyn/RecordingBridge.h"
#include "Classes/Ardyn/StartPageRelease.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
const char kLoadAddressMarker[] = "ardyn";
// The phone look: the game's widest phone screen, in points.
const int kDefaultScreenWidth = 1136;
const int kDefaultScreenHeight = 640;

// A count of 0 or more in decimal digits only.
bool ParseFrameCount(const std::string& text, uint64_t& count)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

// "-frames" counts the player loop's frames, the first one that starting the
// engine runs before the display link ticks included.
uint64_t PlayerFramesRun()
{
    return GetPlayerFrameCounter();
}

// A windowed run on the real clock ends with how well it kept to the
// screen's slots: the slots in which no new picture was presented, and the
// frames after which the first of them came.
void ReportFrameClock(const ShellRunLoop& runLoop)
{
    std::string frames;
    for (uint64_t refresh : runLoop.GetLateRefreshes())
        frames += (frames.empty() ? "" : " ") + std::to_string(refresh);
    PrintToConsole("The frame clock missed %llu slots in %llu refreshes, %llu of them at level changes%s%s\n",
                   static_cast<unsigned long long>(runLoop.GetMissedRefreshCount()),
                   static_cast<unsigned long long>(runLoop.GetRefreshCount()),
                   static_cast<unsigned long long>(runLoop.GetMissedRefreshCountAtLevelChanges()),
                   frames.empty() ? "" : "; late refreshes: ", frames.c_str());
}

// Every level loaded marks the refresh that loads it, so that the frame
// clock counts the slots of level changes apart from those of play.
void NoteLevelChangeOnFrameClock()
{
    if (ShellApplication* application = ShellApplication::Shared())
        application->GetRunLoop().NoteLevelChange();
}

double ShellClock()
{
    ShellApplication* application = ShellApplication::Shared();
    return application != nullptr ? application->GetTime() : 0.0;
}
} // namespace

int main(int argc, char** argv)
{
    SetSystemAllocatorPolicy();
    PrepareHostEnvironment();
    if (InitializeEngineAndCommandLine(argc, argv) != 1)
        return -1;
    RegisterStaticScriptImages();
    // The load address differs from run to run: a batch run's log, which two
    // runs must repeat byte for byte, leaves it out.
    if (IsBatchMode())
        PrintToConsole("-> registered mono modules\n");
    else
        PrintToConsole("-> registered mono modules %p\n", static_cast<const void*>(kLoadAddressMarker));

    ConfigureRecordingFromCommandLine();

    ShellOptions options;
    options.headless = IsBatchMode();
    if (HasCommandLineArgument("frames") &&
        !ParseFrameCount(GetFirstCommandLineValue("frames"), options.frameLimit))
    {
        PrintToConsole("-frames needs a whole number of frames (0 runs until a quit is requested)\n");
        return 1;
    }
    options.frameCounter = PlayerFramesRun;
    if (HasCommandLineArgument("input"))
    {
        options.scriptedInputPath = GetFirstCommandLineValue("input");
        if (options.scriptedInputPath.empty())
        {
            PrintToConsole("-input needs the path of a scripted input file\n");
            return 1;
        }
    }

    options.windowWidth = kDefaultScreenWidth;
    options.windowHeight = kDefaultScreenHeight;
    if (HasCommandLineArgument("screen") &&
        !ParseScreenSwitch(GetFirstCommandLineValue("screen"), options.windowWidth, options.windowHeight,
                           options.windowScale))
    {
        PrintToConsole("-screen needs a size WIDTHxHEIGHT in points, optionally @SCALE (1 to 4)\n");
        return 1;
    }

    if (HasCommandLineArgument("fixed-frame-delta") &&
        !ParseFixedFrameDeltaSwitch(GetFirstCommandLineValue("fixed-frame-delta"), options.fixedFrameDelta))
    {
        PrintToConsole("-fixed-frame-delta needs the seconds of one frame, a decimal number above 0 and at most 1\n");
        return 1;
    }
    if (HasCommandLineArgument("prefs") && !UsePlayerPrefsFile(GetFirstCommandLineValue("prefs")))
    {
        PrintToConsole("-prefs needs the path of a preferences file\n");
        return 1;
    }
    int audioOutput = -1;
    std::string audioFile;
    if (HasCommandLineArgument("audio-output") &&
        !ParseAudioOutputSwitch(GetFirstCommandLineValue("audio-output"), audioOutput, audioFile))
    {
        PrintToConsole("-audio-output needs nrt-null or wav:PATH\n");
        return 1;
    }
    if (HasCommandLineArgument("screenshot-at"))
    {
        uint64_t frame = 0;
        std::string file;
        if (!ParseScreenshotAtSwitch(GetCommandLineValues("screenshot-at"), frame, file))
        {
            PrintToConsole("-screenshot-at needs a frame number from 1 and the path of a PNG file\n");
            return 1;
        }
        if (HasCommandLineArgument("nographics"))
        {
            PrintToConsole("-screenshot-at needs a graphics device, which -nographics leaves out\n");
            return 1;
        }
        SetFrameScreenshot(frame, file);
    }
    if (HasCommandLineArgument("frame-stats-at"))
    {
        uint64_t frame = 0;
        if (!ParseFrameCount(GetFirstCommandLineValue("frame-stats-at"), frame) || frame == 0)
        {
            PrintToConsole("-frame-stats-at needs a frame number from 1\n");
            return 1;
        }
        SetFrameStatsReport(frame);
    }

    ShellApplication application(options);
    // Headless frames run in virtual time: every run of a session is the same.
    // The sound is mixed in the same steps, by the audio kit's output that
    // mixes on update and plays nowhere.
    if (application.IsHeadless())
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
    // A window with a fixed frame step runs in virtual time too: the game's
    // clocks keep to its steps, and a level loaded in the background is done
    // by the end of the frame that asked for it, not after as many frames as
    // the loading thread took in real time. Its sound still plays in real
    // time unless "-audio-output" mixes it in step.
    if (application.IsHeadless() || options.fixedFrameDelta > 0.0)
    {
        SetElapsedTimeSource(ShellClock);
        PreloadManager::SetFinishLoadsEachFrame(true);
    }
    if (audioOutput >= 0)
        AudioManager::SetKitOutput(audioOutput, audioFile);
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Register(&NoteLevelChangeOnFrameClock);
    InstallStartPageRelease();
    ArdynAppController controller;
    const int status = application.Run(controller);
    UninstallStartPageRelease();
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Unregister(&NoteLevelChangeOnFrameClock);
    SetElapsedTimeSource(nullptr);
    ShutdownRecording();
    if (!application.GetRunLoop().UsesVirtualTime() && status == 0)
        ReportFrameClock(application.GetRunLoop());
    if (application.IsHeadless() && status == 0)
    {
        PrintToConsole("The player ran %llu frames headless (%.2f s of game time) and ended normally.\n",
                       static_cast<unsigned long long>(GetPlayerFrameCounter()), application.GetTime());
    }
    // The engine's globals and its memory are taken down after main, by the
    // exit handler the engine's start-up registered: after the controller and
    // the application are gone, and the static objects made since start-up.
    return status;
}
