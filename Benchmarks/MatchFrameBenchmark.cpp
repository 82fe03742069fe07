// One frame of a running match of the game, in the real player headless at
// 1136 x 640 on the game's own data folder (the managed runtime with the
// game's and the sprite kit's scripts, 2D physics, the ES 3.0 device on
// Mesa's llvmpipe): four ragdolls, the ball and the computer opponent in
// play, in an endless match so that no frame ends it. Each frame's CPU time
// is split by phase from the player loop's stage times: fixed-step scripts,
// 2D physics, frame scripts (Update and LateUpdate, the kit's sprite and text
// mesh updates among them), delayed calls and coroutines, culling and
// sorting (the render stage less the device's drawing and the present),
// drawing, and the present. The baseline in the same run is the player frame
// of an empty scene: the same scene with every root object but the camera
// deactivated (its clear only). The loading step's 1 ms integration sleep is
// switched off for both, as in PlayerLoopBenchmark, so the Time column is the
// frame's own. A first measurement reads the process's anonymous and resident
// memory (/proc/self/smaps_rollup) at the player's 500th frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PlayerFrameTiming.h"
#include "Classes/ArdynAppController.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
const int kWidth = 1136;
const int kHeight = 640;
// The game asks for 60 frames a second.
const double kFrameSeconds = 1.0 / 60.0;

struct PhaseSums
{
    double fixedScripts = 0, physics = 0, scripts = 0, delayed = 0, render = 0, drawing = 0, present = 0;
    double calls = 0;
    int frames = 0;
};
PhaseSums gSums;
double gPresentNanoseconds = 0;
void (*gHostPresent)() = nullptr;

// The present of the host, timed; the stage times and device statistics of
// the frame are complete here and reset after it. The render stage's time
// reaches the present of the next frame, which in a run of like frames is
// the same time.
void PresentAndRecord()
{
    const GfxDeviceStats::DrawStats& stats = GetGfxDevice().GetFrameStats().GetDrawStats();
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    gSums.fixedScripts += double(timings.fixedUpdateTime);
    gSums.physics += double(timings.physicsTime);
    gSums.scripts += double(timings.updateTime);
    gSums.delayed += double(timings.delayedCallTime);
    gSums.render += double(timings.renderTime);
    gSums.drawing += double(stats.drawTicks + stats.batchTicks);
    gSums.calls += stats.calls;
    gSums.present += gPresentNanoseconds;
    ++gSums.frames;
    const uint64_t start = GetHostClockTicks();
    if (gHostPresent != nullptr)
        gHostPresent();
    gPresentNanoseconds = double(GetHostClockTicks() - start);
}

void RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        TestSupport::ScriptedClock::Advance(kFrameSeconds);
        PlayerLoop();
    }
}

// A round of an endless match against the computer, in play: the match
// scene loads with the round state set, and five seconds of game time bring
// the kickoff and the computer's first moves.
bool StartMatch()
{
    for (const char* key : {"ScoreFirst", "ScoreSecond", "MatchOver", "Rematch", "NewMatch", "BallOut"})
        PlayerPrefs::TrySetInt(key, 0);
    PlayerPrefs::TrySetInt("VersusComputer", 1);
    PlayerPrefs::TrySetInt("EndlessMatch", 1);
    PlayerPrefs::TrySetInt("MusicOff", 1);
    std::string levelPath, assetPath;
    int index = -1;
    if (!ResolveLevelFiles("Match", -1, levelPath, assetPath, index))
        return false;
    PreloadLevelOperation* load =
        CreateLevelLoadOperation(levelPath, assetPath, index, PreloadLevelOperation::kLoadLevel, true);
    RunFrames(2);
    load->Release();
    RunFrames(300);
    return GetLoadedLevelName() == "Match";
}

void Report(benchmark::State& state)
{
    const double frames = gSums.frames > 0 ? double(gSums.frames) : 1.0;
    const double microseconds = frames * 1000.0;
    const double cullSort = gSums.render - gSums.drawing - gSums.present;
    state.counters["fixedScriptsUs"] = gSums.fixedScripts / microseconds;
    state.counters["physics2DUs"] = gSums.physics / microseconds;
    state.counters["scriptsUs"] = gSums.scripts / microseconds;
    state.counters["delayedUs"] = gSums.delayed / microseconds;
    state.counters["cullSortUs"] = cullSort / microseconds;
    state.counters["drawUs"] = gSums.drawing / microseconds;
    state.counters["presentUs"] = gSums.present / microseconds;
    state.counters["drawCallsPerFrame"] = gSums.calls / frames;
}

void TimeFrames(benchmark::State& state)
{
    gSums = PhaseSums();
    const double start = PlayerFrameTiming::ThreadCpuNanoseconds();
    for (auto _ : state)
    {
        TestSupport::ScriptedClock::Advance(kFrameSeconds);
        benchmark::DoNotOptimize(PlayerLoop());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cpuUsPerFrame"] =
        (PlayerFrameTiming::ThreadCpuNanoseconds() - start) / double(state.iterations()) / 1000.0;
    Report(state);
}

bool gMatchStarted = false;

void BM_MatchFrame(benchmark::State& state)
{
    if (!gMatchStarted)
    {
        state.SkipWithError("the match scene did not load");
        return;
    }
    TimeFrames(state);
}

// Every root object of the scene but the cameras' goes inactive: what is
// left is the player frame itself and one camera's clear.
void EmptyTheScene()
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(ClassID::GameObject, &ids, true);
    for (int id : ids)
    {
        Ardyn::GameObject* object = static_cast<Ardyn::GameObject*>(FindObjectForInstanceID(id));
        if (object == nullptr || object->IsPersistent() || object->GetTransform() == nullptr ||
            object->GetTransform()->GetParent() != nullptr)
            continue;
        if (object->QueryComponent<Camera>() == nullptr)
            object->SetActive(false);
    }
    RunFrames(2);
}

void BM_EmptyScene(benchmark::State& state)
{
    EmptyTheScene();
    TimeFrames(state);
}

// Kilobytes of a field of /proc/self/smaps_rollup ("Anonymous", "Rss"), or
// -1 when the file or the field is missing.
double SmapsRollupKilobytes(const char* field)
{
    std::FILE* file = std::fopen("/proc/self/smaps_rollup", "r");
    if (file == nullptr)
        return -1;
    char line[256];
    double value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::strtod(line + length + 1, nullptr);
    std::fclose(file);
    return value;
}

// The match's memory at the player's 500th frame: anonymous memory (the
// process's own heaps, the rasteriser's queued work, pools) and resident
// memory, in MB. One measurement; the Time column is the frames run to
// reach it.
const uint64_t kMemoryFrame = 500;
void BM_MemoryAtFrame500(benchmark::State& state)
{
    if (!gMatchStarted)
    {
        state.SkipWithError("the match scene did not load");
        return;
    }
    for (auto _ : state)
        while (GetPlayerFrameCounter() < kMemoryFrame)
        {
            TestSupport::ScriptedClock::Advance(kFrameSeconds);
            PlayerLoop();
        }
    state.counters["frame"] = double(GetPlayerFrameCounter());
    state.counters["anonymousMB"] = SmapsRollupKilobytes("Anonymous") / 1024.0;
    state.counters["rssMB"] = SmapsRollupKilobytes("Rss") / 1024.0;
}

bool gDone = false;
uint64_t FinishedFrames()
{
    return gDone ? 1 : 0;
}
} // namespace

// The memory at frame 500 first, then the match: the empty scene is the
// same scene emptied.
BENCHMARK(BM_MemoryAtFrame500)->Name("MatchFrame/MemoryAtFrame500")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrame)->Name("MatchFrame/Match")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyScene)->Name("MatchFrame/EmptyScene")->Unit(benchmark::kMicrosecond);

// The player runs headless; once its first frames have run, one display-link
// tick starts the match and runs every benchmark (each drives the player
// loop itself), then ends the run. The preferences go to a file of the
// benchmark's own.
int main(int argc, char** argv)
{
    // As the player does first thing.
    SetSystemAllocatorPolicy();
    const char* playerArguments[] = {"ardyn-player", "-batchmode", "-seed", "1", "-datafolder", ARDYN_DATA_FOLDER};
    InitializeEngineAndCommandLine(6, const_cast<char**>(playerArguments));
    UsePlayerPrefsFile(ARDYN_BENCHMARK_PREFS);
    PreloadManager::SetFinishLoadsEachFrame(true);
    ShellOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.frameLimit = 1;
    options.frameCounter = FinishedFrames;
    ShellApplication application(options);
    ArdynAppController controller;
    int result = 1;
    ShellDisplayLink driver(
        [&]
        {
            if (gDone || !GetHostFlags().engineStarted || GetPlayerFrameCounter() < 3)
                return;
            TestSupport::ScriptedClock::Install(100.0);
            GfxHostServices services = GetGfxHostServices();
            gHostPresent = services.presentFrame;
            services.presentFrame = PresentAndRecord;
            SetGfxHostServices(services);
            gMatchStarted = StartMatch();
            GetPreloadManager().SetIntegrationSleepForBenchmarks(false);
            result = BenchmarkRatios::Run(argc, argv,
                                          {{"MatchFrame/Match", "MatchFrame/EmptyScene", BenchmarkRatios::kCpuTime}});
            GetPreloadManager().SetIntegrationSleepForBenchmarks(true);
            services.presentFrame = gHostPresent;
            SetGfxHostServices(services);
            TestSupport::ScriptedClock::Remove();
            gDone = true;
        });
    application.GetRunLoop().PerformSoon([&] { driver.AddToRunLoop(application.GetRunLoop()); });
    const int status = application.Run(controller);
    return status != 0 ? status : result;
}
