// The sprite kit's per-frame work in the real managed runtime: 200 sprites
// switching between two same-size definitions and retinted, against
// assigning the same vertex and colour arrays to 200 meshes directly; 20
// text meshes of 16 characters changed and committed through the update
// manager, against their layout alone and their mesh assignment alone; 100
// clipped sprites changing their clip and 20 sliced sprites resized, against
// writing the same vertex and uv arrays to their meshes directly; 200 sprite
// animators stepping, against SetSprite with the same frames worked out
// beforehand; one dirty 32 x 32 tile map chunk rebuilt (mesh and edge
// colliders), against writing the same mesh arrays and collider points.
#include <benchmark/benchmark.h>

#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
MonoClass* WorkloadClass(const char* name)
{
    const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/SpriteKitTestScripts.dll";
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
    MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    return image != nullptr ? mono_class_from_name(image, "SpriteKitTests", name) : nullptr;
}

void Call(MonoClass* workload, const char* method)
{
    ScriptingInvocationNoArgs invocation(GetScriptingManager().GetMethodRegistry().GetMethod(workload, method));
    InvokeScriptingInvocation(invocation);
}

// Runs one frame of the named work of a workload class per iteration
// between its Prepare and Release.
void RunFrames(benchmark::State& state, const char* work, int items, const char* workloadName = "KitWorkload")
{
    MonoClass* workload = WorkloadClass(workloadName);
    if (workload == nullptr)
    {
        state.SkipWithError("the kit workload is not loaded");
        return;
    }
    Call(workload, "Prepare");
    ScriptingInvocationNoArgs frame(GetScriptingManager().GetMethodRegistry().GetMethod(workload, work));
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(frame));
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    Call(workload, "Release");
}

void BM_KitSpritesSwitchAndTint(benchmark::State& state)
{
    RunFrames(state, "SwitchSprites", 200);
}

void BM_KitSpriteArraysAssigned(benchmark::State& state)
{
    RunFrames(state, "AssignSpriteArrays", 200);
}

void BM_KitTextsChangeAndCommit(benchmark::State& state)
{
    RunFrames(state, "ChangeTexts", 20);
}

void BM_KitTextLayoutOnly(benchmark::State& state)
{
    RunFrames(state, "LayOutTexts", 20);
}

void BM_KitTextArraysAssigned(benchmark::State& state)
{
    RunFrames(state, "AssignTextArrays", 20);
}
void BM_KitShapesClipAndResize(benchmark::State& state)
{
    RunFrames(state, "ClipAndResize", 120, "KitShapesWorkload");
}

void BM_KitShapeArraysAssigned(benchmark::State& state)
{
    RunFrames(state, "AssignShapeArrays", 120, "KitShapesWorkload");
}
void BM_KitAnimatorsStep(benchmark::State& state)
{
    RunFrames(state, "StepAnimators", 200, "KitAnimationWorkload");
}

void BM_KitPrecomputedFramesSet(benchmark::State& state)
{
    RunFrames(state, "SetPrecomputedSprites", 200, "KitAnimationWorkload");
}

void BM_KitTileChunkRebuilt(benchmark::State& state)
{
    RunFrames(state, "RebuildChunk", 1, "TileMapWorkload");
}

void BM_KitTileChunkArraysAssigned(benchmark::State& state)
{
    RunFrames(state, "AssignChunkArrays", 1, "TileMapWorkload");
}
} // namespace

BENCHMARK(BM_KitSpritesSwitchAndTint);
BENCHMARK(BM_KitSpriteArraysAssigned);
BENCHMARK(BM_KitTextsChangeAndCommit);
BENCHMARK(BM_KitTextLayoutOnly);
BENCHMARK(BM_KitTextArraysAssigned);
BENCHMARK(BM_KitShapesClipAndResize);
BENCHMARK(BM_KitShapeArraysAssigned);
BENCHMARK(BM_KitAnimatorsStep);
BENCHMARK(BM_KitPrecomputedFramesSet);
BENCHMARK(BM_KitTileChunkRebuilt);
BENCHMARK(BM_KitTileChunkArraysAssigned);

int main(int argc, char** argv)
{
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER,
                                {"ArdynEngine.dll", "NeverLoaded.dll", "SpriteKit.dll", "SpriteKitTestScripts.dll"}))
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv,
        {{"BM_KitSpritesSwitchAndTint", "BM_KitSpriteArraysAssigned", BenchmarkRatios::kCpuTime},
         {"BM_KitTextsChangeAndCommit", "BM_KitTextLayoutOnly", BenchmarkRatios::kCpuTime},
         {"BM_KitTextsChangeAndCommit", "BM_KitTextArraysAssigned", BenchmarkRatios::kCpuTime},
         {"BM_KitShapesClipAndResize", "BM_KitShapeArraysAssigned", BenchmarkRatios::kCpuTime},
         {"BM_KitAnimatorsStep", "BM_KitPrecomputedFramesSet", BenchmarkRatios::kCpuTime},
         {"BM_KitTileChunkRebuilt", "BM_KitTileChunkArraysAssigned", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
