// One camera frame over 1,000 and 5,000 small quads of one material, all in
// view, on the ES 2.0 device of a headless Mesa context: the camera list's
// on-screen pass (cull, render objects, sort, forward pass list, dynamic
// batching through the mesh kind's batch routine, draw) against the bare
// device dynamic batch of the same quads' vertices and matrices, as in the
// dynamic-batching benchmark, with the same clear. The quads are test
// renderers (Tests/Support/TestQuadRenderer.h) whose batch routine hands
// their four vertices to the device, as the mesh renderer's will. The
// material is a material asset of a parsed shader asset, as the game's are.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"
#include "Tests/Support/TestQuadRenderer.h"

namespace
{
const int kSize = 64;
// Both benchmarks ask for these channels, so they fill vertices of the same layout. The shader
// itself reads only the position.
const uint32_t kChannelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
// A unit quad centred on the origin, so a quad's world matrix alone gives its size and place.
const SpriteVertex kSprite[4] = {{Vector3f(-0.5f, -0.5f, 0), {0, 0}},
                                 {Vector3f(0.5f, -0.5f, 0), {1, 0}},
                                 {Vector3f(0.5f, 0.5f, 0), {1, 1}},
                                 {Vector3f(-0.5f, 0.5f, 0), {0, 1}}};
const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

// Filled by BatchQuads, which has no benchmark state to write to, and read by BM_CameraFrame after
// its loop.
int64_t gBatchedQuads = 0;
int64_t gBatches = 0;

// Called from inside the camera's render pass with the instances it has grouped, one call per
// batch. The pass has already been chosen by then, and its channel bindings arrive as an argument.
void BatchQuads(const BatchInstance* instances, int count, const ChannelBindings& channels)
{
    gBatchedQuads += count;
    ++gBatches;
    GfxDevice& device = GetGfxDevice();
    // Reserves room for the whole batch up front: 1,000 quads ask for 4,000 vertices and 6,000
    // indices. When the device declines, nothing was begun, so the routine leaves without the
    // matching end call.
    if (!device.BeginDynamicBatching(channels, kChannelMask, uint32_t(count) * 4, uint32_t(count) * 6,
                                     kPrimitiveTriangles))
        return;
    for (int i = 0; i < count; ++i)
        device.DynamicBatchSprite(&instances[i].worldMatrix, kSprite, 4, kIndices, 6, 0xFFFFFFFFu);
    device.EndDynamicBatching(0);
}

// Culling is off, so the winding of the quads does not matter, and the colour comes from the
// material rather than from the vertices.
const char* const kShader =
    "Shader \"Quad\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) } SubShader { Pass { Cull Off "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" } } "
    "} } }";

// The quads scattered in front of an orthographic camera.
struct QuadScene
{
    explicit QuadScene(int count)
    {
        // A fixed seed, so every scene of a given size gets the same scatter and the two
        // benchmarks draw the same quads.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // Drops the low 8 bits, the least random ones of such a generator. The 24 left fit a
            // float exactly and give a value from 0 up to but not including 1: 8,388,608 becomes
            // 0.5.
            return float(seed >> 8) / float(1u << 24);
        };
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        shader = static_cast<Shader*>(object);
        // The script has to be set before the material is created from the shader.
        shader->SetScript(kShader);
        material = Material::CreateMaterial(shader, 0);
        for (int i = 0; i < count; ++i)
        {
            quads.push_back(std::make_unique<TestSupport::TestQuadRenderer>("q"));
            // x and y stay within -0.9 and 0.9, which leaves a margin for the quad's own size
            // inside the view. z runs from 1 to below 11, in front of the camera at -10.
            const Vector3f position(next() * 1.8f - 0.9f, next() * 1.8f - 0.9f, 1.0f + next() * 10.0f);
            // All quads share the one material, which is what lets them end up in a single batch.
            quads.back()->SetMaterials({material->GetInstanceID()});
            quads.back()->Place(position, 0.05f);
            quads.back()->JoinScene(*GetScenePtr());
        }
        Ardyn::GameObject* gameObject = CreateGameObject("Camera", "Transform", nullptr);
        gameObject->GetTransform()->SetPosition(Vector3f(0, 0, -10));
        camera = static_cast<Camera*>(AddComponentFromScript(*gameObject, "Camera"));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(Camera::kSolidColor);
        // Kept as an ID, so the destructor can look the object up and do nothing if it is already
        // gone.
        cameraObject = gameObject->GetInstanceID();
    }
    // The quads go first because they refer to the material, and the material goes before its
    // shader.
    ~QuadScene()
    {
        quads.clear();
        if (Object* object = FindObjectForInstanceID(cameraObject))
            DestroyObjectImmediate(object);
        DestroyObjectImmediate(material);
        DestroyObjectImmediate(shader);
    }

    Shader* shader = nullptr;
    Material* material = nullptr;
    std::vector<std::unique_ptr<TestSupport::TestQuadRenderer>> quads;
    // Belongs to its game object and goes with it, so it is not destroyed separately.
    Camera* camera = nullptr;
    int cameraObject = 0;
};

void BM_CameraFrame(benchmark::State& state)
{
    QuadScene scene(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    // The library may call this function several times with different iteration counts, so the
    // totals start afresh on each call.
    gBatchedQuads = 0;
    gBatches = 0;
    for (auto _ : state)
    {
        GetCameraList().RenderOnScreenCameras();
        // Both benchmarks end a frame with these two calls, so their cost is on both sides of the
        // ratio.
        device.FinishRendering();
        device.ResetFrameStats();
    }
    // Every quad reaches the device through the batch routine, in one batch.
    state.counters["batchedPerFrame"] = double(gBatchedQuads) / double(state.iterations());
    state.counters["batchesPerFrame"] = double(gBatches) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_BareDynamicBatch(benchmark::State& state)
{
    QuadScene scene(int(state.range(0)));
    GfxDevice& device = GetGfxDevice();
    // The view and pass the camera frame draws with, set once.
    scene.camera->ApplyToDevice(Camera::kApplySetTargetAndViewport);
    const ChannelBindings* channels = scene.material->SetPass(0, 0);
    if (channels == nullptr)
    {
        // A run marked with an error is left out of the ratios. The return keeps the loop from
        // starting without channel bindings.
        state.SkipWithError("the pass cannot be set");
        return;
    }
    const float clear[4] = {0, 0, 0, 1};
    // Collected before timing starts, so the loop measures the device's batching and not the
    // reading of matrices from the renderers.
    std::vector<Matrix4x4f> matrices;
    for (auto& quad : scene.quads)
        matrices.push_back(quad->GetWorldMatrix());
    for (auto _ : state)
    {
        // Stands for the clear that the camera does itself in the other benchmark through its
        // solid-colour flag.
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
        device.BeginDynamicBatching(*channels, kChannelMask, uint32_t(matrices.size()) * 4,
                                    uint32_t(matrices.size()) * 6, kPrimitiveTriangles);
        for (const Matrix4x4f& matrix : matrices)
            device.DynamicBatchSprite(&matrix, kSprite, 4, kIndices, 6, 0xFFFFFFFFu);
        device.EndDynamicBatching(0);
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

BENCHMARK(BM_CameraFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDynamicBatch)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Declared first, so the context is still there when the device is stopped at the end of main.
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, kSize))
        return 1;
    // Without this registration the render pass would not reach BatchQuads and the counters would
    // stay at zero.
    SetRendererBatchRoutine(kRendererMesh, BatchQuads);

    // The result is held back so that the device is stopped before main returns it.
    const int result = BenchmarkRatios::Run(argc, argv,
                                            {{"BM_CameraFrame", "BM_BareDynamicBatch", BenchmarkRatios::kCpuTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
