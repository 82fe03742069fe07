// The terrain module's per-camera work on a device that keeps a copy of
// every vertex and index buffer it is given and draws nothing:
// - the terrain renderer's frame of a 513 x 513 terrain (five levels of
//   patches, errors growing with the level) for a camera flying across it:
//   patch selection, balancing, edge masks and queueing, then every queued
//   patch drawn, which rebuilds the buffers of patches that changed; its
//   baseline draws every level-0 patch (1,024) from buffers built once;
// - the tree renderer's collection of 10,000 trees scattered over a
//   1,000-unit terrain for a camera turning in its middle (partition culling,
//   distance classes, each mesh tree's properties); its baseline is a loop
//   classifying each tree by its distance alone;
// - the detail renderer's frame over 64 x 64 detail patches of grass for a
//   moving camera (patches fetched from the mesh cache, new ones built);
//   its baseline rebuilds every visible patch's mesh each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PhysicsBenchmarkSetup.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
long gVertexUploads = 0;

// A vertex buffer that keeps a copy of what it is given, as a device's
// upload would touch it, and draws nothing.
class CopyingVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        const bool copyAll[3] = {true, true, true};
        CopyVertexData(data, copyAll);
        ++gVertexUploads;
    }
    void UpdateIndexData(const uint16_t* indices, int indexCount) override
    {
        m_Indices.assign(indices, indices + (indices != nullptr ? indexCount : 0));
    }
    void DrawVBO(const ChannelBindings&, uint32_t, uint32_t indexCount, GfxPrimitiveType, uint32_t,
                 uint32_t) override
    {
        benchmark::DoNotOptimize(indexCount);
    }
    bool IsVertexBufferLost() const override { return false; }
    void DrawCustomIndexed(const ChannelBindings&, const uint16_t* indices, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
        benchmark::DoNotOptimize(indices);
    }

private:
    std::vector<uint16_t> m_Indices;
};

// The device: buffers as above, every fixed-function pass taken, no render
// textures (so trees beyond the billboard distance are not drawn).
class BenchmarkDevice : public GfxDevice
{
public:
    BenchmarkDevice() : m_Previous(IsGfxDevicePresent() ? &GetGfxDevice() : nullptr) { SetGfxDevice(this); }
    ~BenchmarkDevice() override { SetGfxDevice(m_Previous); }
    VBO* CreateVBO() override
    {
        VBO* vbo = new CopyingVBO();
        RegisterVBO(vbo);
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        UnregisterVBO(vbo);
        delete vbo;
    }
    CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    GfxDevice* m_Previous;
    int m_Setup = 0;
};

TerrainData& NewTerrainData()
{
    auto* data = static_cast<TerrainData*>(
        Object::CreateObjectByClassID(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->Reset();
    return *data;
}

// Rolling hills over (16 << levels) + 1 samples a side; each patch's error
// is a quarter unit times its size in level-0 patches, its bounds those of
// its samples.
void FillHills(Heightmap& map, int levels, const Vector3f& scale)
{
    const int side = (16 << levels) + 1;
    dynamic_array<int16_t> heights(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            heights[size_t(x) * size_t(side) + size_t(z)] =
                int16_t(16000 + 8000 * std::sin(x * 0.031f) * std::cos(z * 0.023f) + 3000 * std::sin(x * 0.17f + z * 0.11f));
    const size_t patches = size_t(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
    dynamic_array<float> errors(patches);
    dynamic_array<float> minMax(2 * patches);
    map.SetData(side, side, levels, scale, heights, errors, minMax);
    for (int level = 0; level <= levels; ++level)
    {
        const int count = 1 << (levels - level);
        const int samples = 16 << level;
        for (int px = 0; px < count; ++px)
            for (int pz = 0; pz < count; ++pz)
            {
                const size_t index = size_t(map.GetPatchIndex(px, pz, level));
                float low = 1, high = 0;
                for (int x = px * samples; x <= (px + 1) * samples; ++x)
                    for (int z = pz * samples; z <= (pz + 1) * samples; ++z)
                    {
                        const float h = heights[size_t(x) * size_t(side) + size_t(z)] / 32766.0f;
                        low = std::min(low, h);
                        high = std::max(high, h);
                    }
                errors[index] = 0.25f * float(1 << level);
                minMax[2 * index] = low;
                minMax[2 * index + 1] = high;
            }
    }
    map.SetData(side, side, levels, scale, heights, errors, minMax);
}

PPtr<TerrainData> Ref(TerrainData& data)
{
    return PPtr<TerrainData>::FromInstanceID(data.GetInstanceID());
}

// A camera at a point of a closed path across a 1,000-unit square.
Vector3f Flight(int frame, float height)
{
    const float t = float(frame % 600) / 600.0f * 6.2831853f;
    return Vector3f(500 + 350 * std::sin(t), height, 500 + 250 * std::sin(2 * t));
}

// Draws the queued patch renderers and ends their frame; how many there
// were.
long DrawQueued(TerrainRenderer& renderer)
{
    ChannelBindings channels;
    IntermediateRenderers& queued = GetSceneIntermediateRenderers();
    const long count = queued.GetCount();
    for (int i = 0; i < queued.GetCount(); ++i)
        queued.GetRenderer(i).Render(0, channels);
    queued.ClearFrom(0);
    return count;
}

struct TerrainScene
{
    TerrainScene()
    {
        data = &NewTerrainData();
        FillHills(data->GetHeightmap(), 5, Vector3f(1000.0f / 512, 120, 1000.0f / 512));
    }
    ~TerrainScene() { DestroyObjectImmediate(data); }
    TerrainData* data;
};

void BM_TerrainRendererFrame(benchmark::State& state)
{
    TerrainScene scene;
    TerrainRenderer renderer(Ref(*scene.data), Vector3f(0, 0, 0), -1);
    int frame = 0;
    long drawn = 0;
    const long uploads = gVertexUploads;
    for (auto _ : state)
    {
        // 30 frames to cross the path's steepest part at about 4 units a frame.
        renderer.CollectPatchesFrom(Flight(frame++, 90), 400, 0, 300);
        renderer.BalanceNeighbours();
        renderer.RenderPatches(nullptr, 0, false, nullptr);
        drawn += DrawQueued(renderer);
    }
    state.counters["patches"] = benchmark::Counter(double(drawn) / double(state.iterations()));
    state.counters["rebuilt"] = benchmark::Counter(double(gVertexUploads - uploads) / double(state.iterations()));
}

void BM_EveryLevel0Patch(benchmark::State& state)
{
    TerrainScene scene;
    TerrainRenderer renderer(Ref(*scene.data), Vector3f(0, 0, 0), -1);
    // An error no distance beats: every patch splits down to level 0.
    renderer.CollectPatchesFrom(Vector3f(500, 90, 500), 1e30f, 0, 1e30f);
    renderer.BalanceNeighbours();
    renderer.RenderPatches(nullptr, 0, false, nullptr);
    DrawQueued(renderer);
    std::vector<int> level0;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if (node.level == 0)
            level0.push_back(int(&node - renderer.GetNodes().data()));
    ChannelBindings channels;
    for (auto _ : state)
        for (int node : level0)
            renderer.DrawPatch(node, channels);
    state.counters["patches"] = benchmark::Counter(double(level0.size()));
}

// Trees: one prototype of a 3-triangle mesh, 10,000 instances on a seeded
// scatter over a 1,000-unit terrain.
struct TreeScene
{
    TreeScene()
    {
        data = &NewTerrainData();
        FillHills(data->GetHeightmap(), 0, Vector3f(62.5f, 10, 62.5f));
        TreeDatabase& trees = data->GetTreeDatabase();
        TreeDatabase::Prototype& p = trees.GetPrototypes().emplace_back();
        mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        const Vector3f vertices[3] = {{-1, 0, 0}, {1, 0, 0}, {0, 4, 0}};
        mesh->SetVertices(vertices, 3);
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
        mesh->SetBounds(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
        p.mesh = PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID());
        p.materials.push_back(Material::CreateMaterial(shader.Get(), 0));
        p.materialColors.push_back(ColorRGBAf(1, 1, 1, 1));
        p.halfOverCutoff.push_back(1);
        p.bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1));
        p.treeHeight = 4;
        p.treeTop = 4;
        p.treeWidth = 2;
        p.treeAspectRatio = 0.5f;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < 10000; ++i)
        {
            TreeInstance tree;
            tree.position = Vector3f(unit(random), 0, unit(random));
            tree.widthScale = tree.heightScale = 0.8f + 0.4f * unit(random);
            tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            trees.GetInstances().push_back(tree);
        }
        Ardyn::GameObject* object = CreateGameObject("viewer", "Transform", "Camera", nullptr);
        viewer = object->GetInstanceID();
        camera = object->QueryComponent<Camera>();
        camera->SetFar(5000);
    }
    ~TreeScene()
    {
        DestroyObjectImmediate(FindObjectForInstanceID(viewer));
        DestroyObjectImmediate(data);
        DestroyObjectImmediate(mesh);
    }
    void Turn(int frame)
    {
        Transform& transform = *camera->GetGameObject()->GetTransform();
        transform.SetPosition(Vector3f(500, 5, 500));
        Quaternionf rotation;
        EulerToQuaternion(Vector3f(0, float(frame % 360) * 3.1415927f / 180, 0), rotation);
        transform.SetRotation(rotation);
    }
    RegisteredShader shader{"Shader \"Benchmarks/Tree\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    TerrainData* data;
    Mesh* mesh;
    Camera* camera;
    int viewer;
};

const Vector3f kTerrainSize(1000, 10, 1000);
const float kBillboardDistance = 80, kTreeDistance = 400, kCrossFade = 20;

void BM_TreeCollection(benchmark::State& state)
{
    TreeScene scene;
    TreeRenderer renderer(scene.data->GetTreeDatabase(), Vector3f(0, 0, 0), -1);
    int frame = 0;
    long meshes = 0;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    for (auto _ : state)
    {
        scene.Turn(frame++);
        renderer.Render(*scene.camera, {}, kBillboardDistance, kTreeDistance, kCrossFade, 0);
        // What the camera's culling collects as its terrain group.
        nodes.clear();
        bounds.clear();
        renderer.CollectTreeRenderers(nodes, bounds);
        meshes += long(renderer.GetMeshTrees().size());
        ClearCameraIntermediateRenderers(*scene.camera);
    }
    state.counters["meshTrees"] = benchmark::Counter(double(meshes) / double(state.iterations()));
}

void BM_TreeDistanceLoop(benchmark::State& state)
{
    TreeScene scene;
    const TreeDatabase& database = scene.data->GetTreeDatabase();
    const size_t count = database.GetInstances().size();
    std::vector<int> meshes, billboards;
    int frame = 0;
    for (auto _ : state)
    {
        scene.Turn(frame++);
        const Vector3f eye = scene.camera->GetGameObject()->GetTransform()->GetPosition();
        meshes.clear();
        billboards.clear();
        for (size_t i = 0; i < count; ++i)
        {
            const float d = SqrMagnitude(TreeWorldPosition(database, int(i), Vector3f(0, 0, 0), kTerrainSize) - eye);
            if (d < kBillboardDistance * kBillboardDistance)
                meshes.push_back(int(i));
            else if (d < kTreeDistance * kTreeDistance)
                billboards.push_back(int(i));
        }
        benchmark::DoNotOptimize(meshes.data());
        benchmark::DoNotOptimize(billboards.data());
    }
}


// Details: a 1,024-unit terrain of 64 x 64 detail patches of 8 x 8 cells,
// each cell holding 0 to 3 objects of a waving-grass quad prototype; the
// camera flies low across it looking down the path.
struct DetailScene
{
    DetailScene()
    {
        data = &NewTerrainData();
        FillHills(data->GetHeightmap(), 0, Vector3f(64, 120, 64));
        DetailDatabase& details = data->GetDetailDatabase();
        details.SetPatchLayout(kPatches, 8);
        details.GetPatches().resize(size_t(kPatches * kPatches));
        std::mt19937 random(11);
        for (DetailPatch& patch : details.GetPatches())
        {
            patch.layerIndices.push_back(0);
            patch.numberOfObjects.resize(64);
            for (uint8_t& count : patch.numberOfObjects)
                count = uint8_t(random() % 4);
        }
        texture = static_cast<Texture2D*>(
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        DetailPrototype prototype;
        prototype.renderMode = 2;
        prototype.prototypeTexture = PPtr<Texture2D>::FromInstanceID(texture->GetInstanceID());
        details.GetDetailPrototypes().push_back(prototype);
        Ardyn::GameObject* object = CreateGameObject("viewer", "Transform", "Camera", nullptr);
        viewer = object->GetInstanceID();
        camera = object->QueryComponent<Camera>();
    }
    ~DetailScene()
    {
        DestroyObjectImmediate(FindObjectForInstanceID(viewer));
        DestroyObjectImmediate(data);
        DestroyObjectImmediate(texture);
    }
    // About 2 units a frame along the flight path, looking ahead and down.
    Vector3f Move(int frame)
    {
        const Vector3f at = Flight(frame, 130);
        const Vector3f ahead = Flight(frame + 1, 130);
        Transform& transform = *camera->GetGameObject()->GetTransform();
        transform.SetPosition(at);
        Quaternionf rotation;
        EulerToQuaternion(Vector3f(0.5f, std::atan2(ahead.x - at.x, ahead.z - at.z), 0), rotation);
        transform.SetRotation(rotation);
        return at;
    }
    static const int kPatches = 64;
    RegisteredShader waving{"Shader \"Hidden/TerrainEngine/Details/WavingDoublePass\" { Properties { _MainTex "
                            "(\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    RegisteredShader billboard{"Shader \"Hidden/TerrainEngine/Details/BillboardWavingDoublePass\" { Properties { "
                               "_MainTex (\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    RegisteredShader vertexLit{"Shader \"Hidden/TerrainEngine/Details/Vertexlit\" { Properties { _MainTex "
                               "(\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    TerrainData* data;
    Texture2D* texture;
    Camera* camera;
    int viewer;
};

const float kDetailDistance = 80;

void BM_DetailRendererFrame(benchmark::State& state)
{
    DetailScene scene;
    DetailRenderer renderer(Ref(*scene.data), Vector3f(0, 0, 0), -1);
    int frame = 0;
    long queued = 0;
    for (auto _ : state)
    {
        scene.Move(frame++);
        renderer.Render(*scene.camera, kDetailDistance, 0, 1);
        queued += renderer.GetQueuedCount();
        ClearCameraIntermediateRenderers(*scene.camera);
    }
    state.counters["meshes"] = benchmark::Counter(double(queued) / double(state.iterations()));
}

// The same reach of patches around the camera, each patch's grass mesh
// built anew, tested against the distance and the frustum, and destroyed.
void BM_DetailRebuildEveryPatch(benchmark::State& state)
{
    DetailScene scene;
    DetailDatabase& details = scene.data->GetDetailDatabase();
    const Vector3f size = scene.data->GetHeightmap().GetSize();
    const int P = DetailScene::kPatches;
    std::vector<Mesh*> meshes;
    int frame = 0;
    long queued = 0;
    for (auto _ : state)
    {
        const Vector3f c = scene.Move(frame++);
        details.UpdateDetailPrototypesIfDirty();
        const int px = int(std::floor(float(P) * c.x / size.x + 0.5f));
        const int pz = int(std::floor(float(P) * c.z / size.z + 0.5f));
        const int ex = int(std::ceil(kDetailDistance * float(P) / size.x)) + 1;
        const int ez = int(std::ceil(kDetailDistance * float(P) / size.z)) + 1;
        Plane planes[6];
        MatrixToFrustumPlanes(scene.camera->GetWorldToClipMatrix(), planes);
        for (int z = std::max(pz - ez, 0); z <= std::min(pz + ez, P - 1); ++z)
            for (int x = std::max(px - ex, 0); x <= std::min(px + ex, P - 1); ++x)
            {
                meshes.clear();
                details.BuildPatchMeshes(x, z, size, 0, 2, 1, meshes);
                for (Mesh* mesh : meshes)
                {
                    const AABB& bounds = mesh->GetBounds();
                    if (SqrDistancePointAABB(c, bounds) <= kDetailDistance * kDetailDistance &&
                        IntersectAABBFrustum(bounds, planes))
                        ++queued;
                    DeleteObject(mesh);
                }
            }
    }
    state.counters["meshes"] = benchmark::Counter(double(queued) / double(state.iterations()));
}

BENCHMARK(BM_TerrainRendererFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryLevel0Patch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeCollection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeDistanceLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailRendererFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailRebuildEveryPatch)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!PhysicsBenchmarkSetup::StartEngine(
            []
            {
                RegisterTerrainClasses();
            }))
        return 1;
    int result = 0;
    {
        BenchmarkDevice device;
        RegisteredShader diffuse{"Shader \"Diffuse\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} } "
                                 "SubShader { Pass { Color (1, 1, 1, 1) } } }"};
        result = BenchmarkRatios::Run(argc, argv,
                                      {{"BM_TerrainRendererFrame", "BM_EveryLevel0Patch", BenchmarkRatios::kCpuTime},
                                       {"BM_TreeCollection", "BM_TreeDistanceLoop", BenchmarkRatios::kCpuTime},
                                       {"BM_DetailRendererFrame", "BM_DetailRebuildEveryPatch",
                                        BenchmarkRatios::kCpuTime}});
    }
    PlayerCleanup(true, true);
    return result;
}
