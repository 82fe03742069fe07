// A native call of an empty managed method through the scripting manager's
// cached method handle, beside a plain C++ virtual call in the same run.
//
// A run on the shared 8-core development machine (RelWithDebInfo):
//
// | benchmark                        | time per call |
// |----------------------------------|---------------|
// | NativeVirtualCall                | 0.35 ns       |
// | ManagedEmptyMethodCall           | 10.6 ns       |
// | ManagedEmptyMethodRuntimeInvoke  | 42.5 ns       |
//
// The cached handle calls a parameterless instance method through its
// compiled entry; the last row is the runtime's general invoke for the same
// method.
#include <benchmark/benchmark.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
struct Callee
{
    virtual ~Callee() = default;
    virtual void Empty() {}
};

struct EmptyCallee : Callee
{
    void Empty() override {}
};

void NativeVirtualCall(benchmark::State& state)
{
    EmptyCallee callee;
    Callee* volatile target = &callee;
    for (auto _ : state)
        target->Empty();
}
BENCHMARK(NativeVirtualCall);

void ManagedEmptyMethodCall(benchmark::State& state)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* klass =
        manager.GetTypeRegistry().GetType("MonoTestScripts.dll", "MonoTestScripts", "MethodShapes");
    ScriptingInvocationNoArgs invocation(manager.GetMethodRegistry().GetMethod(klass, "Empty"));
    invocation.object = manager.NewObjectOfClass(klass);
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingInvocation(invocation));
}
BENCHMARK(ManagedEmptyMethodCall);

// The same method through the runtime's general invoke path.
void ManagedEmptyMethodRuntimeInvoke(benchmark::State& state)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* klass =
        manager.GetTypeRegistry().GetType("MonoTestScripts.dll", "MonoTestScripts", "MethodShapes");
    ScriptingMethod method = *manager.GetMethodRegistry().GetMethod(klass, "Empty");
    method.takesDirectEntry = false;
    method.directEntry = nullptr;
    MonoObject* object = manager.NewObjectOfClass(klass);
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        benchmark::DoNotOptimize(InvokeScriptingMethod(method, object, nullptr, &exception));
    }
}
BENCHMARK(ManagedEmptyMethodRuntimeInvoke);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER,
                                {"ArdynEngine.dll", "NeverLoaded.dll", "MonoTestScripts.dll"}))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    ManagedTestHost::Stop();
    return 0;
}
