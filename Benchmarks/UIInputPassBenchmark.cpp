// The kit UI manager's input pass per frame in the real managed runtime, in
// the multi-touch mode: five resting fingers over 200 items under two 2D UI
// cameras, each finger tested through both cameras; against the same ten
// Physics2D.OverlapPoint calls made from C# alone. The fingers come from a
// touch table reader of the benchmark's own, as the host's table does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/ScriptTouchInput.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// Pixel positions of UIInputWorkload.FingerX and FingerY.
const float kFingerX[] = {80.0f, 90.0f, 100.0f, 110.0f, 120.0f};
const float kFingerY[] = {20.0f, 50.0f, 70.0f, 90.0f, 110.0f};
constexpr int kFingers = 5;

bool ReadFinger(int slot, ScriptTouch& out)
{
    if (slot >= kFingers)
        return false;
    out = ScriptTouch{};
    out.fingerId = slot;
    out.position = Vector2f(kFingerX[slot], kFingerY[slot]);
    out.rawPosition = out.position;
    out.phase = 2; // stationary: the fingers rest on their items
    return true;
}

bool NoMultiTouch() { return true; }

const TouchTableReader kFingersReader = {ReadFinger, NoMultiTouch};

MonoClass* WorkloadClass()
{
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/SpriteKitTestScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        klass = image != nullptr ? mono_class_from_name(image, "SpriteKitTests", "UIInputWorkload") : nullptr;
    }
    return klass;
}

MonoObject* Call(const char* method)
{
    ScriptingInvocationNoArgs invocation(GetScriptingManager().GetMethodRegistry().GetMethod(WorkloadClass(), method));
    return InvokeScriptingInvocation(invocation);
}

void BM_UIManagerMultiTouchPass(benchmark::State& state)
{
    if (WorkloadClass() == nullptr)
    {
        state.SkipWithError("the UI input workload is not loaded");
        return;
    }
    SetTouchTableReader(&kFingersReader);
    MonoObject* manager = Call("Prepare");
    // The engine's own per-frame call of the manager's Update message.
    ScriptingInvocationNoArgs update(
        GetScriptingManager().GetMethodRegistry().GetMethod(mono_object_get_class(manager), "Update"));
    update.object = manager;
    InvokeScriptingInvocation(update);
    const int held = *static_cast<int*>(mono_object_unbox(Call("HeldTiles")));
    if (held != kFingers)
    {
        state.SkipWithError("the fingers do not hold five tiles");
        Call("Release");
        SetTouchTableReader(nullptr);
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(update));
    state.SetItemsProcessed(int64_t(state.iterations()) * kFingers);
    Call("Release");
    SetTouchTableReader(nullptr);
}

void BM_OverlapPointTenFromCSharp(benchmark::State& state)
{
    if (WorkloadClass() == nullptr)
    {
        state.SkipWithError("the UI input workload is not loaded");
        return;
    }
    Call("Prepare");
    ScriptingInvocationNoArgs baseline(
        GetScriptingManager().GetMethodRegistry().GetMethod(WorkloadClass(), "OverlapBaseline"));
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(baseline));
    state.SetItemsProcessed(int64_t(state.iterations()) * kFingers);
    Call("Release");
}
} // namespace

BENCHMARK(BM_UIManagerMultiTouchPass);
BENCHMARK(BM_OverlapPointTenFromCSharp);

int main(int argc, char** argv)
{
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER,
                                {"ArdynEngine.dll", "NeverLoaded.dll", "SpriteKit.dll", "SpriteKitTestScripts.dll"}))
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_UIManagerMultiTouchPass", "BM_OverlapPointTenFromCSharp", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
