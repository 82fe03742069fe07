// The scripts' text generator asked every frame for the same 40-character
// label, as a GUI pass asks it: TextGenerator.Populate from C# finds the text
// and settings unchanged and generates nothing. The baseline in the same run
// is the native generation of the same label in the same dynamic DejaVu Sans
// font (size 16, characters packed). Both run a hundred requests per
// iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/DynamicFontSetup.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Runtime/Text/TextFormat.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// Compares repeated requests made through a C# method with native text generation, both using one
// font that is created on first use. The managed benchmark finds its script class, calls a
// preparing method once with the font, then times one invocation per iteration and adds up the
// integers it returns, which must come to 0. The managed host has to be running before either
// benchmark and is stopped after the last.
const int kRequests = 100;
const char kLabelText[] = "Kick-off in 3 seconds: blue team serves!";
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Caches the label's characters right after creating the font, so that this work falls outside the
// timed loops. Later calls return the same font.
Font* LabelFont()
{
    static Font* font = nullptr;
    if (font != nullptr)
        return font;
    font = DynamicFontSetup::MakeDejaVuSans(16);
    const UTF16String text(kLabelText);
    dynamic_array<TextFormatChange> changes(kMemTempAllocId);
    font->CacheFontForText(text.text, text.length, 0, 0, changes);
    return font;
}

MonoClass* CasesClass()
{
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/TextScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        // A failed step passes null on to the next, so the caller has a single result to test. A
        // null class is not remembered, and the next call tries again.
        klass = image != nullptr ? mono_class_from_name(image, "TextScripts", "CachedGenerationCases") : nullptr;
    }
    return klass;
}

void BM_ManagedPopulateUnchanged(benchmark::State& state)
{
    MonoClass* klass = CasesClass();
    if (klass == nullptr)
    {
        state.SkipWithError("the text scripts are not loaded");
        return;
    }
    // The 1 is the parameter count used to pick the overload. The method is invoked without an
    // instance, so it has to be static.
    MonoMethod* prepare = mono_class_get_method_from_name(klass, "PrepareUnchangedLabel", 1);
    void* arguments[1] = {ObjectToScriptingObject(LabelFont())};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(prepare, nullptr, arguments, &exception);
    // Mono hands a managed exception back through this pointer, and timing an unprepared label
    // would mean nothing.
    if (exception != nullptr)
    {
        state.SkipWithError("preparing the label threw");
        return;
    }
    // Resolved once ahead of the loop, which keeps the method lookup out of the timing.
    ScriptingInvocationNoArgs populate(
        GetScriptingManager().GetMethodRegistry().GetMethod(klass, "PopulateUnchangedLabel"));
    int generated = 0;
    for (auto _ : state)
    {
        MonoObject* result = InvokeScriptingInvocation(populate);
        // The int comes back boxed. A missing result counts as 1, so a failed call also trips the
        // check after the loop.
        generated += result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : 1;
    }
    if (generated != 0)
        state.SkipWithError("an unchanged request generated");
    // The loop above makes one call per iteration, so this figure holds only while the script
    // method itself makes kRequests requests; change both together.
    state.SetItemsProcessed(int64_t(state.iterations()) * kRequests);
}

void BM_NativeGeneration(benchmark::State& state)
{
    Font* font = LabelFont();
    // Lives across all iterations, so the requests work on the same generator object.
    NativeTextGenerator generator;
    for (auto _ : state)
    {
        for (int i = 0; i < kRequests; ++i)
        {
            generator.Populate(kLabelText, font, kWhite, 0, 0, true, kFitNone, 4, Vector2f(400, 40),
                               Vector2f(0.5f, 0.5f));
            // Makes the vertices count as used, so the compiler cannot drop the work behind them.
            benchmark::DoNotOptimize(generator.m_Vertices.data());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRequests);
}
} // namespace

BENCHMARK(BM_ManagedPopulateUnchanged);
BENCHMARK(BM_NativeGeneration);

int main(int argc, char** argv)
{
    // Set before the host starts, so that the registration is in place when the assemblies are
    // loaded.
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER, {"ArdynEngine.dll", "TextScripts.dll"}))
        return 1;
    // The result is held in a variable so that the host can be stopped before main returns it.
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_ManagedPopulateUnchanged", "BM_NativeGeneration", BenchmarkRatios::kCpuTime}});
    ManagedTestHost::Stop();
    return result;
}
