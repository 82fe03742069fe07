// 500 sprites of 4 vertices (position, colour, uv) on 500 sprite renderers
// through RenderSpritesBatched, which splits them into dynamic batches of at
// most 2,048 indices (two here), on the ES 2.0 device of a headless Mesa
// context, against the device's own DynamicBatchSprite calls for the same
// sprites, colours and matrices in the same two batches in the same run.
// The pass is the kit's blended sprite shader, set once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Scene shared by both benchmarks, built in full before timing starts. The entries hold raw
// pointers to renderers, and each renderer is given a raw pointer to a sprite in this struct, so
// the struct must outlive every draw.
struct SpriteRenderers
{
    explicit SpriteRenderers(int count)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        shader = static_cast<Shader*>(object);
        shader->SetScript(RenderingBenchmarkSetup::ContentShader("Sprite-BlendVertexColor.shader"));
        material = Material::CreateMaterial(shader, 0);
        // The pass is set here and not again in the timed loops, so both benchmarks draw under
        // this state with the bindings returned here.
        channels = material->SetPass(0, 0);
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int i = 0; i < count; ++i)
        {
            // Each sprite has its own heap allocation, so the pointer given to SetSprite stays
            // valid when the vector grows.
            sprites.push_back(std::make_unique<Sprite>());
            Sprite& sprite = *sprites.back();
            // Adding 0.5 to a corner gives its uv: (-0.5, -0.5) maps to (0, 0) and (0.5, 0.5) to
            // (1, 1).
            for (int v = 0; v < 4; ++v)
                sprite.renderData.vertices.push_back(SpriteVertex{
                    Vector3f(corners[v][0], corners[v][1], 0), {corners[v][0] + 0.5f, corners[v][1] + 0.5f}});
            // Two triangles share the diagonal from corner 0 to corner 2, so 4 vertices need 6
            // indices.
            for (uint16_t index : {0, 1, 2, 0, 2, 3})
                sprite.renderData.indices.push_back(index);
            Ardyn::GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
            // Rows of 40 sprites; the integer division picks the row. Sprite 499 is in column 19
            // of row 12, at x = 19 * 0.05 - 1 = -0.05 and y = 12 * 0.08 - 1 = -0.04.
            gameObject->GetTransform()->SetPosition(Vector3f(float(i % 40) * 0.05f - 1, float(i / 40) * 0.08f - 1, 1));
            gameObjects.push_back(gameObject->GetInstanceID());
            SpriteRenderer* renderer =
                static_cast<SpriteRenderer*>(gameObject->GetComponentOfExactClass(ClassID::SpriteRenderer));
            renderer->SetSprite(&sprite);
            // Alpha cycles through 0, 0.25, 0.5 and 0.75, so neighbouring sprites differ in
            // colour.
            renderer->SetColor(ColorRGBAf(1, 1, 1, float(i % 4) * 0.25f));
            BatchInstance entry;
            entry.renderer = renderer;
            // The matrix is a copy taken once; moving the transform later would not change what is
            // drawn.
            entry.worldMatrix.SetTranslate(gameObject->GetTransform()->GetPosition());
            entries.push_back(entry);
        }
    }
    ~SpriteRenderers()
    {
        // This body runs before the members are destroyed, so the renderers go while their sprites
        // still exist. Looking up by instance ID skips an object that is already gone.
        for (int id : gameObjects)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        DestroyObjectImmediate(material);
        DestroyObjectImmediate(shader);
    }

    Shader* shader = nullptr;
    Material* material = nullptr;
    const ChannelBindings* channels = nullptr;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<int> gameObjects;
    std::vector<BatchInstance> entries;
};

void BM_RenderSpritesBatched(benchmark::State& state)
{
    SpriteRenderers sprites(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        RenderSpritesBatched(sprites.entries.data(), int(sprites.entries.size()), *sprites.channels);
        // Finishing and resetting the statistics are inside the timed loop in both benchmarks, so
        // their cost falls on both sides of the ratio.
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_DeviceDynamicBatchSprite(benchmark::State& state)
{
    SpriteRenderers sprites(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    const uint32_t mask = GetSpriteChannelMask(*sprites.channels);
    const int count = int(sprites.entries.size());
    // The same split: as many sprites of 6 indices as fit 2,048.
    const int perBatch = int(kSpriteBatchMaxIndices) / 6;
    // Colours are converted before timing and share their index with the entries and sprites.
    std::vector<uint32_t> colours;
    for (const BatchInstance& entry : sprites.entries)
        colours.push_back(ConvertSpriteColor(static_cast<SpriteRenderer*>(entry.renderer)->GetColor()));
    for (auto _ : state)
    {
        for (int first = 0; first < count; first += perBatch)
        {
            // The clamp ends the last batch at the sprite count: from 341, min(500, 682) gives
            // 500.
            const int end = std::min(count, first + perBatch);
            // The totals announced here must match the sprites appended below: 1,364 vertices and
            // 2,046 indices for the first batch, 636 and 954 for the second.
            device.BeginDynamicBatching(*sprites.channels, mask, uint32_t(end - first) * 4, uint32_t(end - first) * 6,
                                        kPrimitiveTriangles);
            for (int i = first; i < end; ++i)
            {
                const SpriteRenderData& data = sprites.sprites[size_t(i)]->renderData;
                device.DynamicBatchSprite(&sprites.entries[size_t(i)].worldMatrix, data.vertices.data(), 4,
                                          data.indices.data(), 6, colours[size_t(i)]);
            }
            device.EndDynamicBatching(0);
        }
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

BENCHMARK(BM_RenderSpritesBatched)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviceDynamicBatchSprite)->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, 64))
        return 1;
    // These strings must match the registered function names, as the ratio is looked up by them.
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_RenderSpritesBatched", "BM_DeviceDynamicBatchSprite", BenchmarkRatios::kCpuTime}});
    // The result is held so the device stops before main returns, while the context declared above
    // still exists.
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
