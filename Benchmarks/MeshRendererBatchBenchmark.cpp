// 1,000 kit-sized quads (4 vertices: position, colour, uv) of 1,000 mesh
// renderers through MeshRenderer::RenderMultiple, which forms their dynamic
// batch, on the ES 2.0 device of a headless Mesa context, against the
// device's own DynamicBatchMesh calls for the same quads' vertices, indices
// and matrices in the same run. The pass is the kit's blended sprite shader,
// set once.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Builds the same scene for both benchmarks: one shader and material, and for each quad a mesh of
// its own, a game object and a batch entry. The vectors run in step, so entry i carries the matrix
// of mesh i, and the device benchmark pairs them by that index.
struct QuadRenderers
{
    explicit QuadRenderers(int count)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        shader = static_cast<Shader*>(object);
        shader->SetScript(RenderingBenchmarkSetup::ContentShader("Sprite-BlendVertexColor.shader"));
        material = Material::CreateMaterial(shader, 0);
        // Sets the pass on the device and yields the channels its vertices need. The benchmarks
        // rely on the pass staying set through their loops, and they take a null result as the
        // sign that it could not be set.
        channels = material->SetPass(0, 0);
        const Vector3f corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const ColorRGBAf white(1, 1, 1, 1);
        const ColorRGBAf colours[4] = {white, white, white, white};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < count; ++i)
        {
            Object* made = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
            made->Reset();
            made->OnLoaded(kOnLoadedCreatedOrCloned);
            Mesh* mesh = static_cast<Mesh*>(made);
            mesh->SetVertices(corners, 4);
            mesh->SetColors(colours, 4);
            mesh->SetUV(0, uvs, 4);
            mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            meshes.push_back(mesh);
            Ardyn::GameObject* gameObject =
                CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr);
            // Rows of 40: quad 85 is column 5 of row 2, at x = 5 * 0.05 - 1 = -0.75 and y = 2 *
            // 0.08 - 1 = -0.84. With 1,000 quads there are 25 rows, and the centres stay between
            // -1 and 1 on both axes.
            gameObject->GetTransform()->SetPosition(Vector3f(float(i % 40) * 0.05f - 1, float(i / 40) * 0.08f - 1, 1));
            // The filter refers to the mesh by instance ID; destroying the mesh remains the task
            // of this struct.
            static_cast<MeshFilter*>(gameObject->GetComponentOfExactClass(ClassID::MeshFilter))
                ->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
            // The ID is kept instead of the pointer, so the destructor can look the object up and
            // skip one that is already gone.
            gameObjects.push_back(gameObject->GetInstanceID());
            BatchInstance entry;
            entry.renderer = static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
            // A translation is the whole matrix, since the object is given a position and no
            // rotation or scale. Moving an object later would not update its entry.
            entry.worldMatrix.SetTranslate(gameObject->GetTransform()->GetPosition());
            // Each mesh has one submesh, and subset and flags are equal in all entries, so no quad
            // differs from its neighbours in them.
            entry.subsetIndex = 0;
            entry.matrixFlags = 0;
            entries.push_back(entry);
        }
    }
    ~QuadRenderers()
    {
        // The objects go first because their filters refer to the meshes; the material then goes
        // before its shader.
        for (int id : gameObjects)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        DestroyObjectImmediate(material);
        DestroyObjectImmediate(shader);
    }

    Shader* shader = nullptr;
    Material* material = nullptr;
    const ChannelBindings* channels = nullptr;
    std::vector<Mesh*> meshes;
    std::vector<int> gameObjects;
    std::vector<BatchInstance> entries;
};

void BM_RenderMultiple(benchmark::State& state)
{
    QuadRenderers quads(int(state.range(0)));
    // The constructor has run to its end even when the pass failed, so returning here still
    // destroys everything it made.
    if (quads.channels == nullptr)
    {
        state.SkipWithError("the sprite pass cannot be set");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    int64_t batches = 0;
    for (auto _ : state)
    {
        MeshRenderer::RenderMultiple(quads.entries.data(), int(quads.entries.size()), *quads.channels);
        // Read before the reset below, so each iteration adds the batches of its own frame.
        // Without the reset, three frames of one batch each would add 1 + 2 + 3 = 6 instead of 3.
        batches += device.GetFrameStats().GetDrawStats().batches;
        // Finishing and resetting are inside the timed loop in both benchmarks, so their cost
        // falls on both sides of the ratio.
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.counters["batchesPerFrame"] = double(batches) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_DeviceDynamicBatchMesh(benchmark::State& state)
{
    QuadRenderers quads(int(state.range(0)));
    if (quads.channels == nullptr)
    {
        state.SkipWithError("the sprite pass cannot be set");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The buffers RenderMultiple would make first.
    for (Mesh* mesh : quads.meshes)
        mesh->GetSharedVBO(quads.channels->GetSourceMap());
    // Channels that the mesh holds and the pass also reads. Mesh 0 can speak for the rest because
    // the constructor builds them all with the same channels.
    const uint32_t mask = quads.meshes[0]->GetChannelsInVBO() & quads.channels->GetSourceMap();
    std::vector<VertexBufferData> vertices(quads.meshes.size());
    std::vector<IndexBufferData> indices(quads.meshes.size());
    for (size_t i = 0; i < quads.meshes.size(); ++i)
    {
        // The vertex and index data is fetched once, outside the loop, so the baseline times the
        // device's batching without the renderer's work of finding it.
        quads.meshes[i]->GetVertexBufferData(vertices[i], mask);
        quads.meshes[i]->GetIndexBufferData(indices[i]);
    }
    const uint32_t count = uint32_t(quads.meshes.size());
    for (auto _ : state)
    {
        // Room for the whole set in one batch: 1,000 quads need 4,000 vertices and 6,000 indices.
        // The quads added below must not exceed these counts.
        device.BeginDynamicBatching(*quads.channels, mask, count * 4, count * 6, kPrimitiveTriangles);
        for (uint32_t i = 0; i < count; ++i)
            device.DynamicBatchMesh(quads.entries[i].worldMatrix, vertices[i], 0, 4, indices[i].indices, 0, 6);
        device.EndDynamicBatching(0);
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
} // namespace

// The argument reaches the benchmark as state.range(0), the number of quads. Both registrations
// need the same value for the ratio to compare like with like.
BENCHMARK(BM_RenderMultiple)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviceDynamicBatchMesh)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    GLContextEGL context;
    // A failed start ends the process with 1 before any benchmark runs.
    if (!RenderingBenchmarkSetup::StartEngine(context, 64))
        return 1;
    const int result = BenchmarkRatios::Run(
        argc, argv, {{"BM_RenderMultiple", "BM_DeviceDynamicBatchMesh", BenchmarkRatios::kCpuTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
