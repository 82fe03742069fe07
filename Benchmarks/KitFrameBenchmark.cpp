// One headless 1024 x 768 frame of the real player over the kit frame
// scenario's data folder (the kit assembly, run-time sprite collections and
// text meshes, on the ES 3.0 device of Mesa): the scene's own objects hidden
// and its bootstrap's Stage putting 100 or 1,000 opaque sprites of one
// material and 10 text meshes in view. Each frame reports the renderers
// drawn, the draw calls (from the device's statistics) and its CPU time
// split into scripts (Update, LateUpdate and their delayed calls), culling
// and sorting (the render stage less the device's drawing), and drawing (the
// device's draw and batch time); the culling of the same scene is timed
// alone too (KitFrame/Cull), which parts the first into culling and sorting.
// The same frame with 500 of those sprites as the entries of one static
// batch (KitFrame/StaticBatch) is compared with the 500 as sprites of their
// own (KitFrame/Individual), no texts in either.
// Baselines in the same run: the empty frame
// (the camera's clear only) and the bare device dynamic batch of the same
// quads, with the same clear.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PlayerFrameTiming.h"
#include "Classes/ArdynAppController.h"
#include "Classes/ProgramEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/ShellApplication.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const int kTextMeshes = 10;

// What the present of each frame saw, summed over a benchmark's frames.
struct FrameSums
{
    double renderers = 0, calls = 0, scripts = 0, render = 0, drawing = 0;
    int frames = 0;
};
FrameSums gSums;
void (*gHostPresent)() = nullptr;

// The frame's statistics and stage times are complete at its present and
// reset after it. The render stage's time reaches the present of the next
// frame; in a run of equal frames that is the same time.
void PresentAndRecord()
{
    const GfxDeviceStats::DrawStats& stats = GetGfxDevice().GetFrameStats().GetDrawStats();
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    gSums.renderers += stats.batchedCalls + stats.calls - stats.batches;
    gSums.calls += stats.calls;
    gSums.scripts += double(timings.updateTime + timings.delayedCallTime);
    gSums.render += double(timings.renderTime);
    gSums.drawing += double(stats.drawTicks + stats.batchTicks);
    ++gSums.frames;
    if (gHostPresent != nullptr)
        gHostPresent();
}

bool Stage(int sprites, int texts, bool showScene, bool batched = false)
{
    MonoClass* bootstrap = GetMonoManager().FindClassInAllImages("Scenarios", "KitFrameBootstrap");
    if (bootstrap == nullptr)
        return false;
    uint8_t show = showScene ? 1 : 0;
    void* arguments[3] = {&sprites, &texts, &show};
    CallScriptingMethodByName(bootstrap, batched ? "StageBatch" : "Stage", arguments);
    // One frame builds the new sprites' and texts' meshes.
    PlayerLoop();
    return true;
}

void RunStagedFrames(benchmark::State& state, int sprites, int texts, bool batched = false)
{
    if (!Stage(sprites, texts, false, batched))
    {
        state.SkipWithError("the scenario's bootstrap class is not loaded");
        return;
    }
    gSums = FrameSums();
    PlayerFrameTiming::RunFrames(state);
    const double frames = gSums.frames > 0 ? double(gSums.frames) : 1.0;
    state.counters["renderersPerFrame"] = gSums.renderers / frames;
    state.counters["drawCallsPerFrame"] = gSums.calls / frames;
    state.counters["scriptsUs"] = gSums.scripts / frames / 1000.0;
    state.counters["cullSortUs"] = (gSums.render - gSums.drawing) / frames / 1000.0;
    state.counters["drawUs"] = gSums.drawing / frames / 1000.0;
}

void BM_EmptyFrame(benchmark::State& state)
{
    RunStagedFrames(state, 0, 0);
}

void BM_KitFrame(benchmark::State& state)
{
    RunStagedFrames(state, int(state.range(0)), kTextMeshes);
}

void BM_IndividualSprites(benchmark::State& state)
{
    RunStagedFrames(state, int(state.range(0)), 0);
}

void BM_StaticBatch(benchmark::State& state)
{
    RunStagedFrames(state, int(state.range(0)), 0, true);
}

// The culling of the same staged scene alone: the kit camera's engine camera
// culls the scene as its render does, so the render stage less this and the
// drawing is the sorting and the render loop's own work.
void BM_Cull(benchmark::State& state)
{
    if (!Stage(int(state.range(0)), kTextMeshes, false))
    {
        state.SkipWithError("the scenario's bootstrap class is not loaded");
        return;
    }
    std::vector<Camera*> cameras;
    GetCameraList().GetAllCameras(cameras);
    if (cameras.empty())
    {
        state.SkipWithError("the scene has no camera");
        return;
    }
    size_t visible = 0;
    for (auto _ : state)
    {
        CullOutput results;
        CameraCullForRender(*cameras.front(), results);
        visible = results.nodes.size();
    }
    state.counters["visiblePerFrame"] = double(visible);
}

// The same quads (the crowd's grid, 14 x 14 pixels) as one dynamic batch of
// the device, with the frame's clear, under the view the kit camera left.
void BM_BareDynamicBatch(benchmark::State& state)
{
    static const SpriteVertex kQuad[4] = {{Vector3f(-0.5f, -0.5f, 0), {0, 0}},
                                          {Vector3f(0.5f, -0.5f, 0), {1, 0}},
                                          {Vector3f(0.5f, 0.5f, 0), {1, 1}},
                                          {Vector3f(-0.5f, 0.5f, 0), {0, 1}}};
    static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t mask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    Stage(0, 0, false);
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Shader* shader = static_cast<Shader*>(object);
    shader->SetScript("Shader \"Bare Quads\" { SubShader { Pass { Cull Off BindChannels { Bind \"Vertex\", vertex "
                      "Bind \"TexCoord\", texcoord Bind \"Color\", color } } } }");
    Material* material = Material::CreateMaterial(shader, 0);
    GfxDevice& device = GetGfxDevice();
    const ChannelBindings* channels = material->SetPass(0, 0);
    std::vector<Matrix4x4f> matrices(size_t(state.range(0)));
    for (size_t i = 0; i < matrices.size(); ++i)
        matrices[i].SetTRS(Vector3f(8.0f + 16.0f * float(i % 64), 8.0f + 16.0f * float(i / 64 % 48), 0.0f),
                           Quaternionf::identity(), Vector3f(14.0f, 14.0f, 1.0f));
    const float clear[4] = {0.125f, 0.25f, 0.375f, 1.0f};
    for (auto _ : state)
    {
        if (channels == nullptr)
            break;
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
        device.BeginDynamicBatching(*channels, mask, uint32_t(matrices.size()) * 4, uint32_t(matrices.size()) * 6,
                                    kPrimitiveTriangles);
        for (const Matrix4x4f& matrix : matrices)
            device.DynamicBatchSprite(&matrix, kQuad, 4, kIndices, 6, 0xFFFFFFFFu);
        device.EndDynamicBatching(0);
        device.FinishRendering();
        device.ResetFrameStats();
    }
    if (channels == nullptr)
        state.SkipWithError("the pass cannot be set");
    DestroyObjectImmediate(material);
    DestroyObjectImmediate(shader);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

bool gDone = false;
uint64_t FinishedFrames()
{
    return gDone ? 1 : 0;
}
} // namespace

BENCHMARK(BM_EmptyFrame)->Name("KitFrame/Empty")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitFrame)->Name("KitFrame/Sprites")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndividualSprites)->Name("KitFrame/Individual")->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StaticBatch)->Name("KitFrame/StaticBatch")->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cull)->Name("KitFrame/Cull")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDynamicBatch)->Name("KitFrame/BareDynamicBatch")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The player runs headless; once its first frames have built the scene, one
// display-link tick runs every benchmark (each drives the player loop
// itself) and then ends the run.
int main(int argc, char** argv)
{
    const char* playerArguments[] = {"ardyn-player", "-batchmode", "-datafolder", ARDYN_KITFRAME_DATA_FOLDER};
    InitializeEngineAndCommandLine(4, const_cast<char**>(playerArguments));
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
            GfxHostServices services = GetGfxHostServices();
            gHostPresent = services.presentFrame;
            services.presentFrame = PresentAndRecord;
            SetGfxHostServices(services);
            TestSupport::ScriptedClock::Install(100.0);
            result = BenchmarkRatios::Run(argc, argv,
                                          {{"KitFrame/Sprites", "KitFrame/BareDynamicBatch", BenchmarkRatios::kCpuTime},
                                           {"KitFrame/StaticBatch", "KitFrame/Individual", BenchmarkRatios::kCpuTime}});
            TestSupport::ScriptedClock::Remove();
            services.presentFrame = gHostPresent;
            SetGfxHostServices(services);
            gDone = true;
        });
    application.GetRunLoop().PerformSoon([&] { driver.AddToRunLoop(application.GetRunLoop()); });
    const int status = application.Run(controller);
    return status != 0 ? status : result;
}
