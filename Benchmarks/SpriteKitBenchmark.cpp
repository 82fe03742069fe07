// The sprite kit's per-frame work in the real managed runtime: 200 sprites
// switching between two same-size definitions and retinted, against
// assigning the same vertex and colour arrays to 200 meshes directly; 20
// text meshes of 16 characters changed and committed through the update
// manager, against their layout alone and their mesh assignment alone.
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
MonoClass* WorkloadClass()
{
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/SpriteKitTestScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        klass = image != nullptr ? mono_class_from_name(image, "SpriteKitTests", "KitWorkload") : nullptr;
    }
    return klass;
}

void Call(const char* method)
{
    ScriptingInvocationNoArgs invocation(GetScriptingManager().GetMethodRegistry().GetMethod(WorkloadClass(), method));
    InvokeScriptingInvocation(invocation);
}

// Runs one frame of the named work per iteration between Prepare and Release.
void RunFrames(benchmark::State& state, const char* work, int items)
{
    if (WorkloadClass() == nullptr)
    {
        state.SkipWithError("the kit workload is not loaded");
        return;
    }
    Call("Prepare");
    ScriptingInvocationNoArgs frame(GetScriptingManager().GetMethodRegistry().GetMethod(WorkloadClass(), work));
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(frame));
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
    Call("Release");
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
} // namespace

BENCHMARK(BM_KitSpritesSwitchAndTint);
BENCHMARK(BM_KitSpriteArraysAssigned);
BENCHMARK(BM_KitTextsChangeAndCommit);
BENCHMARK(BM_KitTextLayoutOnly);
BENCHMARK(BM_KitTextArraysAssigned);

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
         {"BM_KitTextsChangeAndCommit", "BM_KitTextArraysAssigned", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
