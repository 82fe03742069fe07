// Material::SetPass per draw for two materials of the kit's blended sprite
// shader (fixed-function, each with its own texture) taken in turns, on the
// ES 2.0 device of a headless Mesa context, against the same device states
// (blend, depth, raster, fog, lighting) and the pass's texture combiner with
// the material's values set directly on the device in the same run.

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Both benchmarks build one of these on the stack, ask Ready() before the timed loop and then
// index the materials by turn. The two materials share one shader and differ in _MainTex alone, so
// what changes from draw to draw is the texture and not the pass.
struct SpriteMaterials
{
    SpriteMaterials()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        shader = static_cast<Shader*>(object);
        shader->SetScript(RenderingBenchmarkSetup::ContentShader("Sprite-BlendVertexColor.shader"));
        for (int i = 0; i < 2; ++i)
        {
            materials[i] = Material::CreateMaterial(shader, 0);
            materials[i]->SetTexture(FastPropertyName("_MainTex"), i == 0 ? GetWhiteTexture() : GetBlackTexture());
        }
    }
    ~SpriteMaterials()
    {
        // The materials go before the shader they were created from. This also runs when a
        // benchmark returns early with an error.
        for (Material* material : materials)
            DestroyObjectImmediate(material);
        DestroyObjectImmediate(shader);
    }
    // The order of the tests matters: SetPass is tried when the shader has a runtime form and not
    // otherwise. It also sets the pass once for material 0 ahead of the timing.
    bool Ready() const { return shader->GetRuntimeShader() != nullptr && materials[0]->SetPass(0, 0) != nullptr; }

    Shader* shader = nullptr;
    Material* materials[2] = {};
};

void BM_MaterialSetPass(benchmark::State& state)
{
    SpriteMaterials sprites;
    if (!sprites.Ready())
    {
        state.SkipWithError("the sprite pass cannot be set");
        return;
    }
    int turn = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sprites.materials[turn]->SetPass(0, 0));
        // Flips between 0 and 1, so no two iterations in a row use the same material.
        turn ^= 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_DirectDeviceState(benchmark::State& state)
{
    SpriteMaterials sprites;
    if (!sprites.Ready())
    {
        state.SkipWithError("the sprite pass cannot be set");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    GfxBlendState blend;
    // Ordinary alpha blending for colour and alpha alike: a source alpha of 0.25 keeps 0.75 of
    // what is already in the target.
    blend.srcBlend = blend.srcBlendAlpha = kBlendSrcAlpha;
    blend.dstBlend = blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    GfxDepthState depth;
    depth.depthWrite = 0;
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    // The state objects are made once here, so the loop pays for setting them and not for creating
    // them.
    const DeviceBlendState* blendState = device.CreateBlendState(blend);
    const DeviceDepthState* depthState = device.CreateDepthState(depth);
    const DeviceRasterState* rasterState = device.CreateRasterState(raster);
    Quorvane::Pass& pass = *sprites.shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    const CombinerSetup* combiner = pass.GetDeviceState();
    const Quorvane::PropertySheet* sheets[2] = {sprites.materials[0]->GetPropertySheet(),
                                                sprites.materials[1]->GetPropertySheet()};
    // The loop dereferences the combiner on every iteration, so a pass without one has to end the
    // benchmark here.
    if (combiner == nullptr)
    {
        state.SkipWithError("the pass has no combiner");
        return;
    }
    int turn = 0;
    for (auto _ : state)
    {
        device.DisableFog();
        device.SetLightingMode(false, false, 0);
        // The sheet of this turn's material is the one input that varies between iterations; every
        // other call repeats its arguments.
        device.ApplyCombinerSetup(*combiner, sheets[turn]);
        device.SetBlendState(blendState, 0.0f);
        device.SetDepthState(depthState);
        device.SetRasterState(rasterState);
        turn ^= 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
} // namespace

BENCHMARK(BM_MaterialSetPass);
BENCHMARK(BM_DirectDeviceState);

int main(int argc, char** argv)
{
    // Declared ahead of the engine's start so that it outlives StopDevice below.
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, 64))
        return 1;
    // The result is held so that the device can be stopped before the process returns it.
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_MaterialSetPass", "BM_DirectDeviceState", BenchmarkRatios::kCpuTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
